// The kernel against the reference model on thousands of small random
// designs, cycle by cycle. MODEL_DESIGNS sets how many (MODEL_SEED their
// first seed); MODEL_REPLAY=<seed> runs the one design of that seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "check.hpp"
#include "design.hpp"
#include "sim/abi.h"

using namespace model;

namespace {

// An unset or empty variable gives the fallback. Base 0 also accepts hexadecimal such as 0x10,
// reads a leading 0 as octal, and turns text that is not a number into 0, so MODEL_DESIGNS=none
// runs no design at all.
uint64_t env(const char *name, uint64_t fallback) {
  const char *v = std::getenv(name);
  return v && *v ? std::strtoull(v, nullptr, 0) : fallback;
}

// ---- Small designs written out, each of which once showed the kernel wrong ----

SignalDef logic(uint8_t init) {
  SignalDef s;
  s.init = init;
  return s;
}
DriverDef ordinary(int sig) { return DriverDef{sig, false, 0}; }
DriverDef direct(int sig, int32_t slot) { return DriverDef{sig, true, slot}; }
Expr lit(int32_t v) { return Expr{ExprOp::Const, 0, v}; }
// The new transaction deletes those at or after its own time and, within reject before it, those
// of another value. So 1 after 1 followed by 0 after 8 with reject 0 keeps both, while 0 after 2
// following 1 after 5 deletes the one at 5.
Stmt inertial(int sig, Expr e, Time after, Time reject) {
  Stmt s;
  s.op = StmtOp::Inertial;
  s.sig = sig;
  s.e = e;
  s.after = after;
  s.reject = reject;
  return s;
}
Stmt assign(int sig, Expr e) {
  Stmt s;
  s.op = StmtOp::Direct;
  s.sig = sig;
  s.e = e;
  return s;
}
Stmt report(int id, int severity) {
  Stmt s;
  s.op = StmtOp::Report;
  s.id = id;
  s.severity = severity;
  return s;
}
Stmt when(Cond c, std::vector<Stmt> body) {
  Stmt s;
  s.op = StmtOp::If;
  s.c = c;
  s.body = std::move(body);
  return s;
}
Cond rising(int sig) { return Cond{CondOp::Rising, sig, 0, false}; }
Cond always() { return Cond{CondOp::True, 0, 0, false}; }
Cond never() { return Cond{CondOp::False, 0, 0, false}; }
Wait wait_for(Time t) {
  Wait w;
  w.op = WaitOp::For;
  w.t = t;
  return w;
}
// The timed flag, not t, tells whether there is a time-out: without one t is 0 too, which would
// otherwise read as a time-out of zero.
Wait wait_until(std::vector<int> sigs, Cond c, std::optional<Time> timeout = std::nullopt) {
  Wait w;
  w.op = WaitOp::Until;
  w.sigs = std::move(sigs);
  w.cond = c;
  w.timed = timeout.has_value();
  w.t = timeout.value_or(0);
  return w;
}
Wait forever() { return Wait{WaitOp::Forever, 0, false, {}, {}}; }
// Each step pairs the statements to run with the wait that follows them, so a fixture's braces
// read as {statements, wait}.
ProcessDef waiting(std::vector<DriverDef> drivers, std::vector<Step> steps) {
  ProcessDef p;
  p.drivers = std::move(drivers);
  p.steps = std::move(steps);
  p.budget = 100;
  return p;
}
// Such a process has no steps: its whole body runs at initialisation and again on an event on a
// signal in sens.
ProcessDef sensitized(std::vector<int> sens, std::vector<DriverDef> drivers, std::vector<Stmt> body) {
  ProcessDef p;
  p.sensitized = true;
  p.sens = std::move(sens);
  p.drivers = std::move(drivers);
  p.body = std::move(body);
  p.budget = 100;
  return p;
}

struct Fixture {
  const char *what;
  Design design;
};

// A fixture lowers stop_delta when a surplus delta cycle is what it looks for, since a tight limit
// can make one change how the run ends.
Design with(std::vector<SignalDef> signals, std::vector<ProcessDef> processes, uint32_t stop_delta = 5000) {
  Design d;
  d.signals = std::move(signals);
  d.processes = std::move(processes);
  d.stop_delta = stop_delta;
  return d;
}

// H counts as 1 and the last value is 0, so only the missing event keeps the edge false. A wrongly
// seen edge would show as a report of severity failure.
Design rising_at_initialisation() {
  SignalDef s = logic(SIM_H);
  s.init_e8 = SIM_0;  // the last value before any event
  return with({s}, {sensitized({0}, {}, {when(rising(0), {report(1, SIM_FAILURE)})})});
}

// In the first entry the signal changes at 1 and 8. The second process leaves its first wait at 1,
// its second at 1 + 4 = 5, and then stays in the third, so its report shows only if a stale
// deadline or the event at 8 ends that wait. Keep the fatal entry last: its point is to follow the
// others run in this process.
const Fixture kFixtures[] = {
    {"the time-out of a wait that ended early ends no later wait",
     with({logic(SIM_0)},
          {waiting({ordinary(0)}, {{{inertial(0, lit(SIM_1), 1, 1), inertial(0, lit(SIM_0), 8, 0)}, forever()}}),
           waiting({}, {{{}, wait_until({0}, always(), 5)},     // ends at 1 ns on the event
                        {{}, wait_for(4)},                       // its deadline at 5 too
                        {{}, wait_until({0}, never())},          // so the event at 8 ends nothing
                        {{report(1, SIM_NOTE)}, forever()}})})},
    {"no edge at initialisation, whatever the last value", rising_at_initialisation()},
    {"a time-out of the largest time after time 0 is none",
     with({logic(SIM_0)}, {waiting({}, {{{}, wait_for(1)},
                                        {{}, wait_until({0}, always(), kMax)},
                                        {{report(1, SIM_NOTE)}, wait_for(kMax)}})})},
    {"a transaction removed by a later assignment advances no time",
     with({logic(SIM_0)}, {waiting({ordinary(0)}, {{{inertial(0, lit(SIM_1), 5, 5), inertial(0, lit(SIM_0), 2, 0)},
                                                     forever()}})})},
    {"the time-out of a wait that ended early advances no time",
     with({logic(SIM_0)},
          {waiting({ordinary(0)}, {{{inertial(0, lit(SIM_1), 2, 2)}, forever()}}),
           waiting({}, {{{}, wait_until({0}, always(), 10)}, {{}, forever()}})})},
    {"a zero-delay transaction removed by a later assignment makes no delta cycle",
     with({logic(SIM_0), logic(SIM_0)},
          {waiting({direct(1, SIM_0)}, {{{assign(1, lit(SIM_1))}, forever()}}),
           sensitized({1}, {ordinary(0)}, {inertial(0, lit(SIM_1), 0, 0), inertial(0, lit(SIM_0), 2, 2)})},
          1)},
    {"a fatal error, after runs in this process", with({logic(SIM_0)}, {waiting({}, {{{}, wait_for(-1)}})})},
};

// Each in a child, then as the fuzzer runs them: one after another, in this
// process where the model foresees no fatal error.
TEST(Model, FixturesAgreeWithTheKernel) {
  // The child runs come first, so the whole table is compared in isolation before any state can
  // carry over from one fixture to the next.
  for (bool in_process : {false, true}) {
    for (const Fixture &f : kFixtures) {
      Verdict v = check(f.design, in_process);
      EXPECT_TRUE(v.agree) << f.what << (in_process ? " (in process)" : "") << "\n" << v.detail;
    }
  }
}

// ---- Random designs ---------------------------------------------------------------

TEST(Model, RandomDesignsAgreeWithTheKernel) {
  std::vector<uint64_t> seeds;
  // A replay seed overrides both MODEL_SEED and MODEL_DESIGNS; an empty value counts as unset.
  if (const char *r = std::getenv("MODEL_REPLAY"); r && *r) {
    seeds.push_back(std::strtoull(r, nullptr, 0));
  } else {
    uint64_t first = env("MODEL_SEED", 1), n = env("MODEL_DESIGNS", 4000);
    for (uint64_t i = 0; i < n; ++i) seeds.push_back(first + i);
  }
  uint64_t reordered = 0, failures = 0;
  std::map<std::string, int> endings;
  for (uint64_t seed : seeds) {
    // A fresh source for each design makes it depend on its own seed alone, which is what lets a
    // replay rebuild it without the designs before it.
    SeededSource r(seed);
    Design d = generate(r);
    Verdict v = check(d);
    // Both tallies come before the agreement test, so designs that disagree are counted as well.
    reordered += v.reordered;
    ++endings[v.ending];
    if (v.agree) continue;
    ADD_FAILURE() << "seed " << seed << " (replay: MODEL_REPLAY=" << seed << " model_test)\n" << v.detail;
    // The count is raised before the comparison, so the default stops at the third disagreement,
    // and a limit of 0 is not met and lets the remaining seeds run.
    if (++failures == env("MODEL_MAX_FAILURES", 3)) break;
  }
  std::printf("%zu designs; %llu cycles ran in an order other than registration order; endings:", seeds.size(),
              static_cast<unsigned long long>(reordered));
  for (const auto &[how, n] : endings) std::printf(" %s %d,", how.c_str(), n);
  std::printf("\n");
}

}  // namespace
