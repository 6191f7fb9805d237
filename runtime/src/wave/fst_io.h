/* How the runtime opens the FST writer library's file, and the write
 * errors of the library, which does not report them. */
#ifndef SIM_WAVE_FST_IO_H
#define SIM_WAVE_FST_IO_H

#ifdef __cplusplus
extern "C" {
#endif

/* fstWriterCreate on the open descriptor fd, which the writer owns from
 * then on (closed on failure too); name is what it records as the file's
 * name. Null on failure, with errno set. */
void *sim_fst_writer_create(int fd, const char *name);

/* The errno of the library's first failed write since the last reset, -1
 * for a failure without one, 0 if none failed. */
int sim_fst_io_error(void);
void sim_fst_io_reset(void);

#ifdef __cplusplus
}
#endif

#endif
