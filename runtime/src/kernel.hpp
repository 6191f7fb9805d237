// The simulation kernel: signals, drivers, processes and the simulation
// cycle. Internal to the runtime; design code sees only sim/abi.h.
#pragma once

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "options.hpp"
#include "sim/abi.h"
#include "time.hpp"
#include "time_queue.hpp"

namespace sim {

struct Process;
struct Signal;

// A growable array of trivially copyable values for the hot lists of the
// cycle: pushing is a compare and a store, always inlined (the whole-program
// optimiser otherwise moves it out of line as unrelated code grows), growing
// is out of line.
template <class T>
class List {
 public:
  List() = default;
  List(const List &) = delete;
  List &operator=(const List &) = delete;
  List &operator=(List &&o) noexcept {
    std::swap(data_, o.data_);
    std::swap(size_, o.size_);
    std::swap(cap_, o.cap_);
    return *this;
  }
  ~List() { std::free(data_); }

  [[gnu::always_inline]] void push_back(T v) {
    if (size_ == cap_) [[unlikely]]
      grow(cap_ ? 2 * cap_ : 16);
    data_[size_++] = v;
  }
  // For lists reserved to their largest size.
  void push_unchecked(T v) { data_[size_++] = v; }
  void pop_back() { --size_; }
  void clear() { size_ = 0; }
  void reserve(size_t n) {
    if (n > cap_) grow(n > 2 * cap_ ? n : 2 * cap_);
  }
  bool empty() const { return size_ == 0; }
  size_t size() const { return size_; }
  T *data() { return data_; }
  T *begin() { return data_; }
  T *end() { return data_ + size_; }
  T &front() { return data_[0]; }
  T &back() { return data_[size_ - 1]; }
  T &operator[](size_t i) { return data_[i]; }

 private:
  [[gnu::noinline]] void grow(size_t cap) {
    T *d = static_cast<T *>(std::realloc(data_, cap * sizeof(T)));
    if (!d) std::abort();
    data_ = d;
    cap_ = cap;
  }
  T *data_ = nullptr;
  size_t size_ = 0, cap_ = 0;
};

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
  enum : uint8_t {
    kShared = 1,  // not the only driver of a one-byte signal
    kMore = 2,    // later holds more transactions
  };
  uint8_t flags = kShared;
  // Ordinary drivers: the pending transactions in time order, the earliest
  // held inline since a clock never has more than one. A negative time in
  // next: nothing pending.
  Transaction next{-1, {}};
  std::vector<Transaction> later;
  bool pending() const { return next.time >= 0; }
};

// The ordinary driver of signals that have none: owned by no process.
extern Driver g_no_driver;

struct Signal : __sim_signal {
  void *value = nullptr;  // current value, in the design's instance record
  bool wide = false;      // int32 rather than one byte
  bool queued = false;    // on the list of signals to update in the coming cycle
  __sim_resolver resolver = nullptr;
  void *resolver_instance = nullptr;
  const uint8_t *single_driver = nullptr;  // the value of a lone driver holding
                                           // each byte (through the resolver)
  Driver *sole = nullptr;                  // the driver, when there is exactly one
  Driver *ordinary = &g_no_driver;         // the ordinary driver, when there is exactly one
  std::vector<Driver *> drivers;
  std::vector<Process *> sensitive;  // static sensitivity
  std::vector<Process *> waiters;    // processes whose current wait listens here
  bool waited = false;               // waiters is not empty
  // The cycle of the last event; at first none, so that no event test holds
  // at initialisation (cycle 0), whatever the last value.
  uint64_t event_cycle = ~uint64_t{0};
  uint64_t step_changed = 0;  // the time step in which it last changed
  uint32_t id = 0;            // its place in the signal table
};

struct Process {
  void *record = nullptr;
  __sim_process_fn routine = nullptr;
  const __sim_rti_process *rti = nullptr;
  bool sensitized = false;
  bool scheduled = false;  // queued to run in the coming run phase
  std::vector<Driver *> drivers;  // ordinary drivers, for inertial assignments
  // The current wait.
  std::vector<Signal *> wait_signals;
  bool deadline_only = false;  // "wait for": ends by itself at its deadline
  bool timed_out = false;
  Time deadline = kNoDeadline;  // its time-out, until that comes
  static constexpr Time kNoDeadline = -1;
};

// Receives the value changes of each time step (waveform writers).
class StepObserver {
 public:
  virtual ~StepObserver() = default;
  // The signals that changed during the time step at now, in change order.
  virtual void end_of_step(Time now, const std::vector<Signal *> &changed) = 0;
};

// How a run ended. Stopped: asked to, by stop_soon.
enum class Ending { StopTime, DeltaLimit, NoEvents, Stopped };

class Kernel {
 public:
  Options options;

  // Elaboration.
  Signal *create_signal(void *value, bool wide, __sim_resolver resolver, void *instance);
  void announce_signal(const __sim_rti_object *rti) { pending_rti_ = rti; }
  Process *register_process(void *record, __sim_process_fn fn, const __sim_rti_process *rti, bool sensitized);
  Process *last_registered() const { return processes_.empty() ? nullptr : processes_.back(); }
  void add_sensitivity(Process *p, Signal *s);
  Driver *add_driver(Process *p, Signal *s, const void *slot);

  // Simulation.
  Ending run();  // initialisation then the simulation cycle
  // Ends the run at the end of the current time step (or, before the run,
  // right after its initialisation). Async-signal-safe.
  void stop_soon() {
    stop_asked_ = 1;
    limit_.set(0);  // every pending time is later
  }
  void direct_assign(Signal *s) { mark_active(s); }
  // An inertial assignment by the running process p (null outside the
  // run: the process registered last). v is a whole word, narrow values
  // zero-extended. The case of a driver with nothing pending, so nothing
  // to reject, and a delay into the future is inline; everything else is
  // out of line.
  void inertial_assign(Process *p, Signal *s, Time reject, __sim_value v, Time after) {
    Driver *d = s->ordinary;
    // Later than now: a positive delay that does not overflow.
    Time t = static_cast<Time>(static_cast<uint64_t>(now_) + static_cast<uint64_t>(after));
    if (d->owner == p && !d->pending() && t > now_ && queue_.push_small(t, reinterpret_cast<uintptr_t>(d)))
        [[likely]] {
      d->next = Transaction{t, v};
      return;
    }
    inertial_assign_slow(p, s, reject, v, after);
  }
  void wait_for(Process *p, Time t);
  void wait_set_timeout(Process *p, Time t);
  void wait_add_signal(Process *p, Signal *s);
  void wait_close(Process *p);
  void wait_exit(Process *p);

  Time now() const { return now_; }
  uint64_t cycle() const { return cycle_; }
  uint32_t delta() const { return delta_; }
  // Time steps, the initialisation's included; each has its own number.
  uint64_t time_steps() const { return initialised_ ? step() : 0; }
  Process *current() const { return current_; }
  const std::vector<Signal *> &signals() const { return signals_; }
  const std::vector<Process *> &processes() const { return processes_; }
  void add_observer(StepObserver *o) {
    observers_.push_back(o);
    observing_ = true;
  }
  const std::vector<StepObserver *> &observers() const { return observers_; }

  // Forgets the whole design (tests that elaborate several in one process).
  void reset() {
    Kernel fresh;
    *this = std::move(fresh);
  }

  // Counters for benchmarks.
  uint64_t process_runs = 0;  // counted under --stats only

 private:
  // The time queue holds pending transactions (a Driver) and deadlines (a
  // Process, tagged with the low bit). A deadline is live while it is the
  // process's deadline: one whose wait has ended, or which another entry
  // for the same time has already taken, is skipped.
  using Timed = TimeQueue::Entry;

  Time at(Time delay) const {  // now + delay
    if (delay < 0 || delay > kTimeMax - now_) [[unlikely]]
      bad_delay(delay);
    return now_ + delay;
  }
  [[noreturn]] void bad_delay(Time delay) const;
  void inertial_assign_slow(Process *p, Signal *s, Time reject, __sim_value v, Time after);
  void drop_delta_driver(Driver *d);
  void push_timed(Time t, uintptr_t item) { queue_.push(t, item); }
  void schedule(Process *p) {
    if (p->scheduled) return;
    p->scheduled = true;
    runnable_.push_unchecked(p);  // reserved: each process at most once
  }
  // The deadline of p's wait is due: its time-out has come, and no other
  // entry for it can end the wait again.
  void take_deadline(Process *p) {
    p->deadline = Process::kNoDeadline;
    due_.push_back(p);
  }
  void mark_active(Signal *s) {
    if (s->queued) return;
    s->queued = true;
    active_.push_unchecked(s);  // reserved: each signal at most once
  }
  bool apply_due_transactions(Driver *d, Time now);
  void take_later_transactions(Driver *d);
  template <bool kObserved, bool kCounted>
  Ending simulate();
  static bool live(const Timed &e);
  [[gnu::noinline]] Ending nothing_due();
  template <bool kObserved>
  void update(Signal *s, Signal *&woken);
  template <bool kObserved>
  void update_lone_e8(Signal *s, uint8_t raw, Signal *&woken);
  bool update_general(Signal *s);
  template <bool kObserved>
  void event(Signal *s, Signal *&woken);
  Signal *wake_all(Signal *s, Signal *woken);
  Signal *flush_woken(Signal *woken);
  uint64_t step() const { return 1 + cycle_ - delta_cycles_; }
  void note_change(Signal *s);
  void end_time_step();
  template <bool kCounted>
  void run_process(Process *p);

  std::vector<Signal *> signals_;
  std::vector<Process *> processes_;
  TimeQueue queue_;
  List<Signal *> active_;          // signals to update in the coming cycle
  List<Driver *> delta_drivers_;   // ordinary drivers with zero-delay transactions
  List<Process *> delta_wakeups_;  // zero-length "wait for"
  bool delta_pending_ = false;     // either of the two lists above is not empty
  List<Process *> due_;            // deadlines due in this cycle
  List<Process *> runnable_;
  std::vector<Signal *> changed_;         // changes of the current time step, for observers
  std::vector<uint8_t> resolve_scratch_;  // driver values handed to a resolver
  std::vector<int32_t> resolve_scratch_i32_;
  std::vector<StepObserver *> observers_;
  bool observing_ = false;  // observers_ is not empty
  bool step_open_ = true;   // observed: the current time step has not been handed to them
  // The run phase's list is runnable_ (see event()).
  static inline Signal *const kFlushed = reinterpret_cast<Signal *>(uintptr_t{1});

  const __sim_rti_object *pending_rti_ = nullptr;  // from announce_signal

  TimeLimit limit_;  // the stop time, or 0 once asked to stop
  volatile std::sig_atomic_t stop_asked_ = 0;

  Time now_ = 0;
  uint64_t cycle_ = 0;         // every simulation cycle, delta or not, has a number
  uint64_t delta_cycles_ = 0;  // the delta cycles among them
  bool initialised_ = false;
  uint32_t delta_ = 0;
  Process *current_ = nullptr;
};

extern Kernel g_kernel;
inline Kernel &kernel() { return g_kernel; }

}  // namespace sim
