/* Included by a faulty-register fixture before registre_dcc.c: the
 * register's own register_process (P0) is compiled as
 * correct_register_process, and the routine that the fixture defines as
 * `void (work__registre_dcc__ARCH__behaviour__P0__PROC)(void *record)` is the
 * one the body registers.
 *
 * The function-like macro renames the routine where it is defined (its name
 * is followed by a parenthesis there) but not where the body's statement
 * elaboration registers it; in the fixture's definition the parenthesis
 * around the name keeps the macro off. */
void work__registre_dcc__ARCH__behaviour__P0__PROC(void *record);
#define work__registre_dcc__ARCH__behaviour__P0__PROC(record) correct_register_process(record)
