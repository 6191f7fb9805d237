/* Write errors of the FST writer library, which does not report them. */
#ifndef SIM_WAVE_FST_IO_H
#define SIM_WAVE_FST_IO_H

#ifdef __cplusplus
extern "C" {
#endif

/* The errno of the library's first failed write since the last reset, -1
 * for a failure without one, 0 if none failed. */
int sim_fst_io_error(void);
void sim_fst_io_reset(void);

#ifdef __cplusplus
}
#endif

#endif
