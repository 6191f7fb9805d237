// The simulation cycle's rules, on small designs built directly through the
// runtime's interface.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "hierarchy.hpp"
#include "ieee/packages.h"
#include "kernel.hpp"

using namespace sim;

namespace {

// A tiny test design: processes are C++ closures; every object lives in the
// fixture, which stands in for an instance record.
const __sim_rti_library work = {SIM_RTI_LIBRARY, "work"};
const __sim_rti_block unit = {SIM_RTI_ENTITY, "t", 1, 1, "t.vhdl", reinterpret_cast<const __sim_rti *>(&work), 0, nullptr};
const __sim_rti_block body = {SIM_RTI_ARCHITECTURE, "a", 2, 1, "t.vhdl", reinterpret_cast<const __sim_rti *>(&unit), 0, nullptr};
const __sim_rti_process proc_rti = {SIM_RTI_PROCESS, "P0", 3, 1, &body, 0};

struct Proc {
  std::function<void(Proc &)> body;
  int state = 0;
};

void trampoline(void *record) {
  auto *p = *static_cast<Proc **>(static_cast<void *>(static_cast<char *>(record) + sizeof(__sim_instance_head)));
  p->body(*p);
}

struct Record {
  __sim_instance_head head{&body, nullptr};
  Proc *proc = nullptr;
};

class Cycle : public ::testing::Test {
 protected:
  void SetUp() override {
    kernel().reset();
    reset_top();
    kernel().options.stop_time = 1000_ns;
  }

  __sim_signal *logic(uint8_t init) {
    values_.push_back(std::make_unique<uint8_t>(init));
    return __sim_create_signal_e8(values_.back().get(), ieee__std_logic_1164__resolved_RESOLV, nullptr);
  }
  static uint8_t value(__sim_signal *s) { return *static_cast<uint8_t *>(static_cast<Signal *>(s)->value); }

  // Registers a process; setup runs right after, for its drivers and sensitivity.
  Proc &process(bool sensitized, std::function<void(Proc &)> fn) {
    procs_.push_back(std::make_unique<Proc>());
    records_.push_back(std::make_unique<Record>());
    Proc &p = *procs_.back();
    p.body = std::move(fn);
    records_.back()->proc = &p;
    if (sensitized) __sim_sensitized_process_register(records_.back().get(), trampoline, &proc_rti, nullptr);
    else __sim_process_register(records_.back().get(), trampoline, &proc_rti, nullptr);
    return p;
  }

  // A direct driver byte owned by the test, assigned with __sim_signal_assign_e8.
  uint8_t *direct_driver(__sim_signal *s) {
    slots_.push_back(std::make_unique<uint8_t>(value(s)));
    __sim_signal_add_direct_driver(s, slots_.back().get());
    return slots_.back().get();
  }

  // Records each event of s as (time, value).
  std::vector<std::pair<Time, uint8_t>> &monitor(__sim_signal *s) {
    logs_.push_back(std::make_unique<std::vector<std::pair<Time, uint8_t>>>());
    auto *log = logs_.back().get();
    process(true, [=](Proc &p) {
      if (p.state++ > 0) log->emplace_back(kernel().now(), value(s));  // not at initialisation
    });
    __sim_process_add_sensitivity(s);
    return *log;
  }

  std::vector<std::unique_ptr<uint8_t>> values_, slots_;
  std::vector<std::unique_ptr<Proc>> procs_;
  std::vector<std::unique_ptr<Record>> records_;
  std::vector<std::unique_ptr<std::vector<std::pair<Time, uint8_t>>>> logs_;
};

// Starts a wait on s with a deadline after t, as a wait statement does.
void wait_on(__sim_signal *s, Time t) {
  __sim_process_wait_set_timeout(t, "t.vhdl", 9);
  __sim_process_wait_add_sensitivity(s);
  __sim_process_wait_suspend();
}

struct Resumption {
  Time at;
  uint32_t delta;
  bool timed_out;
};

TEST_F(Cycle, DeadlineInTheCycleOfAnEdgeCountsAsTimedOut) {
  __sim_signal *clk = logic(SIM_0);
  process(true, [=](Proc &p) {
    if (p.state++ == 0) __sim_signal_start_assign_e8(clk, 10_ns, SIM_1, 10_ns);
  });
  __sim_process_add_driver(clk);
  std::vector<Resumption> seen;
  bool edge_seen_then = false;
  process(false, [&, clk](Proc &p) {
    if (p.state == 0) {
      wait_on(clk, 10_ns);
      p.state = 1;
      return;
    }
    bool t = __sim_process_wait_timed_out();
    seen.push_back({kernel().now(), kernel().delta(), t});
    edge_seen_then = ieee__std_logic_1164__rising_edge(value(clk), clk);
    __sim_process_wait_close();
    __sim_process_wait_exit();
  });
  kernel().run();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].at, 10_ns);
  EXPECT_EQ(seen[0].delta, 0u);
  EXPECT_TRUE(seen[0].timed_out);
  EXPECT_TRUE(edge_seen_then);  // the edge is there, but the deadline won
}

TEST_F(Cycle, EdgeInALaterDeltaOfTheDeadlineStepComesAfterTheWait) {
  __sim_signal *s = logic(SIM_0);
  uint8_t *drv = nullptr;
  process(false, [&, s](Proc &p) {
    if (p.state++ == 0) __sim_process_wait_timeout(10_ns, "t.vhdl", 5);
    else {
      __sim_signal_assign_e8(s, drv, SIM_1);  // changes s in delta 1 of 10 ns
      __sim_process_wait_exit();
    }
  });
  drv = direct_driver(s);
  std::vector<Resumption> seen;
  process(false, [&, s](Proc &p) {
    if (p.state == 0) {
      wait_on(s, 10_ns);
      p.state = 1;
      return;
    }
    seen.push_back({kernel().now(), kernel().delta(), __sim_process_wait_timed_out() != 0});
    __sim_process_wait_close();
    if (seen.size() == 3) return __sim_process_wait_exit();
    wait_on(s, 100_ns);
    p.state = 1;
  });
  kernel().run();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].at, 10_ns);
  EXPECT_EQ(seen[0].delta, 0u);
  EXPECT_TRUE(seen[0].timed_out);
  EXPECT_EQ(seen[1].at, 10_ns);  // the second wait sees the late edge
  EXPECT_EQ(seen[1].delta, 1u);
  EXPECT_FALSE(seen[1].timed_out);
  EXPECT_EQ(seen[2].at, 110_ns);
  EXPECT_TRUE(seen[2].timed_out);
}

TEST_F(Cycle, FalseConditionKeepsWaitingWithTheSameDeadline) {
  __sim_signal *clk = logic(SIM_0);
  process(true, [=](Proc &p) {
    if (p.state++ == 0) {
      __sim_signal_start_assign_e8(clk, 0, SIM_1, 3_ns);
      __sim_signal_start_assign_e8(clk, 0, SIM_0, 6_ns);
    }
  });
  __sim_process_add_driver(clk);
  std::vector<Resumption> seen;
  process(false, [&, clk](Proc &p) {
    if (p.state == 0) {
      wait_on(clk, 5_ns);
      p.state = 1;
      return;
    }
    bool t = __sim_process_wait_timed_out();
    seen.push_back({kernel().now(), kernel().delta(), t});
    if (!t && !ieee__std_logic_1164__falling_edge(value(clk), clk)) return;  // still waiting
    __sim_process_wait_close();
    __sim_process_wait_exit();
  });
  kernel().run();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].at, 3_ns);  // rising edge: condition false
  EXPECT_FALSE(seen[0].timed_out);
  EXPECT_EQ(seen[1].at, 5_ns);  // the deadline did not move
  EXPECT_TRUE(seen[1].timed_out);
}

// The processes woken in a cycle run once each, in the order of the events
// that woke them, whether one event woke them or several.
TEST_F(Cycle, WokenProcessesRunOnceInEventOrder) {
  struct Case {
    const char *changes;  // the signals assigned at 1 ns, in order
    std::string runs;     // the processes that run then
  };
  const Case cases[] = {
      {"a", "XY"},
      {"b", "YZW"},
      {"ab", "XYZW"},
      {"ba", "YZWX"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.changes);
    kernel().reset();
    kernel().options.stop_time = 1000_ns;
    __sim_signal *a = logic(SIM_0), *b = logic(SIM_0);
    uint8_t *da = nullptr, *db = nullptr;
    process(false, [&, a, b](Proc &p) {
      if (p.state++ == 0) return __sim_process_wait_timeout(1_ns, "t.vhdl", 5);
      for (const char *x = c.changes; *x; ++x) {
        if (*x == 'a') __sim_signal_assign_e8(a, da, SIM_1);
        else __sim_signal_assign_e8(b, db, SIM_1);
      }
      __sim_process_wait_exit();
    });
    da = direct_driver(a);
    db = direct_driver(b);
    std::string runs;
    auto log = [&runs](char name) {
      return [&runs, name](Proc &p) {
        if (p.state++ > 0) runs += name;
      };
    };
    process(true, log('X'));
    __sim_process_add_sensitivity(a);
    process(true, log('Y'));
    __sim_process_add_sensitivity(a);
    __sim_process_add_sensitivity(b);
    process(true, log('Z'));
    __sim_process_add_sensitivity(b);
    process(false, [&runs, b](Proc &p) {  // waits on b, over and over
      if (p.state++ > 0) {
        runs += 'W';
        __sim_process_wait_close();
      }
      __sim_process_wait_add_sensitivity(b);
      __sim_process_wait_suspend();
    });
    kernel().run();
    EXPECT_EQ(runs, c.runs);
  }
}

// An ended process stays on its signals' lists but never runs again.
TEST_F(Cycle, EndedSensitizedProcessRunsNoMore) {
  __sim_signal *clk = logic(SIM_0);
  process(true, [=](Proc &) {
    __sim_signal_start_assign_e8(clk, 5_ns, ieee__std_logic_1164__notO1(value(clk)), 5_ns);
  });
  __sim_process_add_driver(clk);
  __sim_process_add_sensitivity(clk);
  int runs = 0;
  process(true, [&runs](Proc &) {
    if (++runs == 2) __sim_process_wait_exit();
  });
  __sim_process_add_sensitivity(clk);
  kernel().options.stop_time = 50_ns;
  kernel().run();
  EXPECT_EQ(runs, 2);
}

TEST_F(Cycle, UnchangedDirectAssignmentMakesNoTransactionUnlessActivityIsAsked) {
  for (Activity level : {Activity::Min, Activity::All}) {
    kernel().reset();
    kernel().options.stop_time = 1000_ns;
    kernel().options.activity = level;
    __sim_signal *s = logic(SIM_0);
    uint8_t *drv = nullptr;
    process(true, [&, s](Proc &) { __sim_signal_assign_e8(s, drv, SIM_0); });
    drv = direct_driver(s);
    auto &events = monitor(s);
    EXPECT_EQ(kernel().run(), Ending::NoEvents);
    EXPECT_TRUE(events.empty());
    // With activity asked for, the assignment is a transaction: one cycle.
    EXPECT_EQ(kernel().cycle(), level == Activity::All ? 1u : 0u);
  }
}

TEST_F(Cycle, LastDirectAssignmentOfARunWins) {
  __sim_signal *s = logic(SIM_0);
  uint8_t *drv = nullptr;
  process(true, [&, s](Proc &) {
    __sim_signal_assign_e8(s, drv, SIM_1);
    __sim_signal_assign_e8(s, drv, SIM_0);  // back to the driving value: still active, no event
  });
  drv = direct_driver(s);
  auto &events = monitor(s);
  kernel().run();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(value(s), SIM_0);
}

// Inertial assignment: the second assignment's rejection window decides
// whether the first, earlier transaction survives.
TEST_F(Cycle, InertialRejection) {
  struct Case {
    const char *what;
    uint8_t first;
    Time first_after;
    uint8_t second;
    Time second_after, second_reject;
    std::vector<std::pair<Time, uint8_t>> events;
  };
  const Case cases[] = {
      {"pulse inside the window is rejected", SIM_1, 10_ns, SIM_0, 15_ns, 15_ns, {}},
      {"pulse before the window survives", SIM_1, 10_ns, SIM_0, 15_ns, 2_ns, {{10_ns, SIM_1}, {15_ns, SIM_0}}},
      {"equal value just before is kept", SIM_1, 10_ns, SIM_1, 15_ns, 15_ns, {{10_ns, SIM_1}}},
      {"later transaction is replaced", SIM_1, 20_ns, SIM_0, 15_ns, 0, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    kernel().reset();
    kernel().options.stop_time = 1000_ns;
    __sim_signal *s = logic(SIM_0);
    process(true, [=](Proc &p) {
      if (p.state++) return;
      __sim_signal_start_assign_e8(s, c.first_after, c.first, c.first_after);
      __sim_signal_start_assign_e8(s, c.second_reject, c.second, c.second_after);
    });
    __sim_process_add_driver(s);
    auto &events = monitor(s);
    kernel().run();
    EXPECT_EQ(events, c.events);
  }
}

TEST_F(Cycle, SeveralDriversResolve) {
  struct Case {
    uint8_t a, b, expected;
  };
  for (Case c : {Case{SIM_0, SIM_1, SIM_X}, Case{SIM_Z, SIM_1, SIM_1}, Case{SIM_L, SIM_H, SIM_W}}) {
    kernel().reset();
    __sim_signal *s = logic(SIM_U);
    uint8_t *da = nullptr, *db = nullptr;
    process(true, [&, s, c](Proc &) { __sim_signal_assign_e8(s, da, c.a); });
    da = direct_driver(s);
    process(true, [&, s, c](Proc &) { __sim_signal_assign_e8(s, db, c.b); });
    db = direct_driver(s);
    kernel().run();
    EXPECT_EQ(value(s), c.expected);
  }
}

// A lone driver still goes through the resolution function: here one that
// weakens every level.
void weaken(void *, void *result, const void *values, uint32_t count) {
  uint8_t v = static_cast<const uint8_t *>(values)[count - 1];
  *static_cast<uint8_t *>(result) = v == SIM_1 ? uint8_t{SIM_H} : v == SIM_0 ? uint8_t{SIM_L} : v;
}

TEST_F(Cycle, LoneDriverResolvesThroughTheFunction) {
  uint8_t value = SIM_U;
  __sim_signal *s = __sim_create_signal_e8(&value, weaken, nullptr);
  uint8_t *drv = nullptr;
  process(false, [&, s](Proc &p) {
    __sim_signal_assign_e8(s, drv, p.state++ == 0 ? SIM_1 : SIM_0);
    __sim_process_wait_timeout(1_ns, "t.vhdl", 5);
  });
  drv = direct_driver(s);
  uint8_t seen_at_1ns = 0;
  process(false, [&](Proc &p) {
    if (p.state++ == 0) return __sim_process_wait_timeout(1_ns, "t.vhdl", 5);
    seen_at_1ns = value;  // '1' assigned at 0 ns
    __sim_process_wait_exit();
  });
  kernel().options.stop_time = 1_ns;
  kernel().run();
  EXPECT_EQ(seen_at_1ns, SIM_H);
  EXPECT_EQ(value, SIM_L);  // '0' assigned at 1 ns
  EXPECT_EQ(s->driving_value.e8, SIM_L);
}

// Transactions of ordinary drivers: a lone driver's value goes through the
// resolution function too, several drivers resolve together, and a driver
// with several pending transactions takes each in turn.
TEST_F(Cycle, OrdinaryDriverTransactionsResolve) {
  struct Case {
    const char *what;
    __sim_resolver resolver;
    std::vector<std::vector<std::pair<Time, uint8_t>>> drivers;  // each driver's assignments at 0 ns
    std::vector<std::pair<Time, uint8_t>> events;
  };
  const Case cases[] = {
      {"lone driver, weakened", weaken, {{{1_ns, SIM_1}}}, {{1_ns, SIM_H}}},
      {"two drivers", ieee__std_logic_1164__resolved_RESOLV, {{{1_ns, SIM_0}}, {{1_ns, SIM_1}}}, {{1_ns, SIM_X}}},
      {"two drivers, one late", ieee__std_logic_1164__resolved_RESOLV, {{{1_ns, SIM_Z}}, {{2_ns, SIM_1}}},
       {{2_ns, SIM_1}}},
      {"two pending transactions", weaken, {{{1_ns, SIM_1}, {2_ns, SIM_0}}}, {{1_ns, SIM_H}, {2_ns, SIM_L}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    kernel().reset();
    kernel().options.stop_time = 1000_ns;
    values_.push_back(std::make_unique<uint8_t>(SIM_Z));
    __sim_signal *s = __sim_create_signal_e8(values_.back().get(), c.resolver, nullptr);
    for (const auto &assignments : c.drivers) {
      process(true, [s, assignments](Proc &p) {
        if (p.state++) return;
        for (auto [after, v] : assignments) __sim_signal_start_assign_e8(s, 0, v, after);  // transport
      });
      __sim_process_add_driver(s);
    }
    auto &events = monitor(s);
    kernel().run();
    EXPECT_EQ(events, c.events);
  }
}

TEST_F(Cycle, ZeroDelayLoopStopsAtTheDeltaLimit) {
  kernel().options.stop_delta = 50;
  __sim_signal *s = logic(SIM_0);
  uint8_t *drv = nullptr;
  process(true, [&, s](Proc &) { __sim_signal_assign_e8(s, drv, ieee__std_logic_1164__notO1(value(s))); });
  drv = direct_driver(s);
  __sim_process_add_sensitivity(s);
  EXPECT_EQ(kernel().run(), Ending::DeltaLimit);
  EXPECT_EQ(kernel().now(), 0);
  EXPECT_EQ(kernel().delta(), 51u);
}

TEST_F(Cycle, StopTimeIncludesEventsAtThatTime) {
  kernel().options.stop_time = 20_ns;
  __sim_signal *clk = logic(SIM_0);
  process(true, [=](Proc &) {
    __sim_signal_start_assign_e8(clk, 5_ns, ieee__std_logic_1164__notO1(value(clk)), 5_ns);
  });
  __sim_process_add_driver(clk);
  __sim_process_add_sensitivity(clk);
  auto &events = monitor(clk);
  EXPECT_EQ(kernel().run(), Ending::StopTime);
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events.back().first, 20_ns);
}

// Asked to stop (as an interrupt asks), the run ends once the current time
// step is over: its delta cycles run, the next step does not.
TEST_F(Cycle, StopSoonEndsAtTheEndOfTheTimeStep) {
  __sim_signal *s = logic(SIM_0);
  uint8_t *slot = nullptr;
  process(false, [&](Proc &p) {
    if (p.state++ < 2) return __sim_process_wait_timeout(10_ns, "t.vhdl", 5);
    kernel().stop_soon();
    __sim_signal_assign_e8(s, slot, SIM_1);
    __sim_process_wait_timeout(10_ns, "t.vhdl", 7);
  });
  slot = direct_driver(s);
  auto &events = monitor(s);
  EXPECT_EQ(kernel().run(), Ending::Stopped);
  EXPECT_EQ(kernel().now(), 20_ns);
  EXPECT_EQ(events, (std::vector<std::pair<Time, uint8_t>>{{20_ns, SIM_1}}));
}

TEST_F(Cycle, WaitBeyondTheLargestTimeIsFatal) {
  EXPECT_EXIT(
      {
        process(false, [](Proc &p) {
          if (p.state++ == 0) __sim_process_wait_timeout(1_ns, "t.vhdl", 5);
          else __sim_process_wait_timeout(kTimeMax - 1_ns + 1, "t.vhdl", 6);  // 1 fs too far
        });
        kernel().run();
      },
      ::testing::ExitedWithCode(1), "");
}

}  // namespace
