// Runs of noughtrig and unityrig: the correct block, faulty blocks under the
// real bench (each shows a check catching its fault), and a reset during a
// bit that ends in the counter's range check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "run.hpp"
#include "vcd.hpp"

namespace {

using Lines = std::vector<std::string>;

// The line that ends a run which reached its stop time; when must be spelled as it was given to
// --stop-time, unit included.
std::string stopped_line(const std::string &program, const std::string &when) {
  return program + ":info: simulation stopped by --stop-time @" + when;
}

// Checks a fatal ending: the error line, the process path, back-trace lines
// and "simulation failed".
void expect_fatal(const Lines &lines, const std::string &error, const std::string &path) {
  // Three lines are the least a fatal ending has, as the back-trace may be empty. The assertion
  // leaves this function before lines[1] is read from a shorter list.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], error);
  EXPECT_EQ(lines[1], "in process " + path);
  // rfind with position 0 can match only at the start, so this is a test for the two-space indent.
  // The bound i + 1 leaves out the last line, which is checked on its own.
  for (size_t i = 2; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].rfind("  ", 0), 0u) << lines[i];
  EXPECT_EQ(lines.back(), "simulation failed");
}

// One bench with its correct block. The two stop times enclose the end-of-test line, so that one
// run must show it and the other must not.
struct CorrectRun {
  std::string program;
  std::string end_line;    // the one report line of the bench
  std::string stop_after;  // a stop time just after it
  std::string stop_before; // and just before it
};

// The noughtrig line comes at 10199.5 us, between 10199us and 10200us, and the unityrig line at
// 5915.5 us, between 5915us and 5916us. A change to the bench's timing means changing the line and
// both stop times together.
const CorrectRun kCorrectRuns[] = {
    {"noughtrig", "noughtrig.vhdl:58:16:@10199500ns:(assertion warning): Test DCC_Bit_0 terminé",
     "10200us", "10199us"},
    {"unityrig", "unityrig.vhdl:58:16:@5915500ns:(assertion warning): Test DCC_Bit_1 terminé",
     "5916us", "5915us"},
};

// GoogleTest finds this by argument type and names the parameter by its program in failure
// messages, in place of a dump of its bytes.
void PrintTo(const CorrectRun &c, std::ostream *os) { *os << c.program; }

class Correct : public testing::TestWithParam<CorrectRun> {};

// The whole output is compared, so a single failed check of the bench, which would add a line,
// fails this test. The end-of-test warning itself leaves the exit status at 0.
TEST_P(Correct, OnlyTheEndOfTestLine) {
  const CorrectRun &c = GetParam();
  auto r = simtest::run(simtest::bin(c.program), {"--stop-time=" + c.stop_after});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.lines(), (Lines{c.end_line, stopped_line(c.program, c.stop_after)}));
}

// Stopped half a microsecond before the end, the run must still be silent. Together with the test
// above, this rules out an end-of-test line that comes too early.
TEST_P(Correct, NoLineBeforeTheEnd) {
  const CorrectRun &c = GetParam();
  auto r = simtest::run(simtest::bin(c.program), {"--stop-time=" + c.stop_before});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.lines(), (Lines{stopped_line(c.program, c.stop_before)}));
}

// With the level lowered to warning, the end-of-test line becomes fatal. It is still reported
// first, and the stop time, though later, is never reached: no line about it may appear.
TEST_P(Correct, AssertLevelWarningStopsAtTheEnd) {
  const CorrectRun &c = GetParam();
  auto r = simtest::run(simtest::bin(c.program),
                        {"--assert-level=warning", "--stop-time=" + c.stop_after});
  EXPECT_EQ(r.status, 1);
  Lines lines = r.lines();
  // Guards lines[0] and begin() + 1 below, which need at least one line.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], c.end_line);
  // The fatal block begins after the report line, so expect_fatal gets the list without its first
  // element.
  expect_fatal(Lines(lines.begin() + 1, lines.end()), c.program + ":error: assertion failed",
               "." + c.program + "(tb).P2");
}

// The benches have no generic named period, so the override is refused during elaboration. The
// exact list also shows that nothing was simulated: there is neither a report nor a stop line.
TEST_P(Correct, GenericOverrideStopsElaboration) {
  const CorrectRun &c = GetParam();
  auto r = simtest::run(simtest::bin(c.program), {"-gperiod=1", "--stop-time=" + c.stop_after});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.lines(), (Lines{c.program + ":error: cannot find in top entity generic 'period'",
                              "error during elaboration"}));
}

// The program name becomes the suffix of each test's name. GoogleTest wants these suffixes unique
// and made of letters, digits and underscores, which binds the names in the table.
INSTANTIATE_TEST_SUITE_P(BitGenerators, Correct, testing::ValuesIn(kCorrectRuns),
                         [](const auto &info) { return info.param.program; });

// Times in first_bit are in femtoseconds, the timescale of the VCD: 98525000000 is 98525 ns.
// cpt_peak is the highest value that the counter cpt shows before the stop time.
struct WaveRun {
  std::string program, out, stop;
  std::vector<simtest::Change> first_bit;  // the output's values
  int cpt_peak;
};

void PrintTo(const WaveRun &w, std::ostream *os) { *os << w.program; }

// Each stop time falls after the first bit's fall and before the second bit's rise, so exactly
// three values are seen. For noughtrig, 200 us lies between the fall at 198.505 us and the next
// rise at 298.525 us; for unityrig, 120 us lies between 114.505 us and 172.525 us.
const WaveRun kWaveRuns[] = {
    {"noughtrig", "dcc_0", "200us", {{0, "0"}, {98525000000, "1"}, {198505000000, "0"}}, 199},
    {"unityrig", "dcc_1", "120us", {{0, "0"}, {56525000000, "1"}, {114505000000, "0"}}, 115},
};

class Waveform : public testing::TestWithParam<WaveRun> {};

// The scopes and signal names come from the design information; the VCD
// leaves out the state signals cs and fs.
TEST_P(Waveform, ScopesSignalsAndFirstBit) {
  const WaveRun &w = GetParam();
  // The program's name keeps the files of the two instances apart when they run at the same time.
  std::string file = testing::TempDir() + w.program + "_first_bit.vcd";
  auto r = simtest::run(simtest::bin(w.program), {"--stop-time=" + w.stop, "--vcd=" + file});
  EXPECT_EQ(r.status, 0);
  simtest::Trace vcd = simtest::read_vcd(file);
  // Removed once it is read and before the checks, so that a failed check leaves no file behind.
  std::remove(file.c_str());

  const std::string top = w.program + ".", uut = top + "uut.";
  // Compares names and order at once: the bench's own signals first, then those of the instance
  // uut. A signal missing, added or moved fails here.
  EXPECT_EQ(vcd.order,
            (Lines{top + "reset", top + "go", top + "clk_100mhz", top + "clk_1mhz", top + "fin",
                   top + w.out, uut + "reset", uut + "clk_100mhz", uut + "clk_1mhz", uut + "go",
                   uut + "fin", uut + w.out, uut + "inc_cpt", uut + "cpt", uut + "out_value"}));
  // The bench's signal and the block's port are one net, so both names must show the same changes
  // at the same times.
  EXPECT_EQ(vcd.changes(top + w.out), w.first_bit);
  EXPECT_EQ(vcd.changes(uut + w.out), w.first_bit);
  // Lower than any count, so a cpt without changes fails the comparison instead of passing as 0.
  int peak = -1;
  // Values are binary text, hence base 2: the peak of noughtrig, 199, reads 11000111, and that of
  // unityrig, 115, reads 1110011.
  for (const simtest::Change &change : vcd.changes(uut + "cpt"))
    peak = std::max(peak, std::stoi(change.value, nullptr, 2));
  EXPECT_EQ(peak, w.cpt_peak);
}

INSTANTIATE_TEST_SUITE_P(BitGenerators, Waveform, testing::ValuesIn(kWaveRuns),
                         [](const auto &info) { return info.param.program; });

// A bench run with a faulty block. The counts a to d belong to the asserts at 42:24, 45:24, 48:24
// and 52:24 of the bench's source. head and tail give only both ends of the report; the lines
// between them are checked by count alone.
struct FaultyRun {
  std::string program;  // <bench>_<fault>
  std::string bench;
  std::string stop;
  int a, b, c, d;       // error lines of checks A to D
  Lines head;           // the first report lines
  Lines tail;           // the last ones, ending with the end-of-test line
};

// A run has 51 tests, test0 to test50, so a check that fails in each of them counts 51. Stop times
// lie half a microsecond after the end-of-test line. In the stuck_low and undriven runs that line
// comes 51 us later, one per test: 10199500 + 51000 = 10250500 ns for noughtrig, hence 10251us,
// and 5915500 + 51000 = 5966500 ns for unityrig, hence 5967us.
const FaultyRun kFaultyRuns[] = {
    // The fall at the time-out of its wait is late: check C fails; fin is
    // still '1' then, so check D passes.
    {"noughtrig_late_fall", "noughtrig", "10200us", 0, 0, 51, 0,
     {"noughtrig.vhdl:48:24:@198525ns:(assertion error): dcc_0 invalide après 58us * 2, est à 1 (test0)",
      "noughtrig.vhdl:48:24:@398525ns:(assertion error): dcc_0 invalide après 58us * 2, est à 1 (test1)"},
     {"noughtrig.vhdl:48:24:@10198525ns:(assertion error): dcc_0 invalide après 58us * 2, est à 1 (test50)",
      "noughtrig.vhdl:58:16:@10199500ns:(assertion warning): Test DCC_Bit_0 terminé"}},
    {"unityrig_late_fall", "unityrig", "5916us", 0, 0, 51, 0,
     {"unityrig.vhdl:48:24:@114525ns:(assertion error): dcc_1 invalide après 58us * 2, est à 1 (test0)",
      "unityrig.vhdl:48:24:@230525ns:(assertion error): dcc_1 invalide après 58us * 2, est à 1 (test1)"},
     {"unityrig.vhdl:48:24:@5914525ns:(assertion error): dcc_1 invalide après 58us * 2, est à 1 (test50)",
      "unityrig.vhdl:58:16:@5915500ns:(assertion warning): Test DCC_Bit_1 terminé"}},

    // No rise: check B fails at the rise time-out, check D at the fall
    // time-out, after fin's pulse; each test then ends a microsecond later.
    {"noughtrig_stuck_low", "noughtrig", "10251us", 0, 51, 0, 51,
     {"noughtrig.vhdl:45:24:@100025ns:(assertion error): dcc_0 invalide après 58us, est à 0 (test0)",
      "noughtrig.vhdl:52:24:@200025ns:(assertion error): fin invalide, est à 0",
      "noughtrig.vhdl:45:24:@300505ns:(assertion error): dcc_0 invalide après 58us, est à 0 (test1)",
      "noughtrig.vhdl:52:24:@400505ns:(assertion error): fin invalide, est à 0"},
     {"noughtrig.vhdl:45:24:@10149505ns:(assertion error): dcc_0 invalide après 58us, est à 0 (test50)",
      "noughtrig.vhdl:52:24:@10249505ns:(assertion error): fin invalide, est à 0",
      "noughtrig.vhdl:58:16:@10250500ns:(assertion warning): Test DCC_Bit_0 terminé"}},
    {"unityrig_stuck_low", "unityrig", "5967us", 0, 51, 0, 51,
     {"unityrig.vhdl:45:24:@58025ns:(assertion error): dcc_1 invalide après 58us, est à 0 (test0)",
      "unityrig.vhdl:52:24:@116025ns:(assertion error): fin invalide, est à 0",
      "unityrig.vhdl:45:24:@174505ns:(assertion error): dcc_1 invalide après 58us, est à 0 (test1)",
      "unityrig.vhdl:52:24:@232505ns:(assertion error): fin invalide, est à 0"},
     {"unityrig.vhdl:45:24:@5907505ns:(assertion error): dcc_1 invalide après 58us, est à 0 (test50)",
      "unityrig.vhdl:52:24:@5965505ns:(assertion error): fin invalide, est à 0",
      "unityrig.vhdl:58:16:@5966500ns:(assertion warning): Test DCC_Bit_1 terminé"}},

    // 'U' matches neither level: all four checks fail in every test.
    {"noughtrig_undriven", "noughtrig", "10251us", 51, 51, 51, 51,
     {"noughtrig.vhdl:42:24:@25ns:(assertion error): dcc_0 invalide avant 58us, est à 1 (test0)",
      "noughtrig.vhdl:45:24:@100025ns:(assertion error): dcc_0 invalide après 58us, est à 0 (test0)",
      "noughtrig.vhdl:48:24:@200025ns:(assertion error): dcc_0 invalide après 58us * 2, est à 1 (test0)",
      "noughtrig.vhdl:52:24:@200025ns:(assertion error): fin invalide, est à 0",
      "noughtrig.vhdl:42:24:@200505ns:(assertion error): dcc_0 invalide avant 58us, est à 1 (test1)"},
     {"noughtrig.vhdl:48:24:@10249505ns:(assertion error): dcc_0 invalide après 58us * 2, est à 1 (test50)",
      "noughtrig.vhdl:52:24:@10249505ns:(assertion error): fin invalide, est à 0",
      "noughtrig.vhdl:58:16:@10250500ns:(assertion warning): Test DCC_Bit_0 terminé"}},
    {"unityrig_undriven", "unityrig", "5967us", 51, 51, 51, 51,
     {"unityrig.vhdl:42:24:@25ns:(assertion error): dcc_1 invalide avant 58us, est à 1 (test0)",
      "unityrig.vhdl:45:24:@58025ns:(assertion error): dcc_1 invalide après 58us, est à 0 (test0)",
      "unityrig.vhdl:48:24:@116025ns:(assertion error): dcc_1 invalide après 58us * 2, est à 1 (test0)",
      "unityrig.vhdl:52:24:@116025ns:(assertion error): fin invalide, est à 0",
      "unityrig.vhdl:42:24:@116505ns:(assertion error): dcc_1 invalide avant 58us, est à 1 (test1)"},
     {"unityrig.vhdl:48:24:@5965505ns:(assertion error): dcc_1 invalide après 58us * 2, est à 1 (test50)",
      "unityrig.vhdl:52:24:@5965505ns:(assertion error): fin invalide, est à 0",
      "unityrig.vhdl:58:16:@5966500ns:(assertion warning): Test DCC_Bit_1 terminé"}},

    // A rise to 'H' ends the wait for the rise but is not '1': check B fails.
    {"noughtrig_rise_to_h", "noughtrig", "10200us", 0, 51, 0, 0,
     {"noughtrig.vhdl:45:24:@98525ns:(assertion error): dcc_0 invalide après 58us, est à 0 (test0)",
      "noughtrig.vhdl:45:24:@298525ns:(assertion error): dcc_0 invalide après 58us, est à 0 (test1)"},
     {"noughtrig.vhdl:45:24:@10098525ns:(assertion error): dcc_0 invalide après 58us, est à 0 (test50)",
      "noughtrig.vhdl:58:16:@10199500ns:(assertion warning): Test DCC_Bit_0 terminé"}},
    {"unityrig_rise_to_h", "unityrig", "5916us", 0, 51, 0, 0,
     {"unityrig.vhdl:45:24:@56525ns:(assertion error): dcc_1 invalide après 58us, est à 0 (test0)",
      "unityrig.vhdl:45:24:@172525ns:(assertion error): dcc_1 invalide après 58us, est à 0 (test1)"},
     {"unityrig.vhdl:45:24:@5856525ns:(assertion error): dcc_1 invalide après 58us, est à 0 (test50)",
      "unityrig.vhdl:58:16:@5915500ns:(assertion warning): Test DCC_Bit_1 terminé"}},

    // The fall comes in the time step of its time-out, as fin rises: the
    // time-out is handled first and sees both old levels, so C and D fail.
    {"noughtrig_rise_early", "noughtrig", "10200us", 0, 0, 51, 51,
     {"noughtrig.vhdl:48:24:@198505ns:(assertion error): dcc_0 invalide après 58us * 2, est à 1 (test0)",
      "noughtrig.vhdl:52:24:@198505ns:(assertion error): fin invalide, est à 0",
      "noughtrig.vhdl:48:24:@398505ns:(assertion error): dcc_0 invalide après 58us * 2, est à 1 (test1)"},
     {"noughtrig.vhdl:48:24:@10198505ns:(assertion error): dcc_0 invalide après 58us * 2, est à 1 (test50)",
      "noughtrig.vhdl:52:24:@10198505ns:(assertion error): fin invalide, est à 0",
      "noughtrig.vhdl:58:16:@10199500ns:(assertion warning): Test DCC_Bit_0 terminé"}},
    {"unityrig_rise_early", "unityrig", "5916us", 0, 0, 51, 51,
     {"unityrig.vhdl:48:24:@114505ns:(assertion error): dcc_1 invalide après 58us * 2, est à 1 (test0)",
      "unityrig.vhdl:52:24:@114505ns:(assertion error): fin invalide, est à 0",
      "unityrig.vhdl:48:24:@230505ns:(assertion error): dcc_1 invalide après 58us * 2, est à 1 (test1)"},
     {"unityrig.vhdl:48:24:@5914505ns:(assertion error): dcc_1 invalide après 58us * 2, est à 1 (test50)",
      "unityrig.vhdl:52:24:@5914505ns:(assertion error): fin invalide, est à 0",
      "unityrig.vhdl:58:16:@5915500ns:(assertion warning): Test DCC_Bit_1 terminé"}},
};

void PrintTo(const FaultyRun &f, std::ostream *os) { *os << f.program; }

class FaultyBlock : public testing::TestWithParam<FaultyRun> {};

TEST_P(FaultyBlock, ChecksReportTheFault) {
  const FaultyRun &f = GetParam();
  auto r = simtest::run(simtest::bin(f.program), {"--stop-time=" + f.stop});
  // Assertion errors are reported without stopping the run, so even a bench full of failures ends
  // with status 0.
  EXPECT_EQ(r.status, 0);
  Lines lines = r.lines();
  // The 2 stands for the end-of-test line and the stop line: noughtrig_undriven gives 4 * 51 + 2 =
  // 206. It has to be an ASSERT, since the iterators below step head.size() and tail.size() into
  // the list. On a mismatch the whole output is printed.
  ASSERT_EQ(lines.size(), size_t(f.a + f.b + f.c + f.d + 2)) << r.out;
  EXPECT_EQ(lines.back(), stopped_line(f.program, f.stop));
  // Dropped so that the list ends with the end-of-test line, as tail does.
  lines.pop_back();
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + f.head.size()), f.head);
  EXPECT_EQ(Lines(lines.end() - f.tail.size(), lines.end()), f.tail);

  // Counts the lines that start with a given source position. The file is named after the bench,
  // not the program, because the faulty programs share the real bench's source.
  auto count = [&](const std::string &position) {
    int n = 0;
    for (const auto &l : lines)
      if (l.rfind(f.bench + ".vhdl:" + position + ":@", 0) == 0) ++n;
    return n;
  };
  // With the total fixed above, the four counts leave room for just one other line, the
  // end-of-test line that tail has matched.
  EXPECT_EQ(count("42:24"), f.a);
  EXPECT_EQ(count("45:24"), f.b);
  EXPECT_EQ(count("48:24"), f.c);
  EXPECT_EQ(count("52:24"), f.d);
}

INSTANTIATE_TEST_SUITE_P(BitGenerators, FaultyBlock, testing::ValuesIn(kFaultyRuns),
                         [](const auto &info) { return info.param.program; });

// One request, then reset '1' from 50 us to 51 us: the count runs on in idle
// and overflows its range at the 201st (117th) rising edge of clk_1mhz after
// the release.
struct ResetRun {
  // block_unit is the name in the process path and block_file the one in the error message; their
  // letter case differs, so neither can stand in for the other.
  std::string program;
  std::string bench, block_unit, block_file;
  std::string before, after;  // stop times around the range error
};

// The stop times lie 1 ns either side of the error. For noughtrig the first rising edge after the
// release at 51 us is at 51.5 us, so the 201st is at 51.5 + 200 = 251.5 us; for unityrig the 117th
// is at 51.5 + 116 = 167.5 us.
const ResetRun kResetRuns[] = {
    {"noughtrig_reset", "noughtrig", "dcc_bit_0", "DCC_Bit_0.vhdl", "251499ns", "251501ns"},
    {"unityrig_reset", "unityrig", "dcc_bit_1", "DCC_Bit_1.vhdl", "167499ns", "167501ns"},
};

void PrintTo(const ResetRun &c, std::ostream *os) { *os << c.program; }

class ResetDuringBit : public testing::TestWithParam<ResetRun> {};

// Two runs of the same program pin the error to a window of 2 ns: the first must reach its stop
// time without any report, the second must end in the fatal error.
TEST_P(ResetDuringBit, CounterLeavesItsRange) {
  const ResetRun &c = GetParam();
  auto before = simtest::run(simtest::bin(c.program), {"--stop-time=" + c.before});
  EXPECT_EQ(before.status, 0);
  EXPECT_EQ(before.lines(), (Lines{stopped_line(c.program, c.before)}));

  auto after = simtest::run(simtest::bin(c.program), {"--stop-time=" + c.after});
  EXPECT_EQ(after.status, 1);
  // The path leads through the instance uut to the block's own process P2, which shows that the
  // check failed inside the block and not in the bench, whose P2 has the shorter path used above.
  expect_fatal(after.lines(), c.program + ":error: bound check failure at " + c.block_file + ":78",
               "." + c.bench + "(tb).uut(" + c.block_unit + ":behaviour).P2");
}

INSTANTIATE_TEST_SUITE_P(BitGenerators, ResetDuringBit, testing::ValuesIn(kResetRuns),
                         [](const auto &info) { return info.param.program; });

}  // namespace
