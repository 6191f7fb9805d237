/* Faulty block: the output is driven '0' and never rises. */
#define DCC_FIXTURE_DRIVE
#include BLOCK_TEXT

static void drive_output(struct dcc_block *b) {
  assign_e8(b->unit.dcc.sig, &b->dcc_drive.dcc, SIM_0);
}

static void drive_sensitivity(struct dcc_block *b) {
  __sim_process_add_sensitivity(b->out_value.sig);
}
