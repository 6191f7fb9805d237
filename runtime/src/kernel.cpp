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
Signal no_event;  // woken before any event: no process listens to it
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
  s->sole = s->drivers.size() == 1 ? d : nullptr;
  if (s->sole == d && !s->wide) d->flags &= static_cast<uint8_t>(~Driver::kShared);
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

// Computes the signal's new driving value from its drivers and commits it;
// a change is an event.
template <bool kObserved>
[[gnu::always_inline]] inline void Kernel::update(Signal *s, Signal *&woken) {
  s->queued = false;
  Driver *d = s->sole;
  if (!d || s->wide) [[unlikely]] {
    if (update_general(s)) event<kObserved>(s, woken);
    return;
  }
  update_lone_e8<kObserved>(s, *static_cast<const uint8_t *>(d->slot), woken);
}

// A one-byte signal whose lone driver holds raw.
template <bool kObserved>
[[gnu::always_inline]] inline void Kernel::update_lone_e8(Signal *s, uint8_t raw, Signal *&woken) {
  uint8_t v = s->single_driver[raw];
  s->driving_value.e8 = v;
  uint8_t *cur = static_cast<uint8_t *>(s->value);
  if (*cur == v) return;
  s->last_value.e8 = *cur;
  *cur = v;
  event<kObserved>(s, woken);
}

// Integer signals and signals with several drivers; true for an event.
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

// An event wakes the processes listening to the signal. The processes to
// run in the coming run phase: while no more than one event, on a signal
// without waiters, has woken any, woken is that signal (&no_event before
// any) and its static sensitivity is the list; otherwise woken is kFlushed
// and runnable_ holds them.
template <bool kObserved>
[[gnu::always_inline]] inline void Kernel::event(Signal *s, Signal *&woken) {
  s->event_cycle = cycle_;
  if (kObserved) note_change(s);
  if (woken == &no_event && !s->waited) [[likely]] {
    woken = s;
    return;
  }
  woken = wake_all(s, woken);
}

Signal *Kernel::wake_all(Signal *s, Signal *woken) {
  flush_woken(woken);
  for (Process *p : s->sensitive) schedule(p);
  for (Process *p : s->waiters) schedule(p);
  return kFlushed;
}

// Moves the woken signal's processes to runnable_.
Signal *Kernel::flush_woken(Signal *woken) {
  if (woken != kFlushed)
    for (Process *p : woken->sensitive) schedule(p);
  return kFlushed;
}

void Kernel::note_change(Signal *s) {
  if (s->step_changed == step()) return;
  s->step_changed = step();
  changed_.push_back(s);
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
// counting the process runs or not.
template <bool kObserved, bool kCounted>
Ending Kernel::simulate() {
  // current_ keeps the process that ran last until something outside a
  // process could report: a resolution function, an observer, the end.
  Signal *woken = &no_event;  // see event()
  for (;;) {
    // Next delta at the same time, or advance time to the earliest pending
    // transaction or deadline in force and take everything due then.
    if ((active_.size() | delta_pending_) != 0) {
      if (++delta_ > options.stop_delta) {
        current_ = nullptr;
        end_time_step();
        return Ending::DeltaLimit;
      }
      for (Driver *d : delta_drivers_)
        if (apply_due_transactions(d, now_)) mark_active(d->signal);
      delta_drivers_.clear();
      for (Process *p : delta_wakeups_)
        if (p->deadline == now_) take_deadline(p);
      delta_wakeups_.clear();
      delta_pending_ = false;
      ++cycle_;
      ++delta_cycles_;
    } else {
      // The time step ends; its observers may ask to stop here.
      if (kObserved) {
        current_ = nullptr;
        end_time_step();
      }
      // A signal with one driver is updated as soon as its transaction is
      // taken: no process runs before all are taken, so the order is free.
      // (The driver is ordinary, so its value is d->value; and no other
      // driver can have queued the signal.)
      auto take_transaction = [&](Driver *d) __attribute__((always_inline)) {  // d->next is due now
        __sim_value v = d->next.value;
        d->value = v;
        if (d->flags == 0) [[likely]] {
          d->next.time = -1;
          update_lone_e8<kObserved>(d->signal, v.e8, woken);
          return;
        }
        if (d->flags & Driver::kMore) take_later_transactions(d);
        else d->next.time = -1;
        if (d->flags & Driver::kShared) mark_active(d->signal);
        else update_lone_e8<kObserved>(d->signal, d->value.e8, woken);
      };
      auto begin_time_step = [&](Time now) __attribute__((always_inline)) {
        if (kObserved) step_open_ = true;
        now_ = now;
        delta_ = 0;
        ++cycle_;
      };
      // Time advances to the earliest live entry. A dead one, which a take
      // would skip (the deadline of a wait that has ended, a transaction
      // removed by a later assignment), is dropped without advancing it; when
      // all are dead, the cycle has nothing to update or run and the next
      // one looks further. Taking an entry changes no other, so the next is
      // popped before the first is taken, while the queue's state is at hand.
      Timed first;
      if (!queue_.pop_until(limit_, first)) [[unlikely]]
        return nothing_due();
      const Time now = first.time;  // kept apart from now_, which signal writes may alias
      uintptr_t item;
      bool more = queue_.pop_due(now, item);
      for (;;) {
        if (!(first.item & 1)) [[likely]] {
          auto *d = reinterpret_cast<Driver *>(first.item);
          if (d->next.time == now) [[likely]] {
            begin_time_step(now);
            take_transaction(d);
            break;
          }
        } else {
          auto *p = reinterpret_cast<Process *>(first.item & ~uintptr_t{1});
          if (p->deadline == now) {
            begin_time_step(now);
            take_deadline(p);
            break;
          }
        }
        if (!more) break;
        first.item = item;
        more = queue_.pop_due(now, item);
      }
      // The other entries due now, live or dead.
      if (more) [[unlikely]] {
        do {
          if (item & 1) {
            auto *p = reinterpret_cast<Process *>(item & ~uintptr_t{1});
            if (p->deadline == now) take_deadline(p);
          } else {
            auto *d = reinterpret_cast<Driver *>(item);
            if (d->next.time == now) take_transaction(d);
          }
        } while (queue_.pop_due(now, item));
      }
    }

    if ((active_.size() | due_.size()) != 0) {
      current_ = nullptr;
      // Update the active signals; events wake their processes.
      for (Signal *s : active_) update<kObserved>(s, woken);
      active_.clear();

      // Then the deadlines: a deadline wins over an event of the same cycle.
      if (!due_.empty()) {
        woken = flush_woken(woken);
        for (Process *p : due_) {
          if (p->deadline_only) wait_close(p);
          else p->timed_out = true;
          schedule(p);
        }
        due_.clear();
      }
    }

    // Run the resumed processes, each until it suspends. They only queue
    // signals, never processes, so the list is stable here. An ended
    // process is never queued; an ended sensitized one does nothing.
    if (woken == kFlushed) {
      for (Process *p : runnable_) {
        p->scheduled = false;
        run_process<kCounted>(p);
      }
      runnable_.clear();
    } else {
      for (Process *p : woken->sensitive) run_process<kCounted>(p);
    }
    woken = &no_event;
  }
}

}  // namespace sim
