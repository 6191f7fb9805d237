/* Faulty block: the output rises to 'H' instead of '1'. */
#define DCC_FIXTURE_DRIVE
#include BLOCK_TEXT

static void drive_output(struct dcc_block *b) {
  uint8_t v = b->out_value.value;
  assign_e8(b->unit.dcc.sig, &b->dcc_drive.dcc, v == SIM_1 ? SIM_H : v);
}

static void drive_sensitivity(struct dcc_block *b) {
  __sim_process_add_sensitivity(b->out_value.sig);
}
