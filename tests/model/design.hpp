// Small random designs for checking the kernel against the reference model:
// the design description, the design code that runs a process (the same for
// both sides, through a Backend), the generator and a readable dump.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace model {

using Time = int64_t;
constexpr Time kMax = INT64_MAX;  // the largest time: no limit, and as a time-out none

enum class Kind : uint8_t {
  Logic,  // std_logic: one byte, resolved by the IEEE 1164 function
  Enum,   // an enumeration: one byte, unresolved, at most one driver
  Int,    // an integer: 32 bits, unresolved, at most one direct driver
};

struct SignalDef {
  Kind kind = Kind::Logic;
  int32_t init = 0;
  int name_rti = -1;   // -1: no design information announced before it; else its activity mark
  bool port_active = false;  // a port with the activity mark is merged into it
  int init_e8 = -1;    // -1: none; else the driving and last value set at elaboration
};

struct DriverDef {
  int signal = 0;
  bool direct = false;
  int32_t slot_init = 0;  // a direct driver's slot before the run
};

enum class ExprOp : uint8_t { Const, Copy, Not, Add };
struct Expr {
  ExprOp op = ExprOp::Const;
  int sig = 0;
  int32_t k = 0;
};

enum class CondOp : uint8_t { True, False, Rising, Falling, Equal, Greater };
struct Cond {
  CondOp op = CondOp::True;
  int sig = 0;
  int32_t k = 0;
  bool negate = false;
};

enum class StmtOp : uint8_t { Direct, Inertial, Report, If, End };
struct Stmt {
  StmtOp op = StmtOp::Report;
  int sig = 0;          // assignments: the target
  Expr e;
  Time after = 0, reject = 0;  // inertial
  int severity = 0;     // report
  int id = 0;           // report: its message number and line
  int image_of = -1;    // report: an integer signal whose image ends the message
  Cond c;               // if
  std::vector<Stmt> body;
};

enum class WaitOp : uint8_t {
  For,      // wait for t
  Until,    // wait on sigs until cond [for t], built in steps
  Forever,  // wait; the process ends
};
struct Wait {
  WaitOp op = WaitOp::For;
  Time t = 0;
  bool timed = false;  // Until: with a time-out
  std::vector<int> sigs;
  Cond cond;
};

struct Step {
  std::vector<Stmt> stmts;
  Wait wait;
};

struct ProcessDef {
  bool sensitized = false;
  std::vector<int> sens;           // sensitized: the list
  std::vector<DriverDef> drivers;
  std::vector<Stmt> body;          // sensitized: run each time
  std::vector<Step> steps;         // waiting: in a loop
  int budget = 1;                  // runs of its statements before it ends
};

struct Design {
  std::vector<SignalDef> signals;
  std::vector<ProcessDef> processes;
  Time stop_time = kMax;
  uint32_t stop_delta = 5000;
  int assert_level = 3;  // 0-3, 4: none
  int activity = 1;      // 0 none, 1 min, 2 all
  bool observed = false; // the kernel's run has a step observer
};

// What design code asks of the runtime; the kernel and the model each
// implement it. Signal numbers are indexes in Design::signals.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual int32_t value(int s) = 0;     // the current value, as a process reads it
  virtual int32_t driving(int s) = 0;   // the public driving value
  virtual bool has_active(int s) = 0;
  virtual void write_slot(int s, int32_t v) = 0;  // the running process's direct driver of s
  virtual void direct_assign(int s) = 0;
  virtual void inertial(int s, Time reject, uint8_t v, Time after) = 0;
  virtual void wait_for(Time t) = 0;
  virtual void set_timeout(Time t) = 0;
  virtual void wait_on(int s) = 0;
  virtual void suspend() = 0;
  virtual bool timed_out() = 0;
  virtual void close() = 0;
  virtual void exit() = 0;
  virtual void report(const Stmt &s) = 0;  // a report statement; its image is of value(s.image_of)
  virtual bool rising(int s) = 0;
  virtual bool falling(int s) = 0;
  virtual uint8_t logic_not(uint8_t v) = 0;
};

// A process's own state between runs.
struct ProcState {
  int step = -1;        // the step whose wait holds it; -1 before the first run
  bool until = false;   // in a wait built in steps
  int runs = 0;         // runs of its statements so far
};

// Runs process p's routine once, as the design code would.
void run_process(const Design &d, int p, ProcState &st, Backend &b);

// The report statement's source position and message text.
constexpr const char *kSourceFile = "g.vhdl";
std::string message_of(const Stmt &s, int32_t image);

// Random numbers: from a seed, or from a fuzzer's bytes.
class Source {
 public:
  virtual ~Source() = default;
  virtual uint64_t next() = 0;
  uint32_t below(uint32_t n) { return n ? static_cast<uint32_t>(next() % n) : 0; }
  bool chance(uint32_t percent) { return below(100) < percent; }
};

class SeededSource : public Source {
 public:
  explicit SeededSource(uint64_t seed) : s_(seed) {}
  uint64_t next() override;

 private:
  uint64_t s_;
};

class ByteSource : public Source {
 public:
  ByteSource(const uint8_t *data, size_t size) : data_(data), size_(size) {}
  uint64_t next() override;  // zeros once the bytes run out

 private:
  const uint8_t *data_;
  size_t size_, pos_ = 0;
};

Design generate(Source &r);
std::string dump(const Design &d);

// One letter per logic value, in the standard's order.
inline constexpr char kLogicChar[] = "UX01ZWLH-";

}  // namespace model
