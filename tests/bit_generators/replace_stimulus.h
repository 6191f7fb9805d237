/* Included by a bench fixture before the bench text: the bench's own
 * stimulus_process (P2) is compiled as correct_stimulus, and the routine that
 * the fixture defines as `void (TB(P2__PROC))(void *record)` is the one the
 * bench registers, with the bench's process data and drivers (see
 * replace_dcc_drive.h). */
void work__noughtrig__ARCH__tb__P2__PROC(void *record);
void work__unityrig__ARCH__tb__P2__PROC(void *record);
#define work__noughtrig__ARCH__tb__P2__PROC(record) correct_stimulus(record)
#define work__unityrig__ARCH__tb__P2__PROC(record) correct_stimulus(record)
