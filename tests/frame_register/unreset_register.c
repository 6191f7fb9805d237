/* A registre_dcc that never clears on reset: the real register with its
 * register_process wrapped. */
#include "replace_register_process.h"
#include "registre_dcc.c"

void (work__registre_dcc__ARCH__behaviour__P0__PROC)(void *record) {
  struct registre_block *b = record;
  if (*b->unit.reset.value == SIM_1) return;
  correct_register_process(record);
}
