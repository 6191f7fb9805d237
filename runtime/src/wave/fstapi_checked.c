/* The FST writer library, compiled from the sources installed with it. The
 * library ignores what its writes return, so the calls it writes with go
 * through wrappers that keep the first failure for sim_fst_io_error. And it
 * opens its file by name after removing the path, which would replace a link
 * or another name of the file: here it opens nothing by name. */
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>
#include <zlib.h>

#include "fst_io.h"

static int fst_io_errno;

static void fst_io_failed(void) {
  if (!fst_io_errno) fst_io_errno = errno ? errno : -1;
}

/* Copies n <= 16 bytes without a call: most of the library's writes and
 * copies are a few bytes (a varint per time step, a bit per change), where
 * a call to memcpy costs more than the copy. */
static inline __attribute__((always_inline)) void copy_small(char *to, const char *from, size_t n) {
  switch (n) {
    case 16: to[15] = from[15]; /* fall through */
    case 15: to[14] = from[14]; /* fall through */
    case 14: to[13] = from[13]; /* fall through */
    case 13: to[12] = from[12]; /* fall through */
    case 12: to[11] = from[11]; /* fall through */
    case 11: to[10] = from[10]; /* fall through */
    case 10: to[9] = from[9]; /* fall through */
    case 9: to[8] = from[8]; /* fall through */
    case 8: to[7] = from[7]; /* fall through */
    case 7: to[6] = from[6]; /* fall through */
    case 6: to[5] = from[5]; /* fall through */
    case 5: to[4] = from[4]; /* fall through */
    case 4: to[3] = from[3]; /* fall through */
    case 3: to[2] = from[2]; /* fall through */
    case 2: to[1] = from[1]; /* fall through */
    case 1: to[0] = from[0]; /* fall through */
    default: break;
  }
}

static void *library_memcpy(void *to, const void *from, size_t n) {
  if (n > 16) return memcpy(to, from, n);
  copy_small(to, from, n);
  return to;
}

/* Small writes go straight into the stream's buffer; the writer has one
 * thread, so no stream needs its lock. The library also writes nothing, from
 * no buffer at all (a file without variables): that too never reaches
 * fwrite, which may not be given a null buffer. */
static size_t checked_fwrite(const void *p, size_t size, size_t n, FILE *f) {
  size_t bytes = size * n;
  if (bytes <= 16 && (size_t)(f->_IO_write_end - f->_IO_write_ptr) >= bytes) {
    copy_small(f->_IO_write_ptr, p, bytes);
    f->_IO_write_ptr += bytes;
    return n;
  }
  size_t r = fwrite_unlocked(p, size, n, f);
  if (r != n) fst_io_failed();
  return r;
}

static int checked_fputc(int c, FILE *f) {
  int r = putc_unlocked(c, f);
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

/* The library compresses each section's time table at zlib's slowest
 * level, which costs four times the fastest for files a few times smaller:
 * with one time step per clock edge that is most of the writer's work. */
static int fast_compress2(Bytef *to, uLongf *to_len, const Bytef *from, uLong from_len, int level) {
  return compress2(to, to_len, from, from_len, level > 1 ? 1 : level);
}

#define compress2 fast_compress2
#define fopen own_fopen
#define unlink own_unlink
#define memcpy library_memcpy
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
