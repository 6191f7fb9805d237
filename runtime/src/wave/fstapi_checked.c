/* The FST writer library, compiled from the sources installed with it. The
 * library ignores what its writes return, so the calls it writes with go
 * through wrappers that keep the first failure for sim_fst_io_error. And it
 * opens its file by name after removing the path, which would replace a link
 * or another name of the file: here it opens nothing by name. */
#include <errno.h>
#include <stdatomic.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>
#include <zlib.h>

#include "fst_io.h"

/* Written by the thread that compresses in parallel mode too. */
static _Atomic int fst_io_errno;

static void fst_io_failed(void) {
  if (!fst_io_errno) fst_io_errno = errno ? errno : -1;
}

static size_t checked_fwrite(const void *p, size_t size, size_t n, FILE *f) {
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

/* The stream sim_fst_writer_create hands over, taken by the library's first
 * open: the file. Its other opens for writing are its temporary copy of the
 * hierarchy ("<file>.hier"), which becomes an anonymous file like its other
 * temporaries. Its removals of paths do nothing: it names none of its own. */
static FILE *fst_handed_over;

static FILE *own_fopen(const char *path, const char *mode) {
  if (!strchr(mode, 'w')) return fopen(path, mode);
  FILE *f = fst_handed_over ? fst_handed_over : tmpfile();
  fst_handed_over = NULL;
  return f;
}

static int own_unlink(const char *path) {
  (void)path;
  return 0;
}

#define fopen own_fopen
#define unlink own_unlink
#define fwrite checked_fwrite
#define fputc checked_fputc
#define fflush checked_fflush
#define fclose checked_fclose
#define gzwrite checked_gzwrite
#define gzclose checked_gzclose

#include "fstapi.c"

void *sim_fst_writer_create(int fd, const char *name) {
  fst_handed_over = fdopen(fd, "wb");
  if (!fst_handed_over) {
    close(fd);
    return NULL;
  }
  void *ctx = fstWriterCreate(name, 1);
  if (fst_handed_over) fclose(fst_handed_over); /* not taken */
  fst_handed_over = NULL;
  return ctx;
}

int sim_fst_io_error(void) { return fst_io_errno; }
void sim_fst_io_reset(void) { fst_io_errno = 0; }
