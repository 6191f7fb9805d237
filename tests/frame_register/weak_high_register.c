/* A registre_dcc whose output drives 'H' instead of '1'. The real register
 * with its sout_drive wrapped (see unreset_register.c for the renaming). */
void work__registre_dcc__ARCH__behaviour__P1__PROC(void *record);
#define work__registre_dcc__ARCH__behaviour__P1__PROC(record) correct_sout_drive(record)
#include "registre_dcc.c"
#undef work__registre_dcc__ARCH__behaviour__P1__PROC

void work__registre_dcc__ARCH__behaviour__P1__PROC(void *record) {
  instance *r = record;
  correct_sout_drive(record);
  if (r->p1_sout == SIM_1) assign_e8(r->sout, &r->p1_sout, SIM_H);
}
