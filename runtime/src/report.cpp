#include "report.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "hierarchy.hpp"
#include "kernel.hpp"
#include "messages.hpp"

namespace sim {

namespace {

std::string g_program = "sim";
Phase g_phase = Phase::Startup;

void put(std::string_view s) { std::fwrite(s.data(), 1, s.size(), stdout); }

const auto g_start = std::chrono::steady_clock::now();

// Peak resident memory in KiB, from /proc.
long peak_memory_kib() {
  long kib = -1;
  if (FILE *f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (std::sscanf(line, "VmHWM: %ld", &kib) == 1) break;
    std::fclose(f);
  }
  return kib;
}

void print_stats() {
  const Kernel &k = kernel();
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count();
  std::fprintf(stderr,
               "%s: stats: simulated %s in %.6f s wall; %llu process runs, %llu time steps, %llu cycles, "
               "%zu signals, %zu processes; peak memory %ld KiB\n",
               g_program.c_str(), format_time(k.now()).c_str(), wall,
               static_cast<unsigned long long>(k.process_runs), static_cast<unsigned long long>(k.time_steps()),
               static_cast<unsigned long long>(k.cycle()), k.signals().size(), k.processes().size(),
               peak_memory_kib());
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

void print_report(const __sim_location *loc, int severity, const char *msg, size_t len) {
  char when[32];
  format_time(kernel().now(), when);
  if (severity < 0 || severity > 3) severity = 3;
  // The file name has any length; what follows it is bounded.
  put(loc && loc->file ? loc->file : "?");
  char rest[128];
  int n = std::snprintf(rest, sizeof rest, ":%d:%d:@%s:(%s %s): ", loc ? loc->line : 0, loc ? loc->col : 0, when,
                        msg::kAssertion, msg::kSeverity[severity]);
  put(std::string_view(rest, static_cast<size_t>(n)));
  std::fwrite(msg, 1, len, stdout);
  std::fputc('\n', stdout);
}

void print_info(std::string_view text) {
  put(g_program);
  put(msg::kInfoTag);
  put(text);
  put("\n");
}

void fatal(std::string_view text, bool with_process) {
  put(g_program);
  put(msg::kErrorTag);
  put(text);
  put("\n");
  if (g_phase == Phase::Elaboration) {
    put(msg::kElaborationFailed);
    put("\n");
    finish(1);
  }
  Process *p = kernel().current();
  if (with_process && p && g_phase == Phase::Simulation) {
    put(msg::kInProcess);
    put(process_path(*p));
    put("\n");
    char when[32];
    format_time(kernel().now(), when);
    char line[96];
    std::snprintf(line, sizeof line, "  at @%s, delta cycle %u\n", when, kernel().delta());
    put(line);
    for (const std::string &l : process_backtrace(*p)) {
      put(l);
      put("\n");
    }
  }
  put(msg::kSimulationFailed);
  put("\n");
  finish(1);
}

void finish(int status) {
  static bool finishing = false;
  if (!finishing) {
    finishing = true;
    for (StepObserver *o : kernel().observers()) {
      if (!o->finish(kernel().now()) && status == 0) status = 1;
    }
    // After the waveform files are closed, so that their cost counts.
    if (kernel().options.stats && g_phase == Phase::Simulation) print_stats();
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "%s%s%s\n", g_program.c_str(), msg::kErrorTag, msg::kStdoutWrite);
    if (status == 0) status = 1;
  }
  std::fflush(stderr);
  std::_Exit(status);
}

}  // namespace sim
