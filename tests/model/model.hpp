// The reference model of the simulation cycle: every driver's transactions
// in a list, every signal recomputed from all its drivers, every process's
// wait looked at in every cycle. Plain and slow on purpose; it shares
// nothing with the kernel but the design code of design.hpp.
//
// Its output is the trace the kernel's run is turned into (see
// kernel_run.hpp), one line each:
//   init v: s0=0 s1=3           the values when the initialisation runs
//   @5 d=1 v: ... ev: 0 2       a cycle in which processes run: time in fs,
//                               delta, values, the signals with an event
//   run P2                      a process's routine is called
//   report <line>               a report line, as printed
//   step @5 ch: 0 2             (observed runs) a time step ends: the
//                               signals that changed during it
//   info stop-time @5ns         the run's closing information line
//   info stop-delta @0ms
//   end stop-time @5 d=0 v: ... how the run ended, with the final values
//   fatal assertion             a fatal error: its kind, the process, when
//   in P2
//   at @5ns d=0
//   simulation failed
//   status 1                    the exit status
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "design.hpp"

namespace model {

// The order in which the processes resumed in the cycle at (time, delta)
// ran in the kernel, when the kernel's trace has that cycle. The order is
// not fixed by the rules; the model takes the kernel's when it is a
// permutation of the processes the model resumes.
using RunOrder = std::function<const std::vector<int> *(Time, uint32_t)>;

struct ModelResult {
  std::vector<std::string> trace;
  bool order_taken = true;  // every cycle's order was the kernel's
  uint64_t reordered = 0;   // cycles whose order was not registration order
};

ModelResult simulate(const Design &d, const RunOrder &order);

// "the coarsest of fs, ps, ns, us and ms in which it is a whole number",
// zero as "0ms".
std::string time_image(Time t);

}  // namespace model
