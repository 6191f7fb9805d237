// Runs one design on the kernel and on the model and compares the traces.
#pragma once

#include <cstdint>
#include <string>

#include "design.hpp"

namespace model {

struct Verdict {
  bool agree = true;
  std::string detail;      // the design and the first differing cycle, when they differ
  uint64_t reordered = 0;  // cycles the kernel ran in another order than registration
  std::string ending;      // how the model's run ended: "end stop-time", "fatal overflow", ...
};

// in_process: run the kernel in this process when the model foresees no
// fatal error (a fuzzer then sees the kernel's coverage), else in a child.
Verdict check(const Design &d, bool in_process = false);

}  // namespace model
