#include "kernel.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

#include "messages.hpp"
#include "report.hpp"

namespace sim {

Kernel g_kernel;

namespace {
Process no_owner;
Signal no_event;  // noted before any event: no process listens to it
}  // namespace

Driver g_no_driver = [] {
  Driver d;
  d.owner = &no_owner;
  return d;
}();

// ---- Elaboration ---------------------------------------------------------

namespace {

// For each resolution function, its result for a single driver holding each
// byte value; a signal with one driver then resolves by a table lookup that
// gives exactly what the function gives.
const uint8_t *single_driver_table(__sim_resolver resolver, void *instance) {
  static std::map<std::pair<__sim_resolver, void *>, uint8_t[256]> tables;
  auto [it, added] = tables.try_emplace({resolver, instance});
  if (added) {
    for (int v = 0; v < 256; ++v) {
      uint8_t in = static_cast<uint8_t>(v), out = 0;
      resolver(instance, &out, &in, 1);
      it->second[v] = out;
    }
  }
  return it->second;
}

uint8_t identity_table[256];
const uint8_t *const kIdentity = [] {
  for (int v = 0; v < 256; ++v) identity_table[v] = static_cast<uint8_t>(v);
  return identity_table;
}();

}  // namespace

Signal *Kernel::create_signal(void *value, bool wide, __sim_resolver resolver, void *instance) {
  auto *s = new Signal();
  s->value = value;
  s->wide = wide;
  s->resolver = resolver;
  s->resolver_instance = instance;
  if (!wide) s->single_driver = resolver ? single_driver_table(resolver, instance) : kIdentity;
  if (wide) s->driving_value.i32 = *static_cast<int32_t *>(value);
  else s->driving_value.e8 = *static_cast<uint8_t *>(value);
  s->last_value = s->driving_value;
  switch (options.activity) {
    case Activity::All: s->has_active = 1; break;
    case Activity::Min: s->has_active = pending_rti_ && pending_rti_->has_active; break;
    case Activity::None: s->has_active = 0; break;
  }
  s->id = static_cast<uint32_t>(signals_.size());
  signals_.push_back(s);
  active_.reserve(signals_.size());
  return s;
}

Process *Kernel::register_process(void *record, __sim_process_fn fn, const __sim_rti_process *rti,
                                  bool sensitized) {
  auto *p = new Process();
  p->record = record;
  p->routine = fn;
  p->rti = rti;
  p->sensitized = sensitized;
  processes_.push_back(p);
  runnable_.reserve(processes_.size());
  return p;
}

void Kernel::add_sensitivity(Process *p, Signal *s) {
  if (std::find(s->sensitive.begin(), s->sensitive.end(), p) == s->sensitive.end()) s->sensitive.push_back(p);
}

Driver *Kernel::add_driver(Process *p, Signal *s, const void *slot) {
  if (!s->drivers.empty() && !s->resolver) fatal(msg::kUnresolvedSources);
  auto *d = new Driver();
  d->signal = s;
  d->owner = p;
  d->slot = slot;
  if (!slot) {  // ordinary driver: starts at the signal's current value
    d->slot = &d->value;
    if (s->wide) d->value.i32 = *static_cast<int32_t *>(s->value);
    else d->value.e8 = *static_cast<uint8_t *>(s->value);
    p->drivers.push_back(d);
  }
  s->drivers.push_back(d);
  s->sole = s->drivers.size() == 1 && !s->wide ? d : nullptr;
  if (s->sole == d) d->flags &= static_cast<uint8_t>(~Driver::kShared);
  if (s->drivers.size() == 2) s->drivers[0]->flags |= Driver::kShared;
  if (!slot) s->ordinary = d;  // a hint for the inertial fast path, which checks the owner
  return d;
}

// ---- Scheduling ------------------------------------------------------------

void Kernel::bad_delay(Time delay) const {
  if (delay < 0) fatal(msg::kNegativeDelay);
  char text[160];
  std::snprintf(text, sizeof text, msg::kTimeOverflow, format_time(delay).c_str(), format_time(now_).c_str());
  fatal(text);
}

// The general inertial assignment: transactions at or after the new one go;
// so do those inside the rejection window, except the run of equal values
// just before it.
void Kernel::inertial_assign_slow(Process *p, Signal *s, Time reject, __sim_value v, Time after) {
  if (!p) p = last_registered();
  if (!p) fatal(msg::kNoProcess);
  Driver *d = nullptr;
  for (Driver *x : p->drivers)
    if (x->signal == s) d = x;
  if (!d) fatal(msg::kNoDriver);
  Time t = at(after);
  if (!s->wide) v.i32 = v.e8;  // narrow values are kept as whole words
  if (reject > after) reject = after;
  if (reject < 0) reject = 0;
  std::vector<Transaction> w;
  if (d->pending()) w.push_back(d->next);
  w.insert(w.end(), d->later.begin(), d->later.end());
  while (!w.empty() && w.back().time >= t) w.pop_back();
  Time window = t - reject;
  size_t keep = w.size();
  while (keep > 0 && w[keep - 1].time >= window && w[keep - 1].value.i32 == v.i32) --keep;
  size_t first_in_window = keep;
  while (first_in_window > 0 && w[first_in_window - 1].time >= window) --first_in_window;
  if (first_in_window < keep) {
    // The earliest removed is the zero-delay one, if any: then no delta
    // cycle is due on its account (the new one, later than now, is not).
    if (w[first_in_window].time == now_) drop_delta_driver(d);
    w.erase(w.begin() + static_cast<long>(first_in_window), w.begin() + static_cast<long>(keep));
  }
  w.push_back(Transaction{t, v});
  d->next = w.front();
  d->later.assign(w.begin() + 1, w.end());
  d->flags = static_cast<uint8_t>((d->flags & ~Driver::kMore) | (d->later.empty() ? 0 : Driver::kMore));
  if (t == now_) {
    delta_drivers_.push_back(d);
    delta_pending_ = true;
  } else {
    push_timed(t, reinterpret_cast<uintptr_t>(d));
  }
}

// The driver's zero-delay transaction was removed by a later assignment: it
// is no activity, and without other zero-delay work no delta cycle follows.
void Kernel::drop_delta_driver(Driver *d) {
  size_t n = 0;
  for (Driver *x : delta_drivers_)
    if (x != d) delta_drivers_[n++] = x;
  while (delta_drivers_.size() > n) delta_drivers_.pop_back();
  delta_pending_ = !delta_drivers_.empty() || !delta_wakeups_.empty();
}

// "wait for t": a deadline alone, which ends the wait by itself; for the
// largest time, a wait that never ends.
void Kernel::wait_for(Process *p, Time t) {
  wait_close(p);
  wait_set_timeout(p, t);
  p->deadline_only = true;
}

// The largest time stands for no limit: no deadline at all, whatever now is.
void Kernel::wait_set_timeout(Process *p, Time t) {
  if (t == kTimeMax) return;
  Time when = at(t);
  p->deadline = when;
  if (when == now_) {
    delta_wakeups_.push_back(p);
    delta_pending_ = true;
  } else {
    push_timed(when, reinterpret_cast<uintptr_t>(p) | 1);
  }
}

void Kernel::wait_add_signal(Process *p, Signal *s) {
  if (std::find(p->wait_signals.begin(), p->wait_signals.end(), s) != p->wait_signals.end()) return;
  p->wait_signals.push_back(s);
  s->waiters.push_back(p);
  s->waited = true;
}

void Kernel::wait_close(Process *p) {
  for (Signal *s : p->wait_signals) {
    auto &w = s->waiters;
    auto it = std::find(w.begin(), w.end(), p);
    if (it != w.end()) {
      *it = w.back();
      w.pop_back();
    }
    s->waited = !w.empty();
  }
  p->wait_signals.clear();
  p->deadline = Process::kNoDeadline;
  p->deadline_only = false;
  p->timed_out = false;
}

// A process that ends never runs again: it waits on nothing, with no
// deadline. A sensitized one stays on its signals' lists, which the run
// phase walks as they are, but does nothing.
void Kernel::wait_exit(Process *p) {
  wait_close(p);
  if (p->sensitized) p->routine = [](void *) {};
}

// ---- The simulation cycle ----------------------------------------------------
//
// simulate(), at the end, is the cycle. Before it: Resumed, the processes
// a cycle resumes, whose run() is the run phase; then the other phases in
// the order the cycle runs them.

// The processes the coming run phase resumes. An event on a signal that no
// wait listens to, while nothing else is resumed, resumes exactly the
// signal's static sensitivity: the signal is noted and the run phase walks
// its list, the case of every clock edge. Anything more (a second event, a
// waiter, a time-out) lists each resumed process, once, in runnable_. It
// lives in simulate(), where the compiler keeps it in a register.
class Kernel::Resumed {
 public:
  explicit Resumed(Kernel &k) : k_(k) {}

  // An event on s resumes the processes sensitive to it and those waiting on it.
  [[gnu::always_inline]] void event(Signal *s) {
    if (noted_ == &no_event && !s->waited) [[likely]] {
      noted_ = s;
      return;
    }
    noted_ = wake_all(k_, noted_, s);
  }
  // From here on each resumed process is listed; add() adds one.
  [[gnu::always_inline]] void list() { noted_ = list(k_, noted_); }
  void add(Process *p) { k_.schedule(p); }

  // The run phase: the resumed processes run one after another, each until
  // it suspends. They only queue signals, never processes, so the list is
  // stable here. An ended process is never resumed; an ended sensitized one
  // does nothing. The next cycle starts with nothing resumed.
  template <bool kCounted>
  [[gnu::always_inline]] void run() {
    if (noted_ == kListed) {
      for (Process *p : k_.runnable_) {
        p->scheduled = false;
        k_.run_process<kCounted>(p);
      }
      k_.runnable_.clear();
    } else {
      for (Process *p : noted_->sensitive) k_.run_process<kCounted>(p);
    }
    noted_ = &no_event;
  }

 private:
  static inline Signal *const kListed = reinterpret_cast<Signal *>(uintptr_t{1});
  // Out of line, and given the state as a value, so that it stays in a register.
  static Signal *wake_all(Kernel &k, Signal *noted, Signal *s);
  static Signal *list(Kernel &k, Signal *noted);

  Kernel &k_;
  Signal *noted_ = &no_event;  // &no_event: nothing resumed; kListed: see runnable_
};

Signal *Kernel::Resumed::wake_all(Kernel &k, Signal *noted, Signal *s) {
  list(k, noted);
  for (Process *p : s->sensitive) k.schedule(p);
  for (Process *p : s->waiters) k.schedule(p);
  return kListed;
}

Signal *Kernel::Resumed::list(Kernel &k, Signal *noted) {
  if (noted != kListed)
    for (Process *p : noted->sensitive) k.schedule(p);
  return kListed;
}

// Activity left at the current time: signals to update, zero-delay
// transactions or zero-length waits.
[[gnu::always_inline]] inline bool Kernel::delta_due() const { return (active_.size() | delta_pending_) != 0; }

// Next delta: the zero-delay transactions and the time-outs of zero-length
// waits are due; their signals are queued for the update. False past the
// delta-cycle limit.
[[gnu::always_inline]] inline bool Kernel::next_delta() {
  if (++delta_ > options.stop_delta) return false;
  for (Driver *d : delta_drivers_)
    if (apply_due_transactions(d, now_)) mark_active(d->signal);
  delta_drivers_.clear();
  for (Process *p : delta_wakeups_)
    if (p->deadline == now_) take_deadline(p);
  delta_wakeups_.clear();
  delta_pending_ = false;
  ++cycle_;
  ++delta_cycles_;
  return true;
}

// Next time: the time step ends (its observers may ask to stop here), and
// time advances to the earliest live entry of the time queue, if one is
// due by the limit; false if none is. A dead entry, which a take would skip
// (the deadline of a wait that has ended, a transaction removed by a later
// assignment), is dropped without advancing time; when all due at once are
// dead, the cycle has nothing to update or run and the next one looks
// further. The earliest live entry is left in due for the update when it is
// a transaction; a time-out is taken here. Taking an entry changes no
// other, so the one after it is popped first, while the queue's state is at
// hand.
template <bool kObserved>
[[gnu::always_inline]] inline bool Kernel::advance_time(DueEntries &due) {
  if (kObserved) {
    current_ = nullptr;
    end_time_step();
  }
  Timed first;
  if (!queue_.pop_until(limit_, first)) [[unlikely]]
    return false;
  const Time now = first.time;  // kept apart from now_, which signal writes may alias
  uintptr_t item = first.item;
  due.now = now;
  due.first = nullptr;
  due.more = queue_.pop_due(now, due.next);
  for (;;) {
    if (!(item & 1)) [[likely]] {
      auto *d = reinterpret_cast<Driver *>(item);
      if (d->next.time == now) [[likely]] {
        begin_time_step<kObserved>(now);
        due.first = d;
        return true;
      }
    } else {
      auto *p = reinterpret_cast<Process *>(item & ~uintptr_t{1});
      if (p->deadline == now) {
        begin_time_step<kObserved>(now);
        take_deadline(p);
        return true;
      }
    }
    if (!due.more) return true;  // all dead
    item = due.next;
    due.more = queue_.pop_due(now, due.next);
  }
}

template <bool kObserved>
[[gnu::always_inline]] inline void Kernel::begin_time_step(Time now) {
  if (kObserved) step_open_ = true;
  now_ = now;
  delta_ = 0;
  ++cycle_;
}

// Takes the driver's transactions due now; false for a dead entry (a
// transaction removed by a later assignment).
[[gnu::always_inline]] inline bool Kernel::apply_due_transactions(Driver *d, Time now) {
  if (d->next.time != now) return false;  // pending ones are never past
  d->value = d->next.value;
  if (!(d->flags & Driver::kMore)) [[likely]]
    d->next.time = -1;
  else
    take_later_transactions(d);
  return true;
}

void Kernel::take_later_transactions(Driver *d) {
  size_t n = 0;
  while (n < d->later.size() && d->later[n].time <= now_) d->value = d->later[n++].value;
  if (n < d->later.size()) d->next = d->later[n++];
  else d->next.time = -1;
  d->later.erase(d->later.begin(), d->later.begin() + static_cast<long>(n));
  d->flags = static_cast<uint8_t>((d->flags & ~Driver::kMore) | (d->later.empty() ? 0 : Driver::kMore));
}

// Update, first part: the transactions due at the new time leave the
// queue, the time-outs due with them too. A signal whose only driver is the
// one taken takes its value at once: no process runs before all are taken,
// so the order is free, and no other driver can have queued the signal.
// Other signals are queued for the second part.
template <bool kObserved>
[[gnu::always_inline]] inline void Kernel::update_as_taken(const DueEntries &due, Resumed &resumed) {
  auto take = [&](Driver *d) __attribute__((always_inline)) {  // d->next is due
    Signal *s = d->signal;
    __sim_value v = d->next.value;
    d->value = v;
    if (d->flags == 0) [[likely]] {  // alone on a one-byte signal, nothing later
      d->next.time = -1;
      if (update_lone<kObserved>(s, v.e8)) resumed.event(s);
      return;
    }
    if (d->flags & Driver::kMore) take_later_transactions(d);
    else d->next.time = -1;
    if (d->flags & Driver::kShared) mark_active(s);
    else if (update_lone<kObserved>(s, d->value.e8)) resumed.event(s);
  };
  if (due.first) [[likely]]
    take(due.first);
  if (due.more) [[unlikely]] {
    uintptr_t item = due.next;
    do {
      if (item & 1) {
        auto *p = reinterpret_cast<Process *>(item & ~uintptr_t{1});
        if (p->deadline == due.now) take_deadline(p);
      } else {
        auto *d = reinterpret_cast<Driver *>(item);
        if (d->next.time == due.now) take(d);
      }
    } while (queue_.pop_due(due.now, item));
  }
}

// Signals queued for the update's second part, or time-outs due: in a time
// step, seldom either.
[[gnu::always_inline]] inline bool Kernel::queued_or_due() const { return (active_.size() | due_.size()) != 0; }

// Update, second part: the queued signals take their new values from their
// drivers, resolved. Each event resumes the processes sensitive to the
// signal or waiting on it, as in the first part.
template <bool kObserved>
[[gnu::always_inline]] inline void Kernel::update_queued(Resumed &resumed) {
  current_ = nullptr;  // a resolution function's report comes from no process
  for (Signal *s : active_)
    if (update<kObserved>(s)) resumed.event(s);
  active_.clear();
}

// A queued signal's new driving value; true for an event.
template <bool kObserved>
[[gnu::always_inline]] inline bool Kernel::update(Signal *s) {
  s->queued = false;
  Driver *d = s->sole;
  if (!d) [[unlikely]] {
    if (!update_general(s)) return false;
    note_event<kObserved>(s);
    return true;
  }
  return update_lone<kObserved>(s, *static_cast<const uint8_t *>(d->slot));
}

// A one-byte signal whose lone driver holds raw; true for an event.
template <bool kObserved>
[[gnu::always_inline]] inline bool Kernel::update_lone(Signal *s, uint8_t raw) {
  uint8_t v = s->single_driver[raw];
  s->driving_value.e8 = v;
  uint8_t *cur = static_cast<uint8_t *>(s->value);
  if (*cur == v) return false;
  s->last_value.e8 = *cur;
  *cur = v;
  note_event<kObserved>(s);
  return true;
}

// Integer signals and signals with several drivers; true for a change.
bool Kernel::update_general(Signal *s) {
  const size_t n = s->drivers.size();
  if (n == 0) return false;
  if (s->wide) {
    int32_t v = *static_cast<const int32_t *>(s->drivers[0]->slot);
    if (n > 1) {
      resolve_scratch_i32_.resize(n);
      for (size_t i = 0; i < n; ++i) resolve_scratch_i32_[i] = *static_cast<const int32_t *>(s->drivers[i]->slot);
      if (s->resolver)
        s->resolver(s->resolver_instance, &v, resolve_scratch_i32_.data(), static_cast<uint32_t>(n));
    }
    s->driving_value.i32 = v;
    int32_t *cur = static_cast<int32_t *>(s->value);
    if (*cur == v) return false;
    s->last_value.i32 = *cur;
    *cur = v;
  } else {
    resolve_scratch_.resize(n);
    for (size_t i = 0; i < n; ++i) resolve_scratch_[i] = *static_cast<const uint8_t *>(s->drivers[i]->slot);
    uint8_t v = resolve_scratch_[0];
    if (s->resolver) s->resolver(s->resolver_instance, &v, resolve_scratch_.data(), static_cast<uint32_t>(n));
    s->driving_value.e8 = v;
    uint8_t *cur = static_cast<uint8_t *>(s->value);
    if (*cur == v) return false;
    s->last_value.e8 = *cur;
    *cur = v;
  }
  return true;
}

// A change is the signal's event in this cycle, and a change of its time
// step for the observers.
template <bool kObserved>
[[gnu::always_inline]] inline void Kernel::note_event(Signal *s) {
  s->event_cycle = cycle_;
  if (kObserved) note_change(s);
}

void Kernel::note_change(Signal *s) {
  if (s->step_changed == step()) return;
  s->step_changed = step();
  changed_.push_back(s);
}

// Time-outs: each process whose time-out has come is resumed and ends its
// wait without testing its condition, even after an event on a signal it
// waits on in this cycle. A "wait for" ends here; the others see timed_out.
[[gnu::always_inline]] inline void Kernel::handle_timeouts(Resumed &resumed) {
  if (due_.empty()) return;
  resumed.list();
  for (Process *p : due_) {
    if (p->deadline_only) wait_close(p);
    else p->timed_out = true;
    resumed.add(p);
  }
  due_.clear();
}

template <bool kCounted>
void Kernel::run_process(Process *p) {
  current_ = p;
  if (kCounted) ++process_runs;
  p->routine(p->record);
}

void Kernel::end_time_step() {
  if (!observing_ || !step_open_) return;  // a step whose entries were all dead is no step
  step_open_ = false;
  for (StepObserver *o : observers_) o->end_of_step(now_, changed_);
  changed_.clear();
}

// Out of line: inlined into main, the cycle is compiled worse.
[[gnu::noinline]] Ending Kernel::run() {
  // Each signal and process is queued at most once per cycle, so the lists
  // hold them all (reserved as they are created) and never grow in the run.
  due_.reserve(processes_.size() + 1);

  // Initialisation: every process once, in registration order.
  for (Process *p : processes_) run_process<true>(p);
  current_ = nullptr;
  initialised_ = true;
  limit_.set(options.stop_time);
  if (stop_asked_) limit_.set(0);  // asked before the run (the handler sets the flag first)
  if (options.stats) return observing_ ? simulate<true, true>() : simulate<false, true>();
  return observing_ ? simulate<true, false>() : simulate<false, false>();
}

// Whether a queue entry is still what its driver or process waits for.
bool Kernel::live(const Timed &e) {
  if (e.item & 1) return reinterpret_cast<Process *>(e.item & ~uintptr_t{1})->deadline == e.time;
  return reinterpret_cast<Driver *>(e.item)->next.time == e.time;
}

// The run ends at the delta-cycle limit.
Ending Kernel::delta_limit() {
  current_ = nullptr;
  end_time_step();
  return Ending::DeltaLimit;
}

// Nothing is due by the stop time. Dead entries left beyond it are no event
// either: the run ends at its last activity unless a live one remains.
Ending Kernel::nothing_due() {
  current_ = nullptr;
  if (stop_asked_) return Ending::Stopped;
  while (!queue_.empty() && !live(queue_.top())) queue_.pop();
  if (queue_.empty()) return Ending::NoEvents;
  if (options.stop_time > now_) now_ = options.stop_time;
  return Ending::StopTime;
}

// The simulation cycle, with or without observers of the changes, and
// counting the process runs or not. current_ keeps the process that ran
// last until something outside a process could report: a resolution
// function, an observer, the end.
template <bool kObserved, bool kCounted>
Ending Kernel::simulate() {
  Resumed resumed(*this);
  for (;;) {
    DueEntries due;
    if (delta_due()) {
      // Activity left at the current time: a delta cycle follows, without
      // advancing time.
      if (!next_delta()) [[unlikely]]
        return delta_limit();
    } else {
      // Otherwise the current time advances to the earliest pending
      // transaction or time-out, up to the limit, and the signals due then
      // take their new values as their transactions leave the queue: the
      // update's first part.
      if (!advance_time<kObserved>(due)) [[unlikely]]
        return nothing_due();
      update_as_taken<kObserved>(due, resumed);
    }
    if (queued_or_due()) {
      // The update's second part: the queued signals take their new values.
      update_queued<kObserved>(resumed);
      // Then the time-outs due now; a time-out wins over an event.
      handle_timeouts(resumed);
    }
    // The resumed processes run one after another, each until it suspends.
    resumed.run<kCounted>();
  }
}

}  // namespace sim
