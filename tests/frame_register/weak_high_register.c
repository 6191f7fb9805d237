/* A registre_dcc whose output drives 'H' instead of '1'. The real register
 * with its sout_drive wrapped. */
#include "replace_sout_drive.h"
#include "registre_dcc.c"

void (work__registre_dcc__ARCH__behaviour__P1__PROC)(void *record) {
  struct registre_block *b = record;
  correct_sout_drive(record);
  if (b->sout_drive.sout == SIM_1)
    __sim_signal_assign_e8(b->unit.sout.sig, &b->sout_drive.sout, SIM_H);
}
