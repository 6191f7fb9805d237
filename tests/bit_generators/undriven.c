/* Faulty block: the output is never assigned and stays 'U'. */
#define DCC_FIXTURE_DRIVE
#include BLOCK_TEXT

static void drive_output(struct dcc_block *b) { (void)b; }

static void drive_sensitivity(struct dcc_block *b) {
  __sim_process_add_sensitivity(b->out_value.sig);
}
