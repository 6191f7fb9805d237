/*
 * Holds the three things done with a design: running its processes, generating it at random and
 * printing it. The generator draws each choice from a Source, so the same numbers give the same
 * design. run_process then interprets a process against a Backend, which does the signal and wait
 * operations, while ProcState keeps the position between resumptions. The dump writes the design
 * as VHDL-like text for a failure report.
 */
#include "design.hpp"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace model {

// ---- The design code of a process ------------------------------------------

namespace {

bool eval(const Cond &c, Backend &b) {
  bool r = false;
  switch (c.op) {
    case CondOp::True: r = true; break;
    case CondOp::False: r = false; break;
    case CondOp::Rising: r = b.rising(c.sig); break;
    case CondOp::Falling: r = b.falling(c.sig); break;
    case CondOp::Equal: r = b.value(c.sig) == c.k; break;
    case CondOp::Greater: r = b.value(c.sig) > c.k; break;
  }
  return c.negate ? !r : r;
}

int32_t eval(const Expr &e, Backend &b) {
  switch (e.op) {
    case ExprOp::Const: return e.k;
    case ExprOp::Copy: return b.value(e.sig);
    case ExprOp::Not: return b.logic_not(static_cast<uint8_t>(b.value(e.sig)));
    case ExprOp::Add:
      // The addition is done unsigned so that it wraps: the largest int32_t plus 1 gives the
      // smallest, where a signed addition would be undefined.
      return static_cast<int32_t>(static_cast<uint32_t>(b.value(e.sig)) + static_cast<uint32_t>(e.k));
  }
  return 0;
}

// False once the process has ended.
bool exec(const std::vector<Stmt> &stmts, Backend &b) {
  for (const Stmt &s : stmts) {
    switch (s.op) {
      case StmtOp::Direct: {
        int32_t v = eval(s.e, b);
        b.write_slot(s.sig, v);
        // The slot is written in either case. The assignment call is left out only when nothing is
        // active for the signal and its driving value already equals v; the test has to match on
        // each backend, as it decides whether the signal takes part in the next update.
        if (b.has_active(s.sig) || b.driving(s.sig) != v) b.direct_assign(s.sig);
        break;
      }
      case StmtOp::Inertial: b.inertial(s.sig, s.reject, static_cast<uint8_t>(eval(s.e, b)), s.after); break;
      case StmtOp::Report: b.report(s); break;
      case StmtOp::If:
        // An End inside the body must stop the enclosing lists as well, so its false is passed up
        // through each level.
        if (eval(s.c, b) && !exec(s.body, b)) return false;
        break;
      case StmtOp::End: b.exit(); return false;
    }
  }
  return true;
}

}  // namespace

// One call is one resumption. A sensitized process runs its whole body; any other finishes the
// wait it is in, runs the statements of the next step and enters that step's wait. step is
// advanced before use, so between calls it names the step whose wait is pending. budget bounds the
// runs, so that a process that keeps waking itself still ends.
void run_process(const Design &d, int p, ProcState &st, Backend &b) {
  const ProcessDef &pd = d.processes[static_cast<size_t>(p)];
  if (pd.sensitized) {
    ++st.runs;
    // exec returns false when an End has already called exit, and the && then keeps exit from
    // being called a second time.
    if (exec(pd.body, b) && st.runs >= pd.budget) b.exit();
    return;
  }
  if (st.until) {
    const Wait &w = pd.steps[static_cast<size_t>(st.step)].wait;
    // A timeout ends the wait whatever the condition says. Otherwise a false condition returns
    // before close, leaving the wait as it is, and the wake-up does not count against budget.
    if (!b.timed_out() && !eval(w.cond, b)) return;  // waits on
    b.close();
    st.until = false;
  }
  // Tested only once the wait is over: with a budget of 1 the process runs one step, waits, and
  // exits at the resumption that ends this wait.
  if (st.runs >= pd.budget) return b.exit();
  ++st.runs;
  st.step = (st.step + 1) % static_cast<int>(pd.steps.size());
  const Step &s = pd.steps[static_cast<size_t>(st.step)];
  if (!exec(s.stmts, b)) return;
  switch (s.wait.op) {
    case WaitOp::For: b.wait_for(s.wait.t); break;
    case WaitOp::Until:
      // The wait is built up before suspend. until is set last, so the next call tests the
      // condition of this same step before going on.
      if (s.wait.timed) b.set_timeout(s.wait.t);
      for (int sig : s.wait.sigs) b.wait_on(sig);
      b.suspend();
      st.until = true;
      break;
    case WaitOp::Forever: b.exit(); break;
  }
}

std::string message_of(const Stmt &s, int32_t image) {
  std::string m = "m" + std::to_string(s.id);
  if (s.image_of >= 0) m += " v=" + std::to_string(image);
  return m;
}

// ---- Random numbers ----------------------------------------------------------

uint64_t SeededSource::next() {  // splitmix64
  // Only the state s_ carries over between calls, moving by a fixed step; the mixing works on the
  // copy z. A seed therefore always repeats its sequence.
  uint64_t z = (s_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

uint64_t ByteSource::next() {
  uint64_t v = 0;
  // Each number takes two bytes, high byte first: 0x12, 0x34 give 0x1234. Past the end of the data
  // zeros are read, so short or empty input still yields a complete design.
  for (int i = 0; i < 2; ++i) v = v << 8 | (pos_ < size_ ? data_[pos_++] : 0);
  return v;
}

// ---- The generator --------------------------------------------------------------

namespace {

// Builds one design in dependency order: signals first, then the processes, then the drivers, and
// only then the bodies, whose assignments pick from the drivers their process owns. Adding,
// removing or moving a draw changes the design that an existing seed or byte input stands for.
class Generator {
 public:
  explicit Generator(Source &r) : r_(r) {}

  Design design() {
    uint32_t most = r_.chance(20) ? 6 : 4;  // now and then a larger design
    size_t ns = 1 + r_.below(most), np = 1 + r_.below(most);
    for (size_t i = 0; i < ns; ++i) d_.signals.push_back(signal());
    d_.processes.resize(np);
    for (ProcessDef &p : d_.processes) p.sensitized = r_.chance(40);
    for (size_t i = 0; i < ns; ++i) add_drivers(static_cast<int>(i));
    for (ProcessDef &p : d_.processes) fill(p);
    d_.stop_time = r_.chance(30) ? kMax : r_.chance(10) ? 0 : r_.below(40);
    d_.stop_delta = r_.chance(15) ? 5000 : 1 + r_.below(6);
    d_.assert_level = r_.chance(40) ? 3 : r_.chance(50) ? 4 : static_cast<int>(r_.below(4));
    d_.activity = static_cast<int>(r_.below(3));
    d_.observed = r_.chance(50);
    // Must come after fill, which sets every budget to a value from 1 to 8. There is always a
    // process 0, as np is at least 1.
    if (d_.stop_delta == 5000 && r_.chance(5)) d_.processes[0].budget = 5003;  // past the default limit
    return d_;
  }

 private:
  bool byte(int s) const { return d_.signals[static_cast<size_t>(s)].kind != Kind::Int; }

  // Six times in ten this is position 2 or 3, '0' or '1', so that edges and true conditions are
  // common; otherwise any of the nine values.
  uint8_t logic_value() { return static_cast<uint8_t>(r_.chance(60) ? 2 + r_.below(2) : r_.below(9)); }

  SignalDef signal() {
    SignalDef s;
    uint32_t k = r_.below(10);
    s.kind = k < 6 ? Kind::Logic : k < 8 ? Kind::Enum : Kind::Int;
    s.init = s.kind == Kind::Int ? static_cast<int32_t>(r_.below(5)) - 1 : logic_value();
    if (r_.chance(30)) s.name_rti = static_cast<int>(r_.below(2));
    s.port_active = r_.chance(10);
    if (s.kind != Kind::Int && r_.chance(15)) s.init_e8 = logic_value();
    return s;
  }

  void add_drivers(int s) {
    const SignalDef &sd = d_.signals[static_cast<size_t>(s)];
    // A resolved signal gets up to three drivers, sometimes none; the unresolved kinds get at most
    // one, since nothing could combine several.
    size_t n = sd.kind == Kind::Logic ? (r_.chance(10) ? 0 : 1 + r_.below(3)) : r_.below(2);
    std::vector<size_t> owners(d_.processes.size());
    std::iota(owners.begin(), owners.end(), 0);
    // Shuffles the process numbers and takes the first n, so no process gets two drivers for one
    // signal. With two processes and n = 3, the signal ends up with two drivers.
    for (size_t i = owners.size(); i > 1; --i) std::swap(owners[i - 1], owners[r_.below(static_cast<uint32_t>(i))]);
    for (size_t i = 0; i < n && i < owners.size(); ++i) {
      DriverDef dd;
      dd.signal = s;
      dd.direct = sd.kind == Kind::Int || r_.chance(50);
      dd.slot_init = r_.chance(70) || sd.kind == Kind::Int ? sd.init : logic_value();
      d_.processes[owners[i]].drivers.push_back(dd);
    }
  }

  int any_signal() { return static_cast<int>(r_.below(static_cast<uint32_t>(d_.signals.size()))); }

  // A signal of the wanted width, or -1.
  int signal_of(bool want_byte) {
    std::vector<int> v;
    for (size_t i = 0; i < d_.signals.size(); ++i)
      if (byte(static_cast<int>(i)) == want_byte) v.push_back(static_cast<int>(i));
    return v.empty() ? -1 : v[r_.below(static_cast<uint32_t>(v.size()))];
  }

  // Mostly short delays, so that transactions of different processes meet and cancel one another,
  // with a few at the upper end of the time range and one in a hundred negative.
  Time delay() {
    uint32_t k = r_.below(100);
    if (k < 1) return -1 - static_cast<Time>(r_.below(3));  // a fatal error
    if (k < 30) return 0;
    if (k < 90) return 1 + r_.below(6);
    if (k < 94) return 20 + r_.below(20);
    if (k < 97) return kMax - r_.below(8);
    return kMax;
  }

  Time wait_time() {
    uint32_t k = r_.below(100);
    if (k < 1) return -1;  // a fatal error
    if (k < 20) return 0;
    if (k < 80) return 1 + r_.below(6);
    if (k < 85) return 20 + r_.below(20);
    if (k < 93) return kMax;
    return kMax - r_.below(8);
  }

  Expr expr(bool want_byte) {
    Expr e;
    int s = signal_of(want_byte);
    // With no signal of the wanted width only a constant is possible, and s = -1 must not reach
    // e.sig.
    uint32_t k = s < 0 ? 0 : r_.below(3);
    if (k == 0) {
      e.op = ExprOp::Const;
      e.k = want_byte ? logic_value() : static_cast<int32_t>(r_.below(4));
    } else {
      e.sig = s;
      e.op = k == 1 ? ExprOp::Copy : want_byte ? ExprOp::Not : ExprOp::Add;
      e.k = r_.chance(50) ? 1 : -1;
    }
    return e;
  }

  Cond cond() {
    Cond c;
    c.negate = r_.chance(15);
    uint32_t k = r_.below(100);
    int s = any_signal();
    c.sig = s;
    // The edge branches also require a one-byte signal. A draw of 50 is a falling edge on a logic
    // signal, but on an integer it falls through to the comparison at the end.
    if (k < 10) c.op = CondOp::True;
    else if (k < 15) c.op = CondOp::False;
    else if (k < 65 && byte(s)) c.op = k < 45 ? CondOp::Rising : CondOp::Falling;
    else if (byte(s)) {
      c.op = CondOp::Equal;
      c.k = logic_value();
    } else {
      c.op = r_.chance(50) ? CondOp::Equal : CondOp::Greater;
      c.k = static_cast<int32_t>(r_.below(4)) - 1;
    }
    return c;
  }

  // Draws up to three statements. A process without drivers gets a report where an assignment was
  // drawn. An if is made only below depth 2, which bounds the recursion; at depth 2 the same draw
  // gives an End.
  std::vector<Stmt> stmts(const ProcessDef &p, int depth) {
    std::vector<Stmt> v;
    size_t n = r_.below(4);
    for (size_t i = 0; i < n; ++i) {
      Stmt s;
      uint32_t k = r_.below(100);
      if (k < 55 && !p.drivers.empty()) {
        const DriverDef &dd = p.drivers[r_.below(static_cast<uint32_t>(p.drivers.size()))];
        s.sig = dd.signal;
        s.e = expr(byte(dd.signal));
        if (dd.direct) {
          s.op = StmtOp::Direct;
        } else {
          s.op = StmtOp::Inertial;
          s.after = delay();
          uint32_t j = r_.below(4);
          // Keeps reject within 0 and after, or equal to a negative after. For after = 5 the last
          // case draws from 0 to 5. Delays above 100 take 0 instead, so that a value near kMax is
          // never cut down to 32 bits.
          s.reject = j < 2 || s.after < 0 ? s.after
                     : j == 2 || s.after > 100 ? 0
                                               : r_.below(static_cast<uint32_t>(s.after) + 1);
        }
      } else if (k < 80) {
        s.op = StmtOp::Report;
        s.severity = static_cast<int>(r_.below(4));
        s.id = ++reports_;
        // signal_of gives -1 when the design has no integer signal, which is also the mark for a
        // report without an image.
        if (r_.chance(30)) s.image_of = signal_of(false);
      } else if (k < 97 && depth < 2) {
        s.op = StmtOp::If;
        s.c = cond();
        s.body = stmts(p, depth + 1);
      } else {
        s.op = StmtOp::End;
      }
      v.push_back(s);
    }
    return v;
  }

  Wait wait() {
    Wait w;
    uint32_t k = r_.below(100);
    if (k < 35) {
      w.op = WaitOp::For;
      w.t = wait_time();
    } else if (k < 93) {
      w.op = WaitOp::Until;
      w.cond = cond();
      size_t n = r_.below(3);
      for (size_t i = 0; i < n; ++i) w.sigs.push_back(any_signal());
      // Usually the condition's own signal is waited on too. When it is left out, a change of that
      // signal does not wake the process, a case worth having in some designs.
      if (r_.chance(60) && w.cond.op != CondOp::True && w.cond.op != CondOp::False) w.sigs.push_back(w.cond.sig);
      w.timed = r_.chance(50);
      if (w.timed) w.t = wait_time();
    } else {
      w.op = WaitOp::Forever;
    }
    return w;
  }

  void fill(ProcessDef &p) {
    p.budget = 1 + static_cast<int>(r_.below(8));
    if (p.sensitized) {
      size_t n = 1 + r_.below(3);
      for (size_t i = 0; i < n; ++i) p.sens.push_back(any_signal());
      p.body = stmts(p, 0);
    } else {
      size_t n = 1 + r_.below(3);
      // Braces evaluate their elements from left to right, so the statements are drawn before the
      // wait. Parentheses would leave that order to the compiler.
      for (size_t i = 0; i < n; ++i) p.steps.push_back(Step{stmts(p, 0), wait()});
    }
  }

  Source &r_;
  Design d_;
  int reports_ = 0;
};

}  // namespace

Design generate(Source &r) { return Generator(r).design(); }

// ---- The dump ------------------------------------------------------------------------

namespace {

std::string time_text(Time t) {
  if (t == kMax) return "max";
  if (t < 0) return std::to_string(t) + "fs";
  if (t > kMax - 100) return "max-" + std::to_string(kMax - t);
  return std::to_string(t) + "fs";
}

std::string sig_name(int s) { return "s" + std::to_string(s); }

std::string value_text(const Design &d, int s, int32_t v) {
  if (d.signals[static_cast<size_t>(s)].kind == Kind::Int) return std::to_string(v);
  // The range test keeps a value outside the nine logic values from indexing past the table; it is
  // printed as a number.
  if (v >= 0 && v < 9) return std::string("'") + kLogicChar[v] + "'";
  return std::to_string(v);
}

// target is the assigned signal and matters only to a constant, whose text depends on the signal's
// kind: 3 reads '1' for a logic signal and 3 for an integer.
std::string expr_text(const Design &d, int target, const Expr &e) {
  switch (e.op) {
    case ExprOp::Const: return value_text(d, target, e.k);
    case ExprOp::Copy: return sig_name(e.sig);
    case ExprOp::Not: return "not " + sig_name(e.sig);
    case ExprOp::Add: return sig_name(e.sig) + (e.k < 0 ? " - " : " + ") + std::to_string(e.k < 0 ? -e.k : e.k);
  }
  return "?";
}

std::string cond_text(const Design &d, const Cond &c) {
  std::string t;
  switch (c.op) {
    case CondOp::True: t = "true"; break;
    case CondOp::False: t = "false"; break;
    case CondOp::Rising: t = "rising_edge(" + sig_name(c.sig) + ")"; break;
    case CondOp::Falling: t = "falling_edge(" + sig_name(c.sig) + ")"; break;
    case CondOp::Equal: t = sig_name(c.sig) + " = " + value_text(d, c.sig, c.k); break;
    case CondOp::Greater: t = sig_name(c.sig) + " > " + std::to_string(c.k); break;
  }
  return c.negate ? "not (" + t + ")" : t;
}

// Indexed by report severities 0 to 3 and by the assert level, which may also be 4, "none".
const char *const kSeverity[] = {"note", "warning", "error", "failure", "none"};

void stmts_text(const Design &d, const std::vector<Stmt> &v, const std::string &indent, std::string &out) {
  for (const Stmt &s : v) {
    out += indent;
    switch (s.op) {
      case StmtOp::Direct: out += sig_name(s.sig) + " <= " + expr_text(d, s.sig, s.e) + ";  -- direct driver"; break;
      case StmtOp::Inertial:
        out += sig_name(s.sig) + " <= reject " + time_text(s.reject) + " inertial " + expr_text(d, s.sig, s.e) +
               " after " + time_text(s.after) + ";";
        break;
      case StmtOp::Report:
        out += "report \"m" + std::to_string(s.id) + (s.image_of >= 0 ? " v=\" & image(" + sig_name(s.image_of) + ")" : "\"") +
               " severity " + kSeverity[s.severity] + ";  -- line " + std::to_string(s.id);
        break;
      case StmtOp::If:
        out += "if " + cond_text(d, s.c) + " then\n";
        stmts_text(d, s.body, indent + "  ", out);
        out += indent + "end if;";
        break;
      case StmtOp::End: out += "end the process;"; break;
    }
    out += "\n";
  }
}

}  // namespace

std::string dump(const Design &d) {
  static const char *const kinds[] = {"std_logic", "enum (one byte, unresolved)", "integer"};
  std::string out;
  for (size_t i = 0; i < d.signals.size(); ++i) {
    const SignalDef &s = d.signals[i];
    out += "signal " + sig_name(static_cast<int>(i)) + " : " + kinds[static_cast<int>(s.kind)] +
           " := " + value_text(d, static_cast<int>(i), s.init) + ";";
    if (s.name_rti >= 0) out += "  -- design information announced, activity mark " + std::to_string(s.name_rti);
    if (s.port_active) out += "  -- merged with a port marked for activity";
    if (s.init_e8 >= 0) out += "  -- driving and last value set to " + value_text(d, static_cast<int>(i), s.init_e8);
    out += "\n";
  }
  for (size_t i = 0; i < d.processes.size(); ++i) {
    const ProcessDef &p = d.processes[i];
    out += "P" + std::to_string(i) + ": process";
    if (p.sensitized) {
      out += " (";
      for (size_t j = 0; j < p.sens.size(); ++j) {
        out += j ? ", " : "";
        out += sig_name(p.sens[j]);
      }
      out += ")";
    }
    out += "  -- ends after " + std::to_string(p.budget) + " runs; drivers:";
    for (const DriverDef &dd : p.drivers)
      out += " " + sig_name(dd.signal) + (dd.direct ? " (direct, slot " + value_text(d, dd.signal, dd.slot_init) + ")" : "");
    out += "\n";
    if (p.sensitized) {
      stmts_text(d, p.body, "  ", out);
    } else {
      out += "  loop\n";
      for (const Step &s : p.steps) {
        stmts_text(d, s.stmts, "    ", out);
        const Wait &w = s.wait;
        out += "    wait";
        if (w.op == WaitOp::For) out += " for " + time_text(w.t);
        // Only the signals listed after "on" wake the process. Unlike in VHDL, an "until" without
        // "on" does not imply the signals of its condition: run_process then waits on none, and
        // only a timeout can end the wait.
        if (w.op == WaitOp::Until) {
          if (!w.sigs.empty()) out += " on";
          for (size_t j = 0; j < w.sigs.size(); ++j) {
            out += j ? ", " : " ";
            out += sig_name(w.sigs[j]);
          }
          out += " until " + cond_text(d, w.cond);
          if (w.timed) out += " for " + time_text(w.t);
        }
        out += ";\n";
      }
      out += "  end loop;\n";
    }
  }
  out += "--stop-time=" + time_text(d.stop_time) + " --stop-delta=" + std::to_string(d.stop_delta) +
         " --assert-level=" + kSeverity[d.assert_level] + " --activity=" +
         (d.activity == 0 ? "none" : d.activity == 1 ? "min" : "all") + (d.observed ? ", observed" : "") + "\n";
  return out;
}

}  // namespace model
