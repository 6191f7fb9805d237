#include "exit.hpp"

#include <csignal>
#include <cstdlib>
#include <iterator>

namespace sim {

namespace {

struct Work {
  ExitStep step;
  ExitWork run;  // null once it has run
};

// Few pieces register, each once: the waveform files, the --stats line,
// the standard streams.
Work g_work[8];
size_t g_count = 0;

void (*g_stop)() = nullptr;

volatile std::sig_atomic_t g_signal = 0;

// The first interrupt asks the run to end; a second ends the program now.
void interrupted(int sig) {
  if (g_signal != 0) std::_Exit(128 + sig);
  g_signal = sig;
  stop_run();
}

}  // namespace

void at_exit(ExitStep step, ExitWork work) {
  if (g_count == std::size(g_work)) std::abort();
  g_work[g_count++] = {step, work};
}

void finish(int status) {
  for (ExitStep step : {ExitStep::Files, ExitStep::Summary, ExitStep::Streams}) {
    for (size_t i = 0; i < g_count; ++i) {
      if (g_work[i].step != step || !g_work[i].run) continue;
      ExitWork run = g_work[i].run;
      g_work[i].run = nullptr;
      if (!run() && status == 0) status = 1;
    }
  }
  std::_Exit(status);
}

void set_stop(void (*stop)()) { g_stop = stop; }

void stop_run() {
  if (g_stop) g_stop();
}

void catch_interrupts() {
  struct sigaction act {};  // value-initialised: the handler blocks no other signal
  act.sa_handler = interrupted;
  act.sa_flags = SA_RESTART;  // a write in progress goes on
  // Installed, and put back at once where the program started with the
  // signal ignored: one call fewer than asking first.
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old {};
    if (sigaction(sig, &act, &old) == 0 && old.sa_handler == SIG_IGN) sigaction(sig, &old, nullptr);
  }
}

int interrupt_signal() { return g_signal; }

}  // namespace sim
