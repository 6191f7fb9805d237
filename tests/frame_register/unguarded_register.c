/* A registre_dcc without the lc_shift guard: it shifts at every rising edge
 * while shift is '1'. The real register with its register_process wrapped
 * (see unreset_register.c for the renaming). */
void work__registre_dcc__ARCH__behaviour__P0__PROC(void *record);
#define work__registre_dcc__ARCH__behaviour__P0__PROC(record) correct_register_process(record)
#include "registre_dcc.c"
#undef work__registre_dcc__ARCH__behaviour__P0__PROC

void work__registre_dcc__ARCH__behaviour__P0__PROC(void *record) {
  instance *r = record;
  correct_register_process(record);
  /* Overrides the '1' a shift has just assigned: the guard never closes. */
  assign_e8(r->lc_shift, &r->p0_lc_shift, SIM_0);
}
