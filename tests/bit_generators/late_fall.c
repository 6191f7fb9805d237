/* Faulty block: the output is out_value or fin, so it stays high through the
 * end pulse and falls 20 ns late, at the fall of fin. */
#define DCC_FIXTURE_DRIVE
#include BLOCK_TEXT

static void drive_output(struct dcc_block *b) {
  int high = b->out_value.value == SIM_1 || *b->unit.fin.value == SIM_1;
  assign_e8(b->unit.dcc.sig, &b->dcc_drive.dcc, high ? SIM_1 : SIM_0);
}

static void drive_sensitivity(struct dcc_block *b) {
  __sim_process_add_sensitivity(b->out_value.sig);
  __sim_process_add_sensitivity(b->unit.fin.sig);
}
