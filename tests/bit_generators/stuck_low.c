/* Faulty block: the output is driven '0' and never rises. */
#include "replace_dcc_drive.h"
#include BLOCK_TEXT

void (BODY(P0__PROC))(void *record) {
  struct dcc_block *b = record;
  __sim_signal_assign_e8(b->unit.dcc.sig, &b->dcc_drive.dcc, SIM_0);
}
