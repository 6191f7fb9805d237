/* Faulty block: the output follows the next state fs rather than out_value.
 * It rises 20 ns early and falls on time, so the fall comes a whole
 * half-period after the rise, in the time step of the bench's time-out, as
 * fin rises. */
#define DCC_FIXTURE_DRIVE
#include BLOCK_TEXT

static void drive_output(struct dcc_block *b) {
  assign_e8(b->unit.dcc.sig, &b->dcc_drive.dcc, b->fs.value == OUT_1 ? SIM_1 : SIM_0);
}

static void drive_sensitivity(struct dcc_block *b) {
  __sim_process_add_sensitivity(b->fs.sig);
}
