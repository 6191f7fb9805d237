/* Included by a faulty-block fixture before the block text: the block's own
 * fsm_process (P1) is compiled as correct_fsm_process, and the routine that
 * the fixture defines as `void (BODY(P1__PROC))(void *record)` is the one the
 * block registers (see replace_dcc_drive.h). */
void work__dcc_bit_0__ARCH__behaviour__P1__PROC(void *record);
void work__dcc_bit_1__ARCH__behaviour__P1__PROC(void *record);
#define work__dcc_bit_0__ARCH__behaviour__P1__PROC(record) correct_fsm_process(record)
#define work__dcc_bit_1__ARCH__behaviour__P1__PROC(record) correct_fsm_process(record)
