/* Included by a faulty-block fixture before the block text: the block's own
 * dcc_drive (P0) is compiled as correct_dcc_drive, and the routine that the
 * fixture defines under the real name is the one the block registers.
 *
 * The function-like macro renames the routine where it is defined (its name
 * is followed by a parenthesis there) but not where the body's statement
 * elaboration registers it; the fixture defines its own as
 * `void (BODY(P0__PROC))(void *record)`, where the parenthesis keeps the
 * macro off. Both variants are named: each fixture is built for both. */
void work__dcc_bit_0__ARCH__behaviour__P0__PROC(void *record);
void work__dcc_bit_1__ARCH__behaviour__P0__PROC(void *record);
#define work__dcc_bit_0__ARCH__behaviour__P0__PROC(record) correct_dcc_drive(record)
#define work__dcc_bit_1__ARCH__behaviour__P0__PROC(record) correct_dcc_drive(record)
