// Walks over the design information: names processes and, for waveform
// writers, the scopes and signals of the design.
#pragma once

#include <string>
#include <vector>

#include "sim/abi.h"

namespace sim {

struct Process;

struct Top {
  const __sim_rti_block *body = nullptr;
  void *record = nullptr;
  const __sim_rti_block **packages = nullptr;
  uint32_t nslots = 0;
  uint32_t npackages = 0;
};

Top &top();
inline void reset_top() { top() = Top(); }

// ".noughtrig(tb).uut(dcc_bit_0:behaviour).P2"
std::string process_path(const Process &p);

// Lines of "  ..." that locate the process in the hierarchy and its sources,
// innermost first.
std::vector<std::string> process_backtrace(const Process &p);

// Where a fatal error of the simulation happened: "in process " and the
// running process's path, the time and delta cycle, then its back-trace;
// none when no process is running.
std::vector<std::string> fault_location();

// A waveform scope: a body's instance with its objects.
struct ScopeVisitor {
  virtual ~ScopeVisitor() = default;
  // Entering the scope of an instance of body (the top body's scope is
  // named after its design unit).
  virtual void enter_scope(const char *name, const __sim_rti_block *body) = 0;
  virtual void leave_scope() = 0;
  // A signal or port: its handles, one per element, in storage order.
  virtual void object(const __sim_rti_object *rti, __sim_signal *const *handles, uint32_t count) = 0;
};

// Visits the design from the top: the top scope with its signals, then each
// instance's scope with its ports and then its internal signals.
void walk_design(ScopeVisitor &v);

}  // namespace sim
