/*
 * Writes the program's messages and keeps the state they depend on: the program name, the phase
 * and the function that describes where a fault happened. Reports and information lines go through
 * stdout, whose buffer setup_standard_streams installs, so that call must come before any output.
 * It also registers the final flush, which turns a failed write into a message on the other
 * stream. fatal combines these pieces, choosing its closing lines by the phase.
 */
#include "report.hpp"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "exit.hpp"
#include "messages.hpp"

namespace sim {

namespace {

std::string g_program = "sim";
Phase g_phase = Phase::Startup;
FaultLocation g_where = nullptr;

void put(std::string_view s) { std::fwrite(s.data(), 1, s.size(), stdout); }

void put_line(std::string_view s) {
  put(s);
  std::fputc('\n', stdout);
}

std::chrono::steady_clock::time_point g_start;  // of the program, for --stats

// Peak resident memory in KiB, from /proc.
long peak_memory_kib() {
  // Stays -1 when the file cannot be opened or has no VmHWM line.
  long kib = -1;
  if (FILE *f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (std::sscanf(line, "VmHWM: %ld", &kib) == 1) break;
    std::fclose(f);
  }
  return kib;
}

// What isatty asks, which also tells a closed descriptor.
enum class Descriptor { Closed, Terminal, Other };
// The ioctl succeeds only on a terminal. Among the failures, EBADF alone means that the descriptor
// is not open; a file or a pipe gives another errno.
Descriptor descriptor(int fd) {
  termios t{};
  if (::ioctl(fd, TCGETS, &t) == 0) return Descriptor::Terminal;
  return errno == EBADF ? Descriptor::Closed : Descriptor::Other;
}

// Flushes both streams; a stream that failed is told on the other one.
bool flush_standard_streams() {
  // stderr goes first, so that the message about its failure is in stdout's buffer before that is
  // flushed. When both fail, no stream is left to tell it on, and only the false result remains.
  bool err_ok = std::fflush(stderr) == 0 && !std::ferror(stderr);
  if (!err_ok) print_error(stdout, msg::kStderrWrite);
  bool out_ok = std::fflush(stdout) == 0 && !std::ferror(stdout);
  if (!out_ok && err_ok) {
    print_error(stderr, msg::kStdoutWrite);
    std::fflush(stderr);
  }
  return out_ok && err_ok;
}

}  // namespace

void set_program_name(const char *argv0) {
  if (!argv0 || !*argv0) return;
  const char *slash = std::strrchr(argv0, '/');
  g_program = slash ? slash + 1 : argv0;
}

const std::string &program_name() { return g_program; }
void set_phase(Phase p) { g_phase = p; }
Phase phase() { return g_phase; }

void setup_standard_streams() {
  // /dev/null opened read-only: reading it gives nothing, writing it fails.
  // Taken in ascending order, each gets the lowest free descriptor, which is
  // the closed one.
  bool out_terminal = false;
  for (int fd = 0; fd <= 2; ++fd) {
    Descriptor d = descriptor(fd);
    if (fd == 1) out_terminal = d == Descriptor::Terminal;
    if (d != Descriptor::Closed) continue;
    int stand_in = ::open("/dev/null", O_RDONLY);
    if (stand_in >= 0 && stand_in != fd) ::close(stand_in);
  }
  // Static, because stdout uses the buffer until the program ends. A terminal gets each line as it
  // is finished; a file or pipe gets blocks of up to 64 KiB.
  static char out_buffer[1 << 16];
  std::setvbuf(stdout, out_buffer, out_terminal ? _IOLBF : _IOFBF, sizeof out_buffer);
  at_exit(ExitStep::Streams, flush_standard_streams);
}

void print_report(Time now, const __sim_location *loc, int severity, const char *msg, size_t len) {
  char when[32];
  format_time(now, when);
  // Keeps the index inside kSeverity; a value out of range is shown as "failure".
  if (severity < 0 || severity > 3) severity = 3;
  // The file name has any length; what follows it is bounded.
  put(loc && loc->file ? loc->file : msg::kUnknown);
  char rest[128];
  // The numbers, the time (at most 31 characters) and the fixed words stay well below 128, so n is
  // the length really written and can serve as the size of the view.
  int n = std::snprintf(rest, sizeof rest, msg::kReportLine, loc ? loc->line : 0, loc ? loc->col : 0, when,
                        msg::kAssertion, msg::kSeverity[severity]);
  put(std::string_view(rest, static_cast<size_t>(n)));
  std::fwrite(msg, 1, len, stdout);
  std::fputc('\n', stdout);
  // With a full buffer in use, a failed write shows only when the buffer is written out, which may
  // be many reports after the one that was lost.
  if (std::ferror(stdout)) [[unlikely]]
    stop_run();
}

void print_info(std::string_view text) {
  put(g_program);
  put(msg::kInfoTag);
  put_line(text);
}

void print_error(std::FILE *stream, std::string_view text) {
  // The precision bounds the text, since a string_view need not end in a null.
  std::fprintf(stream, "%s%s%.*s\n", g_program.c_str(), msg::kErrorTag, static_cast<int>(text.size()), text.data());
}

void set_fault_location(FaultLocation where) { g_where = where; }

// The error line comes first in every phase. A fault during elaboration has no running process to
// describe, so the location lines are limited to the simulation phase. The code counts on finish
// not returning; otherwise an elaboration error would also print the simulation's closing line.
void fatal(std::string_view text, bool with_process) {
  print_error(stdout, text);
  if (g_phase == Phase::Elaboration) {
    put_line(msg::kElaborationFailed);
    finish(1);
  }
  if (with_process && g_phase == Phase::Simulation && g_where)
    for (const std::string &line : g_where()) put_line(line);
  put_line(msg::kSimulationFailed);
  finish(1);
}

void start_stats_clock() { g_start = std::chrono::steady_clock::now(); }

void print_stats(const RunStats &s) {
  // The steady clock does not jump when the system time is set, so the difference is the time
  // elapsed since start_stats_clock.
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count();
  std::fprintf(stderr, msg::kStats, g_program.c_str(), format_time(s.simulated).c_str(), wall,
               static_cast<unsigned long long>(s.process_runs), static_cast<unsigned long long>(s.time_steps),
               static_cast<unsigned long long>(s.cycles), s.signals, s.processes, peak_memory_kib());
}

}  // namespace sim
