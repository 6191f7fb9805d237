/* The FST writer library, compiled from the sources installed with it. The
 * library ignores what its writes return, so the calls it writes with go
 * through wrappers that keep the first failure for sim_fst_io_error. */
#include <errno.h>
#include <stdio.h>
#include <zlib.h>

#include "fst_io.h"

static int fst_io_errno;

static void fst_io_failed(void) {
  if (!fst_io_errno) fst_io_errno = errno ? errno : -1;
}

/* The library also writes nothing, from no buffer at all (a file without
 * variables), which fwrite may not be given. */
static size_t checked_fwrite(const void *p, size_t size, size_t n, FILE *f) {
  if (size == 0 || n == 0) return 0;
  size_t r = fwrite(p, size, n, f);
  if (r != n) fst_io_failed();
  return r;
}

static int checked_fputc(int c, FILE *f) {
  int r = fputc(c, f);
  if (r == EOF) fst_io_failed();
  return r;
}

static int checked_fflush(FILE *f) {
  int r = fflush(f);
  if (r != 0) fst_io_failed();
  return r;
}

/* A stream that failed earlier, in a write not seen above (fprintf), shows
 * it in its error flag. */
static int checked_fclose(FILE *f) {
  int failed = ferror(f);
  int r = fclose(f);
  if (failed || r != 0) fst_io_failed();
  return r;
}

static int checked_gzwrite(gzFile gz, voidpc p, unsigned n) {
  int r = gzwrite(gz, p, n);
  if (r != (int)n) fst_io_failed();
  return r;
}

static int checked_gzclose(gzFile gz) {
  int r = gzclose(gz);
  if (r != Z_OK) fst_io_failed();
  return r;
}

#define fwrite checked_fwrite
#define fputc checked_fputc
#define fflush checked_fflush
#define fclose checked_fclose
#define gzwrite checked_gzwrite
#define gzclose checked_gzclose

#include "fstapi.c"

int sim_fst_io_error(void) { return fst_io_errno; }
void sim_fst_io_reset(void) { fst_io_errno = 0; }
