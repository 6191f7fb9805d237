/* A registre_dcc that never clears on reset: the real register with its
 * register_process wrapped.
 *
 * The function-like macro renames the real routine where it is defined
 * (its name is followed by a parenthesis there) but not where the body's
 * statement elaboration registers it, so the wrapper below is what runs. */
void work__registre_dcc__ARCH__behaviour__P0__PROC(void *record);
#define work__registre_dcc__ARCH__behaviour__P0__PROC(record) correct_register_process(record)
#include "registre_dcc.c"
#undef work__registre_dcc__ARCH__behaviour__P0__PROC

void work__registre_dcc__ARCH__behaviour__P0__PROC(void *record) {
  instance *r = record;
  if (*r->reset_value == SIM_1) return;
  correct_register_process(record);
}
