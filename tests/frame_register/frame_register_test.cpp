// shiftrig around the correct register and around faulty ones, and the
// register's own rules checked from a table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run.hpp"

namespace {

using Lines = std::vector<std::string>;

const std::string kEnd = "shiftrig.vhdl:63:16:@1850ns:(assertion warning): Test Register_DCC terminé";
const std::string kMetavalue =
    "numeric_std-body.vhdl:2098:7:@10ns:(assertion warning): NUMERIC_STD.TO_INTEGER: metavalue detected, "
    "returning 0";
const std::string kResetCheck = "shiftrig.vhdl:35:16:@10ns:(assertion error): invalid sout value at reset (we have 0)";

bool mentions(const Lines &lines, const std::string &text) {
  for (const auto &l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

// Runs that reach the stop time: the whole output, line by line.
struct FullRun {
  const char *program;
  Lines args;
  Lines out;
};

const FullRun kFullRuns[] = {
    {"shiftrig", {"--stop-time=1851ns"}, {kEnd, "shiftrig:info: simulation stopped by --stop-time @1851ns"}},
    {"shiftrig", {"--stop-time=1849ns"}, {"shiftrig:info: simulation stopped by --stop-time @1849ns"}},
    // Unchanged assignments count as transactions at --activity=all; the
    // reports are the same.
    {"shiftrig",
     {"--stop-time=1851ns", "--activity=all"},
     {kEnd, "shiftrig:info: simulation stopped by --stop-time @1851ns"}},
    // sout is still 'U' at the reset check: to_integer warns before the
    // check's own line, which prints V as 0.
    {"shiftrig_unreset",
     {"--stop-time=1851ns"},
     {kMetavalue, kResetCheck, kEnd, "shiftrig_unreset:info: simulation stopped by --stop-time @1851ns"}},
    {"shiftrig_unreset",
     {"--stop-time=1851ns", "--ieee-asserts=disable"},
     {kResetCheck, kEnd, "shiftrig_unreset:info: simulation stopped by --stop-time @1851ns"}},
};

TEST(Shiftrig, FullRuns) {
  for (const auto &c : kFullRuns) {
    SCOPED_TRACE(std::string(c.program) + " " + c.args.back());
    auto r = simtest::run(simtest::bin(c.program), c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.lines(), c.out);
  }
}

// Runs stopped by an assertion: its report line, the error and the process
// path, the back-trace, then the closing line.
struct StoppedRun {
  const char *program;
  Lines args;
  std::string report;
};

const StoppedRun kStoppedRuns[] = {
    {"shiftrig", {"--assert-level=warning"}, kEnd},
    // The metavalue warning itself stops the run: the reset check never prints.
    {"shiftrig_unreset", {"--assert-level=warning"}, kMetavalue},
    // Without the lc_shift guard iteration 0 shifts four times (22 to 34 ns);
    // iterations 1 and 2 still find a '1', iteration 3 does not.
    {"shiftrig_unguarded",
     {"--assert-level=error"},
     "shiftrig.vhdl:50:24:@110ns:(assertion error): sout != sout_tb pour le bit 3on a : 1)"},
    // 'H' is not '1' for the check but is 1 for to_integer, without a warning.
    {"shiftrig_weak_high",
     {"--assert-level=error"},
     "shiftrig.vhdl:44:16:@20ns:(assertion error): invalid sout value at load (we have 1)"},
};

TEST(Shiftrig, StoppedRuns) {
  for (const auto &c : kStoppedRuns) {
    SCOPED_TRACE(c.program);
    Lines args = c.args;
    args.push_back("--stop-time=2us");
    auto r = simtest::run(simtest::bin(c.program), args);
    EXPECT_EQ(r.status, 1);
    auto lines = r.lines();
    ASSERT_GE(lines.size(), 4u) << r.out;
    EXPECT_EQ(lines[0], c.report);
    EXPECT_EQ(lines[1], std::string(c.program) + ":error: assertion failed");
    EXPECT_EQ(lines[2], "in process .shiftrig(tb).P1");
    EXPECT_EQ(lines.back(), "simulation failed");
    for (size_t i = 3; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].substr(0, 2), "  ") << lines[i];
  }
}

TEST(RegisterRules, CorrectRegisterFollowsEveryRow) {
  auto r = simtest::run(simtest::bin("registre_rules"), {});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.lines(), Lines{"registre_rules.vhdl:30:5:@61ns:(assertion note): 61 rows checked"});
}

// The table is not idle: without the guard, lc_shift and sr go wrong.
TEST(RegisterRules, UnguardedRegisterBreaksRows) {
  auto r = simtest::run(simtest::bin("registre_rules_unguarded"), {});
  auto lines = r.lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "registre_rules.vhdl:20:9:@4ns:(assertion error): row 4: lc_shift is '0', expected '1'");
  EXPECT_TRUE(mentions(lines, "row 6: sr(1) is '0', expected 'U'")) << r.out;
}

}  // namespace
