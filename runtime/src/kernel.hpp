// The simulation kernel: signals, drivers, processes and the simulation
// cycle. Internal to the runtime; design code sees only sim/abi.h.
#pragma once

#include <cstdint>
#include <vector>

#include "options.hpp"
#include "sim/abi.h"
#include "time.hpp"

namespace sim {

struct Process;
struct Signal;

// One pending value of an ordinary driver.
struct Transaction {
  Time time;
  __sim_value value;
};

struct Driver {
  Signal *signal = nullptr;
  Process *owner = nullptr;
  const void *slot = nullptr;  // where the driving value is read: the design's slot
                     // for a direct driver, &value for an ordinary one
  __sim_value value{};
  std::vector<Transaction> waveform;  // ordinary drivers: pending, in time order
};

struct Signal : __sim_signal {
  void *value = nullptr;  // current value, in the design's instance record
  bool wide = false;       // int32 rather than one byte
  __sim_resolver resolver = nullptr;
  void *resolver_instance = nullptr;
  const uint8_t *single_driver = nullptr;  // resolver's result for each lone
                                           // byte value, or null
  std::vector<Driver *> drivers;
  std::vector<Process *> sensitive;  // static sensitivity
  std::vector<Process *> waiters;    // processes whose current wait listens here
  __sim_value last_value{};
  uint64_t event_cycle = 0;   // the cycle of the last event
  uint64_t active_cycle = 0;  // the cycle for which it is queued for update
  uint64_t step_changed = 0;  // the time step in which it last changed
  Time last_event_time = 0;
  const __sim_rti_object *rti = nullptr;  // declaration it belongs to
  void *record = nullptr;                 // instance record holding it
  uint32_t element = 0;                   // element index within a vector
  uint32_t id = 0;

  uint32_t current_u32() const {
    return wide ? static_cast<uint32_t>(*static_cast<int32_t *>(value)) : *static_cast<uint8_t *>(value);
  }
};

struct Process {
  void *record = nullptr;
  __sim_process_fn routine = nullptr;
  const __sim_rti_process *rti = nullptr;
  void *data = nullptr;
  bool sensitized = false;
  bool ended = false;
  std::vector<Driver *> drivers;  // ordinary drivers, for inertial assignments
  // The current wait.
  std::vector<Signal *> wait_signals;
  uint32_t wait_gen = 0;      // bumped when a wait ends, so stale deadlines are skipped
  bool has_deadline = false;
  bool deadline_only = false;  // "wait for": ends by itself at its deadline
  bool timed_out = false;
  Time deadline = 0;
  uint64_t run_cycle = 0;  // the cycle it is queued to run in
  uint32_t id = 0;
};

// Receives the value changes of each time step (waveform writers).
class StepObserver {
 public:
  virtual ~StepObserver() = default;
  // The signals that changed during the time step at now, in change order.
  virtual void end_of_step(Time now, const std::vector<Signal *> &changed) = 0;
  // The run ends at now; flush and close. Returns false on a write error.
  virtual bool finish(Time now) = 0;
};

// How a run ended.
enum class Ending { StopTime, DeltaLimit, NoEvents };

class Kernel {
 public:
  Options options;

  // Elaboration.
  Signal *create_signal(void *value, bool wide, __sim_resolver resolver, void *instance);
  void announce_signal(const __sim_rti_object *rti, void *record);
  Process *register_process(void *record, __sim_process_fn fn, const __sim_rti_process *rti, void *data,
                            bool sensitized);
  Process *last_registered() const { return processes_.empty() ? nullptr : processes_.back(); }
  void add_sensitivity(Process *p, Signal *s);
  Driver *add_driver(Process *p, Signal *s, const void *slot);

  // Simulation.
  Ending run();  // initialisation then the simulation cycle
  void direct_assign(Signal *s);
  void inertial_assign(Process *p, Signal *s, Time reject, __sim_value v, Time after);
  void wait_for(Process *p, Time t);
  void wait_set_timeout(Process *p, Time t);
  void wait_add_signal(Process *p, Signal *s);
  void wait_close(Process *p);
  void wait_exit(Process *p);

  Time now() const { return now_; }
  uint64_t cycle() const { return cycle_; }
  uint32_t delta() const { return delta_; }
  Process *current() const { return current_; }
  const std::vector<Signal *> &signals() const { return signals_; }
  const std::vector<Process *> &processes() const { return processes_; }
  void add_observer(StepObserver *o) { observers_.push_back(o); }
  const std::vector<StepObserver *> &observers() const { return observers_; }

  // Forgets the whole design (tests that elaborate several in one process).
  void reset() { *this = Kernel(); }

  // Counters for benchmarks.
  uint64_t process_runs = 0;
  uint64_t time_steps = 0;

 private:
  struct Timed {
    Time time;
    uint64_t seq;  // keeps equal times in scheduling order
    void *target;  // Driver* or Process*
    uint32_t gen;  // a process deadline is stale unless this is its wait_gen
    bool is_process;
  };
  struct Later {
    bool operator()(const Timed &a, const Timed &b) const {
      return a.time != b.time ? a.time > b.time : a.seq > b.seq;
    }
  };

  Time at(Time delay) const;  // now + delay, fatal on overflow or a negative delay
  void push_timed(Time t, void *target, uint32_t gen, bool is_process);
  void schedule(Process *p);
  void mark_active(Signal *s);
  void apply_due_transactions(Driver *d);
  void update(Signal *s);
  void end_time_step();
  void run_process(Process *p);

  std::vector<Signal *> signals_;
  std::vector<Process *> processes_;
  std::vector<Timed> heap_;
  uint64_t seq_ = 0;
  std::vector<Signal *> active_;          // signals to update in the next cycle
  std::vector<Driver *> delta_drivers_;   // ordinary drivers with zero-delay transactions
  std::vector<Process *> delta_wakeups_;  // zero-length "wait for"
  std::vector<Process *> due_;            // deadlines due in this cycle
  std::vector<Process *> runnable_;
  std::vector<Signal *> changed_;         // changes of the current time step, for observers
  std::vector<uint8_t> resolve_scratch_;
  std::vector<StepObserver *> observers_;

  const __sim_rti_object *pending_rti_ = nullptr;  // from announce_signal
  void *pending_record_ = nullptr;
  uint32_t pending_element_ = 0;

  Time now_ = 0;
  uint64_t cycle_ = 0;   // every simulation cycle, delta or not, has a number
  uint64_t step_ = 0;    // time steps
  uint32_t delta_ = 0;
  Process *current_ = nullptr;
};

extern Kernel g_kernel;
inline Kernel &kernel() { return g_kernel; }

}  // namespace sim
