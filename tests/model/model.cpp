/*
 * Executes a design by plain scans over all signals, drivers and processes, and records the trace
 * that the kernel's run is compared with. After elaboration, run resumes each process once and
 * then loops: work due at the current time means another delta cycle, otherwise time moves to the
 * next transaction or deadline. A cycle updates signals first, then time-outs, then resumes
 * processes through run_process. The Backend calls they make change pending waveforms, slots,
 * flags and waits, not signal values, so their effects appear in a later cycle. Fatal errors are
 * exceptions caught in run.
 */
#include "model.hpp"

#include <algorithm>
#include <optional>
#include <set>

namespace model {

namespace {

// The order is that of the standard's type. The numbers index the tables below and kLogicChar, and
// equal the bytes held in signals.
enum : uint8_t { U, X, F0, F1, Z, W, L, H, D };

// IEEE 1164's resolution table.
constexpr uint8_t kResolution[9][9] = {
    //  U  X  0   1   Z  W  L  H  -
    {U, U, U, U, U, U, U, U, U},       // U
    {U, X, X, X, X, X, X, X, X},       // X
    {U, X, F0, X, F0, F0, F0, F0, X},  // 0
    {U, X, X, F1, F1, F1, F1, F1, X},  // 1
    {U, X, F0, F1, Z, W, L, H, X},     // Z
    {U, X, F0, F1, W, W, W, W, X},     // W
    {U, X, F0, F1, L, W, L, W, X},     // L
    {U, X, F0, F1, H, W, W, H, X},     // H
    {U, X, X, X, X, X, X, X, X},       // -
};
//                           U  X  0   1   Z  W  L   H   -
constexpr uint8_t kNot[9] = {U, X, F1, F0, X, X, F1, F0, X};
// Weak 'L' and 'H' count as '0' and '1' and the rest become 'X', so a change from 'Z' to '1' is
// not a rising edge.
constexpr uint8_t kToX01[9] = {X, X, F0, F1, X, X, F0, F1, X};

// The function "resolved" of IEEE 1164: one driver is its own value, more
// are folded through the table from 'Z'.
uint8_t resolved(const std::vector<uint8_t> &v) {
  // The shortcut matters for '-': alone it stays '-', but folded with 'Z' it would become 'X'.
  // With '0' and 'H' the fold goes from 'Z' to '0' and stays '0'.
  if (v.size() == 1) return v[0];
  uint8_t r = Z;
  for (uint8_t x : v) r = kResolution[r][x];
  return r;
}

// The time is absolute, not a delay.
struct Transaction {
  Time time;
  int32_t value;
};

// A driver belongs to one process and one signal; a signal refers to its drivers by their index in
// drivers_.
struct Driver {
  int signal = 0, owner = 0;
  bool direct = false;
  int32_t value = 0;                     // the driver's value (a direct driver's slot)
  std::vector<Transaction> waveform;     // pending transactions, in time order
};

struct Signal {
  Kind kind = Kind::Logic;
  // driving is refreshed whenever the signal is active, while value and last change just on an
  // event; last is then the value before it.
  int32_t value = 0, driving = 0, last = 0;
  bool has_active = false;
  bool direct_active = false;  // a direct assignment asks for an update next delta
  bool event = false;          // in the current cycle
  std::vector<int> drivers;
};

// A sensitized process resumes on its fixed list from the design instead of on.
struct Process {
  bool ended = false;
  // The wait in force: its signals and time-out.
  std::vector<int> on;
  bool has_deadline = false;
  Time deadline = 0;
  bool wait_for = false;  // "wait for": ends by itself at its deadline
  bool timed_out = false;
  ProcState st;
};

// Thrown inside Backend calls, it unwinds through run_process and so stops the process at the
// failing statement.
struct Fatal {
  std::string what;
};

const char *const kSeverity[] = {"note", "warning", "error", "failure"};

class Model : public Backend {
 public:
  Model(const Design &d, const RunOrder &order) : d_(d), order_(order) {}

  ModelResult run() {
    elaborate();
    try {
      out("init v:" + values());
      // Initialization: all processes run once in registration order, before any signal is
      // updated.
      for (size_t p = 0; p < procs_.size(); ++p) resume(static_cast<int>(p));
      for (;;) {
        if (activity_now()) {
          // With a stop_delta of 2, deltas 1 and 2 run and the third attempt ends the run, so the
          // end line shows d=3. A new time starts at delta 0.
          if (++delta_ > d_.stop_delta) {
            end_step();
            out("info stop-delta @" + time_image(now_));
            return end("delta-limit");
          }
        } else {
          std::optional<Time> next = next_time();
          if (!next) {
            end_step();
            return end("no-events");
          }
          // Work due exactly at the stop time still runs. With a stop time of 10 and the next work
          // at 12, time ends at 10.
          if (*next > d_.stop_time) {
            end_step();
            now_ = std::max(now_, d_.stop_time);
            out("info stop-time @" + time_image(d_.stop_time));
            return end("stop-time");
          }
          // The step is closed before now_ moves, so its line carries the time at which the
          // changes happened.
          end_step();
          now_ = *next;
          delta_ = 0;
        }
        cycle();
      }
    } catch (const Fatal &f) {
      // No step line is written here: the time step was cut short. cur_ still names the process
      // that was running.
      out("fatal " + f.what);
      out("in P" + std::to_string(cur_));
      out("at @" + time_image(now_) + " d=" + std::to_string(delta_));
      out("simulation failed");
      out("status 1");
    }
    return result_;
  }

  // ---- What design code asks --------------------------------------------------
  int32_t value(int s) override { return sig(s).value; }
  int32_t driving(int s) override { return sig(s).driving; }
  bool has_active(int s) override { return sig(s).has_active; }
  // The driver's value changes at once, but the signal takes it in a cycle where it is active,
  // through direct_assign or through another driver's transaction.
  void write_slot(int s, int32_t v) override { own_driver(s, true).value = v; }
  void direct_assign(int s) override { sig(s).direct_active = true; }

  // Inertial assignment: transactions at or after the new one go; within
  // the rejection window before it, only the run of transactions of the
  // new value right before it stays.
  void inertial(int s, Time reject, uint8_t v, Time after) override {
    Driver &dr = own_driver(s, false);
    // later() throws on a negative delay, so the clamp below has a valid range.
    Time t = later(after);
    reject = std::clamp<Time>(reject, 0, after);
    std::vector<Transaction> &w = dr.waveform;
    while (!w.empty() && w.back().time >= t) w.pop_back();
    size_t keep = w.size();
    while (keep > 0 && w[keep - 1].time >= t - reject && w[keep - 1].value == v) --keep;
    size_t first = keep;
    while (first > 0 && w[first - 1].time >= t - reject) --first;
    // For example at time 0, with value 1 after 10, reject 4 and pending 0 at 5, 0 at 7, 1 at 8
    // and 1 at 9: the window starts at 6, the two 1s stay, the 0 at 7 goes and the 0 at 5 is too
    // early to be touched.
    w.erase(w.begin() + static_cast<long>(first), w.begin() + static_cast<long>(keep));
    w.push_back({t, v});
  }

  void wait_for(Time t) override {
    close();
    timeout(t);
    // For the largest time no deadline was set, so this stays false and the process waits without
    // end.
    proc().wait_for = proc().has_deadline;
  }
  void set_timeout(Time t) override { timeout(t); }
  void wait_on(int s) override { proc().on.push_back(s); }
  // Nothing to do: the wait is already recorded in the process, and control comes back when
  // run_process returns.
  void suspend() override {}
  bool timed_out() override { return proc().timed_out; }
  void close() override { close(proc()); }
  void exit() override {
    close();
    // The flag is not cleared again; the scans for deadlines and for resumed processes skip an
    // ended process.
    proc().ended = true;
  }

  void report(const Stmt &s) override {
    std::string msg = message_of(s, s.image_of >= 0 ? value(s.image_of) : 0);
    // Has to equal what normalise makes of the kernel's line. The message is recorded before the
    // throw, so it precedes the fatal lines; an assert level of 4 is above all severities.
    out("report " + std::string(kSourceFile) + ":" + std::to_string(s.id) + ":3:@" + time_image(now_) +
        ":(assertion " + kSeverity[s.severity] + "): " + msg);
    if (s.severity >= d_.assert_level) throw Fatal{"assertion"};
  }

  // An event in this cycle, from '0' or 'L' to '1' or 'H' (or back).
  bool rising(int s) override {
    Signal &x = sig(s);
    return x.event && kToX01[x.value] == F1 && kToX01[x.last] == F0;
  }
  bool falling(int s) override {
    Signal &x = sig(s);
    return x.event && kToX01[x.value] == F0 && kToX01[x.last] == F1;
  }
  uint8_t logic_not(uint8_t v) override { return kNot[v]; }

 private:
  Signal &sig(int s) { return sigs_[static_cast<size_t>(s)]; }
  Process &proc() { return procs_[static_cast<size_t>(cur_)]; }

  // Looks for the running process's driver of the requested sort. The reference stays valid
  // because drivers_ does not grow after elaboration.
  Driver &own_driver(int s, bool direct) {
    for (int i : sig(s).drivers) {
      Driver &dr = drivers_[static_cast<size_t>(i)];
      if (dr.owner == cur_ && dr.direct == direct) return dr;
    }
    throw Fatal{"no driver"};
  }

  Time later(Time delay) const {
    if (delay < 0) throw Fatal{"negative delay"};
    // Comparing with the time left avoids an addition that could overflow: at kMax - 5, a delay of
    // 5 passes and 6 is fatal.
    if (delay > kMax - now_) throw Fatal{"overflow"};
    return now_ + delay;
  }

  // A time-out of the largest time is none.
  void timeout(Time t) {
    if (t < 0) throw Fatal{"negative delay"};
    // This must come before later(), which would report an overflow for kMax at any time after 0.
    if (t == kMax) return;
    proc().deadline = later(t);
    proc().has_deadline = true;
  }

  static void close(Process &p) {
    p.on.clear();
    p.has_deadline = p.wait_for = p.timed_out = false;
  }

  void elaborate() {
    bool marked = false;  // the activity mark of the design information announced last
    for (const SignalDef &sd : d_.signals) {
      Signal s;
      s.kind = sd.kind;
      s.value = s.driving = s.last = sd.init;
      if (sd.name_rti >= 0) marked = sd.name_rti != 0;
      // Activity 2 marks all signals, 1 those with a marked announcement or port, and 0 none.
      s.has_active = d_.activity == 2 || (d_.activity == 1 && (marked || sd.port_active));
      // The current value keeps sd.init, so value and driving can differ until the signal is first
      // active.
      if (sd.init_e8 >= 0) s.driving = s.last = sd.init_e8;
      sigs_.push_back(s);
    }
    procs_.resize(d_.processes.size());
    for (size_t p = 0; p < d_.processes.size(); ++p) {
      for (const DriverDef &dd : d_.processes[p].drivers) {
        Driver dr;
        dr.signal = dd.signal;
        dr.owner = static_cast<int>(p);
        dr.direct = dd.direct;
        // A plain driver starts from the signal's value, so it contributes that to resolution
        // until its first transaction matures.
        dr.value = dd.direct ? dd.slot_init : sig(dd.signal).value;
        // The index is taken before the driver is appended, when the size is still the position it
        // will get.
        sig(dd.signal).drivers.push_back(static_cast<int>(drivers_.size()));
        drivers_.push_back(dr);
      }
    }
  }

  // A transaction or a time-out due now: another delta cycle.
  bool activity_now() const {
    for (const Signal &s : sigs_)
      if (s.direct_active) return true;
    // Waveforms are in time order, so looking at the first transaction is enough.
    for (const Driver &dr : drivers_)
      if (!dr.waveform.empty() && dr.waveform.front().time == now_) return true;
    for (const Process &p : procs_)
      if (!p.ended && p.has_deadline && p.deadline == now_) return true;
    return false;
  }

  // Called when nothing is due at now_, so the result lies in the future; empty means nothing is
  // left to wait for.
  std::optional<Time> next_time() const {
    std::optional<Time> t;
    auto consider = [&t](Time x) { t = t ? std::min(*t, x) : x; };
    for (const Driver &dr : drivers_)
      if (!dr.waveform.empty()) consider(dr.waveform.front().time);
    for (const Process &p : procs_)
      if (!p.ended && p.has_deadline) consider(p.deadline);
    return t;
  }

  // All signals are updated before any process is examined, so the processes of one cycle see the
  // same values and events whatever order they run in.
  void cycle() {
    // The signals due now take their values from all their drivers.
    for (size_t i = 0; i < sigs_.size(); ++i) {
      Signal &s = sigs_[i];
      s.event = false;
      bool active = s.direct_active;
      // Cleared before the processes run, so a direct assignment made later in this cycle asks for
      // the next one.
      s.direct_active = false;
      std::vector<uint8_t> values;
      for (int di : s.drivers) {
        Driver &dr = drivers_[static_cast<size_t>(di)];
        if (!dr.waveform.empty() && dr.waveform.front().time == now_) {
          dr.value = dr.waveform.front().value;
          // One removal per cycle is enough: inertial() drops transactions at or after the new
          // one, so times in a waveform strictly increase.
          dr.waveform.erase(dr.waveform.begin());
          active = true;
        }
        // Drivers without a transaction count too, with the value they already hold.
        values.push_back(static_cast<uint8_t>(dr.value));
      }
      if (!active) continue;
      // Unresolved kinds read the driver itself, because values holds bytes and would cut an
      // integer short.
      int32_t v = s.kind == Kind::Logic ? resolved(values) : drivers_[static_cast<size_t>(s.drivers[0])].value;
      s.driving = v;
      if (v != s.value) {
        s.last = s.value;
        s.value = v;
        s.event = true;
        changed_.insert(static_cast<int>(i));
      }
    }
    // Then the time-outs due now.
    std::vector<bool> due(procs_.size());
    for (size_t p = 0; p < procs_.size(); ++p) {
      Process &x = procs_[p];
      if (x.ended || !x.has_deadline || x.deadline != now_) continue;
      // due remembers the expiry separately, since closing a "wait for" erases its deadline. An
      // until wait keeps its deadline until the process closes it.
      due[p] = true;
      if (x.wait_for) close(x);
      else x.timed_out = true;
    }
    // The processes resumed, in registration order.
    std::vector<int> resumed;
    for (size_t p = 0; p < procs_.size(); ++p) {
      const Process &x = procs_[p];
      if (x.ended) continue;
      bool on_event = false;
      const std::vector<int> &listens = d_.processes[p].sensitized ? d_.processes[p].sens : x.on;
      for (int s : listens) on_event = on_event || sig(s).event;
      if (on_event || due[p]) resumed.push_back(static_cast<int>(p));
    }
    // Signals may have changed, but without a resumed process the cycle leaves no header in the
    // trace.
    if (resumed.empty()) return;
    std::vector<int> ran = resumed;
    if (const std::vector<int> *k = order_(now_, delta_)) {
      // The kernel's order, or the start of it when its run stopped there.
      std::set<int> seen(k->begin(), k->end());
      // The first test rules out duplicates. If 0, 2 and 5 are resumed and the kernel ran 5 and 0,
      // the order becomes 5, 0, 2; a list naming any other process is refused and registration
      // order stays.
      bool subset = seen.size() == k->size() && k->size() <= resumed.size() &&
                    std::all_of(k->begin(), k->end(), [&](int p) {
                      return std::find(resumed.begin(), resumed.end(), p) != resumed.end();
                    });
      if (subset) {
        ran = *k;
        for (int p : resumed)
          if (!seen.count(p)) ran.push_back(p);
      } else {
        result_.order_taken = false;
      }
    }
    if (ran != resumed) ++result_.reordered;
    std::string ev;
    for (size_t i = 0; i < sigs_.size(); ++i)
      if (sigs_[i].event) ev += " " + std::to_string(i);
    // The values are recorded before any process runs. Time is a plain count here, unlike in
    // reports, which use time_image.
    out("@" + std::to_string(now_) + " d=" + std::to_string(delta_) + " v:" + values() + " ev:" + ev);
    for (int p : ran) resume(p);
  }

  void resume(int p) {
    // proc(), own_driver() and the fatal message all depend on cur_.
    cur_ = p;
    out("run P" + std::to_string(p));
    run_process(d_, p, procs_[static_cast<size_t>(p)].st, *this);
  }

  void end_step() {
    if (!d_.observed) return;
    std::string ch;
    // A signal that changes and changes back within the step is still listed, and listed once.
    for (int s : changed_) ch += " " + std::to_string(s);
    out("step @" + std::to_string(now_) + " ch:" + ch);
    changed_.clear();
  }

  ModelResult end(const char *how) {
    out(std::string("end ") + how + " @" + std::to_string(now_) + " d=" + std::to_string(delta_) + " v:" + values());
    out("status 0");
    return result_;
  }

  std::string values() const {
    std::string v;
    for (size_t i = 0; i < sigs_.size(); ++i) {
      int32_t x = sigs_[i].value;
      v += " s" + std::to_string(i) + "=";
      v += sigs_[i].kind != Kind::Int && x >= 0 && x < 9 ? std::string(1, kLogicChar[x]) : std::to_string(x);
    }
    return v;
  }

  void out(std::string line) { result_.trace.push_back(std::move(line)); }

  const Design &d_;
  const RunOrder &order_;
  std::vector<Signal> sigs_;
  std::vector<Driver> drivers_;
  std::vector<Process> procs_;
  std::set<int> changed_;  // in the current time step
  Time now_ = 0;
  uint32_t delta_ = 0;
  int cur_ = 0;
  ModelResult result_;
};

}  // namespace

ModelResult simulate(const Design &d, const RunOrder &order) { return Model(d, order).run(); }

std::string time_image(Time t) {
  if (t == 0) return "0ms";
  static const std::pair<Time, const char *> units[] = {
      {1000000000000, "ms"}, {1000000000, "us"}, {1000000, "ns"}, {1000, "ps"}, {1, "fs"}};
  // Takes the largest unit that divides the time exactly: 2000000 gives "2ns", 1500000 gives
  // "1500ps". The last unit divides everything, so the loop finds a match.
  for (auto [fs, name] : units)
    if (t % fs == 0) return std::to_string(t / fs) + name;
  return "?";
}

}  // namespace model
