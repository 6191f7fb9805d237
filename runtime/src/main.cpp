// The entry point of every simulation program: decodes the command line,
// elaborates the design and runs it.
#include <cstdio>
#include <string_view>
#include <vector>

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
  std::fprintf(stderr, "%s%s%s\n", program_name().c_str(), msg::kErrorTag, text.c_str());
  std::fprintf(stderr, msg::kTryHelp, program_name().c_str());
  std::fputc('\n', stderr);
  finish(1);
}

}  // namespace

int main(int argc, char **argv) {
  static char out_buffer[1 << 16];
  std::setvbuf(stdout, out_buffer, _IOFBF, sizeof out_buffer);
  set_program_name(argc > 0 ? argv[0] : nullptr);

  std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  ParseResult parsed = parse_options(args);
  if (!parsed.error.empty()) usage_error(parsed.error);
  if (parsed.options.help) {
    std::fputs(help_text(program_name()).c_str(), stdout);
    finish(0);
  }
  kernel().options = parsed.options;

  if (const char *err = check_flags(__sim_flag_string)) {
    std::printf("%s%s%s\n", program_name().c_str(), msg::kErrorTag, err);
    finish(1);
  }

  wave::open_files(kernel().options);

  set_phase(Phase::Elaboration);
  __sim_ELABORATE();
  wave::start();

  set_phase(Phase::Simulation);
  kernel().run();
  finish(0);
}
