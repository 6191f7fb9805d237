// The runtime's command line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "time.hpp"

namespace sim {

enum class Activity { None, Min, All };

// Severity at or above which an assertion stops the run; None never stops.
enum class AssertLevel { Note = 0, Warning = 1, Error = 2, Failure = 3, None = 4 };

struct Options {
  Time stop_time = kTimeMax;
  uint32_t stop_delta = 5000;
  AssertLevel assert_level = AssertLevel::Failure;
  bool ieee_asserts = true;
  Activity activity = Activity::Min;
  std::vector<std::pair<std::string, std::string>> generics;  // -gNAME=VALUE, in order
  std::string vcd, vcdgz, fst;  // waveform files; empty when not asked for
  bool help = false;
  bool stats = false;  // kernel counters on standard error at the end
};

struct ParseResult {
  Options options;
  std::string error;  // empty on success
};

// Decodes the arguments after the program name. A repeated option takes
// its last value. Never throws.
ParseResult parse_options(const std::vector<std::string_view> &args);

// The --help text, for the program named prog.
std::string help_text(std::string_view prog);

// Text from the command line as a message shows it: control characters
// escaped, so that none of them reaches the terminal.
std::string shown(std::string_view text);

}  // namespace sim
