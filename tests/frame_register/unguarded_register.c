/* A registre_dcc without the lc_shift guard: it shifts at every rising edge
 * while shift is '1'. The real register with its register_process wrapped. */
#include "replace_register_process.h"
#include "registre_dcc.c"

void (work__registre_dcc__ARCH__behaviour__P0__PROC)(void *record) {
  struct registre_block *b = record;
  correct_register_process(record);
  /* Overrides the '1' a shift has just assigned: the guard never closes. */
  __sim_signal_assign_e8(b->lc_shift.sig, &b->register_process.lc_shift, SIM_0);
}
