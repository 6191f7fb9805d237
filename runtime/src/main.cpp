// The entry point of every simulation program: decodes the command line,
// elaborates the design, runs it and ends the program the way the run ended.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "exit.hpp"
#include "hierarchy.hpp"
#include "kernel.hpp"
#include "messages.hpp"
#include "options.hpp"
#include "report.hpp"
#include "sim/abi.h"
#include "wave/dump.hpp"

using namespace sim;

namespace {

// The design's flag string: the third and fourth characters must be 'i'
// and 'T', the fifth a time resolution.
const char *check_flags(const char *flags) {
  if (flags[0] == 0 || flags[1] == 0 || flags[2] != 'i' || flags[3] != 'T') return msg::kFlagsInconsistent;
  switch (flags[4]) {
    case '-': case 'f': case 'p': case 'n': case 'u': case 'm': case 's': return nullptr;
    default: return msg::kUnhandledResolution;
  }
}

void usage_error(const std::string &text) {
  print_error(stderr, text);
  std::fprintf(stderr, msg::kTryHelp, program_name().c_str());
  std::fputc('\n', stderr);
  finish(1);
}

const char *signal_name(int sig) {
  switch (sig) {
    case SIGINT: return msg::kSigint;
    case SIGTERM: return msg::kSigterm;
    case SIGHUP: return msg::kSighup;
    default: return msg::kOtherSignal;
  }
}

// Prints the closing line of the ending; returns the exit status.
int close_run(Ending ending) {
  const Kernel &k = kernel();
  char text[160];
  switch (ending) {
    case Ending::StopTime: {
      std::memcpy(text, msg::kStoppedByStopTime, sizeof msg::kStoppedByStopTime - 1);
      int n = format_time(k.options.stop_time, text + sizeof msg::kStoppedByStopTime - 1);
      print_info(std::string_view(text, sizeof msg::kStoppedByStopTime - 1 + static_cast<size_t>(n)));
      return 0;
    }
    case Ending::DeltaLimit:
      std::snprintf(text, sizeof text, msg::kStoppedByStopDelta, k.options.stop_delta, format_time(k.now()).c_str());
      print_info(text);
      return 0;
    case Ending::NoEvents:
      return 0;
    case Ending::Stopped:
      if (int sig = interrupt_signal()) {
        std::snprintf(text, sizeof text, msg::kInterrupted, signal_name(sig), format_time(k.now()).c_str());
        print_info(text);
        return 128 + sig;
      }
      return 1;  // an output failed; closing the files or the streams says which
  }
  return 1;
}

// Out of line, so that the start-up code around it leaves the compiling of
// the elaboration as it was.
[[gnu::noinline]] void elaborate() { __sim_ELABORATE(); }

}  // namespace

int main(int argc, char **argv) {
  set_program_name(argc > 0 ? argv[0] : nullptr);
  setup_standard_streams();
  set_stop([] { kernel().stop_soon(); });
  catch_interrupts();

  std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  ParseResult parsed = parse_options(args);
  if (parsed.options.stats) start_stats_clock();
  if (!parsed.error.empty()) usage_error(parsed.error);
  if (parsed.options.help) {
    std::fputs(help_text(program_name()).c_str(), stdout);
    finish(0);
  }
  kernel().options = parsed.options;

  if (const char *err = check_flags(__sim_flag_string)) {
    print_error(stdout, err);
    finish(1);
  }

  wave::open_files(kernel().options);

  set_fault_location(fault_location);
  set_phase(Phase::Elaboration);
  elaborate();
  wave::start();

  set_phase(Phase::Simulation);
  // After the waveform files are closed, so that their cost counts.
  if (kernel().options.stats) {
    at_exit(ExitStep::Summary, [] {
      const Kernel &k = kernel();
      print_stats({k.now(), k.process_runs, k.time_steps(), k.cycle(), k.signals().size(), k.processes().size()});
      return true;
    });
  }
  finish(close_run(kernel().run()));
}
