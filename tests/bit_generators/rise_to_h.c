/* Faulty block: the output rises to 'H' instead of '1'. */
#include "replace_dcc_drive.h"
#include BLOCK_TEXT

void (BODY(P0__PROC))(void *record) {
  struct dcc_block *b = record;
  uint8_t v = b->out_value.value;
  __sim_signal_assign_e8(b->unit.dcc.sig, &b->dcc_drive.dcc, v == SIM_1 ? SIM_H : v);
}
