/* Included by a faulty-register fixture before registre_dcc.c: the
 * register's own sout_drive (P1) is compiled as correct_sout_drive, and the
 * routine that the fixture defines as
 * `void (work__registre_dcc__ARCH__behaviour__P1__PROC)(void *record)` is the
 * one the body registers (see replace_register_process.h). */
void work__registre_dcc__ARCH__behaviour__P1__PROC(void *record);
#define work__registre_dcc__ARCH__behaviour__P1__PROC(record) correct_sout_drive(record)
