// How runs end: a lost standard output is never a success, time never
// wraps around, and a bad command line stops before elaboration.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "run.hpp"

namespace {

using Lines = std::vector<std::string>;

const Lines kBenches = {"noughtrig", "unityrig", "shiftrig"};

// Runs program with its standard output on /dev/full, where every write fails.
simtest::RunResult run_into_full(const std::string &program, const Lines &args) {
  Lines sh = {"-c", "exec \"$0\" \"$@\" > /dev/full", program};
  sh.insert(sh.end(), args.begin(), args.end());
  return simtest::run("/bin/sh", sh);
}

struct Ending {
  const char *how;
  const char *program;
  Lines args;
  int status;        // with a writable standard output
  std::string last;  // its last line then
};

const Ending kEndings[] = {
    {"help", "chatter", {"--help"}, 0, "1 after a stopping assertion, a run-time error or a bad command line."},
    {"stop time, output still buffered", "chatter", {"--stop-time=5ns"}, 0,
     "chatter:info: simulation stopped by --stop-time @5ns"},
    {"stop time, output written during the run", "chatter", {"--stop-time=3us"}, 0,
     "chatter:info: simulation stopped by --stop-time @3us"},
    {"delta-cycle limit", "chatter", {"--stop-delta=1"}, 0,
     "chatter:info: simulation stopped by --stop-delta: more than 1 delta cycles @1ns"},
    {"no event left", "chatter", {}, 0,
     "chatter.vhdl:11:5:@4us:(assertion warning): one more line of chatter on standard output"},
    {"stopping assertion", "chatter", {"--assert-level=warning"}, 1, "simulation failed"},
    {"fatal error during elaboration", "chatter", {"--assert-level=note"}, 1, "error during elaboration"},
    {"fatal error during simulation", "horizon_wait", {}, 1, "simulation failed"},
};

TEST(LostOutput, EveryEndingFails) {
  for (const Ending &e : kEndings) {
    SCOPED_TRACE(e.how);
    auto ok = simtest::run(simtest::bin(e.program), e.args);
    EXPECT_EQ(ok.status, e.status);
    ASSERT_FALSE(ok.lines().empty());
    EXPECT_EQ(ok.lines().back(), e.last);
    EXPECT_EQ(ok.err, "");

    auto full = run_into_full(simtest::bin(e.program), e.args);
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, std::string(e.program) + ":error: error writing standard output\n");
  }
}

TEST(LostOutput, Benches) {
  for (const std::string &bench : kBenches) {
    for (const Lines &args : {Lines{"--stop-time=1ms"}, Lines{"--help"}}) {
      SCOPED_TRACE(bench + " " + args[0]);
      EXPECT_EQ(simtest::run(simtest::bin(bench), args).status, 0);
      auto full = run_into_full(simtest::bin(bench), args);
      EXPECT_EQ(full.status, 1);
      EXPECT_EQ(full.err, bench + ":error: error writing standard output\n");
    }
  }
}

// A standard stream closed at start is lost output, never a file's place:
// a waveform file opened then does not take its descriptor.
TEST(LostOutput, ClosedStandardStreams) {
  char dir[] = "/tmp/reliability-test-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string vcd = std::string(dir) + "/c.vcd";
  auto closed = simtest::run("/bin/sh", {"-c", "exec \"$0\" --vcd=\"$1\" >&-", simtest::bin("chatter"), vcd});
  EXPECT_EQ(closed.status, 1);
  EXPECT_EQ(closed.err, "chatter:error: error writing standard output\n");
  std::ifstream f(vcd);
  std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.substr(0, 5), "$date");
  EXPECT_EQ(text.find("chatter on standard output"), std::string::npos) << "no report line in the file";
  std::remove(vcd.c_str());
  rmdir(dir);

  // --stats writes to standard error: lost there, it is said on standard output.
  for (const char *redirect : {"2>/dev/full", "2>&-"}) {
    SCOPED_TRACE(redirect);
    auto r = simtest::run("/bin/sh", {"-c", std::string("exec \"$0\" --stats ") + redirect, simtest::bin("chatter")});
    EXPECT_EQ(r.status, 1);
    ASSERT_FALSE(r.lines().empty());
    EXPECT_EQ(r.lines().back(), "chatter:error: error writing standard error");
  }
}

// A bad command line names the fault on standard error and ends with status
// 1 before elaboration, which would have printed chatter's first note.
TEST(CommandLine, BadOptionStopsBeforeElaboration) {
  const std::pair<Lines, std::string> cases[] = {
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"--stop-time=10"}, "invalid value '10' for --stop-time: expected"},
      {{"--stop-time=1ms", "--stop-delta=0"}, "invalid value '0' for --stop-delta: expected"},
      {{"--help", "--activity=lots"}, "invalid value 'lots' for --activity: expected"},
  };
  Lines programs = kBenches;
  programs.insert(programs.begin(), "chatter");
  for (const std::string &program : programs) {
    for (const auto &[args, error] : cases) {
      SCOPED_TRACE(program + " " + args.back());
      auto r = simtest::run(simtest::bin(program), args);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "");
      std::string head = program + ":error: " + error;
      EXPECT_EQ(r.err.substr(0, head.size()), head);
      EXPECT_NE(r.err.find("\ntry '" + program + " --help' for the list of options\n"), std::string::npos) << r.err;
    }
  }
}

// Scheduling exactly at the largest time is allowed and runs; one
// femtosecond beyond it is a fatal error, for a wait, a time-out and a
// signal assignment alike. A stop time short of it ends the run first.
TEST(Time, NothingIsScheduledBeyondTheLargestTime) {
  const std::string scheduling = "horizon.vhdl:10:5:@1ns:(assertion note): scheduling at the largest time";
  for (const char *step : {"wait", "timeout", "assign"}) {
    const std::string program = std::string("horizon_") + step;
    SCOPED_TRACE(program);
    const Lines overflow = {
        scheduling,
        "horizon.vhdl:12:5:@9223372036854775807fs:(assertion note): at the largest time",
        program + ":error: time overflow: 1fs after 9223372036854775807fs is beyond the largest time",
        "in process .horizon(tb).P0",
        "  at @9223372036854775807fs, delta cycle 0",
        "  process P0 at horizon.vhdl:7:3",
        "  top horizon(tb) at horizon.vhdl:4:14",
        "simulation failed",
    };
    for (const Lines &args : {Lines{}, Lines{"--stop-time=9223372036854775807fs"}}) {
      auto r = simtest::run(simtest::bin(program), args);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.lines(), overflow);
    }
    auto r = simtest::run(simtest::bin(program), {"--stop-time=1ms"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.lines(), (Lines{scheduling, program + ":info: simulation stopped by --stop-time @1ms"}));
  }
}

// A report line carries its source file name whole, however long.
TEST(Report, LongSourceFileName) {
  std::string dir;
  for (int i = 0; i < 40; ++i) dir += "deep/";
  auto r = simtest::run(simtest::bin("horizon_long_name"), {"--stop-time=1ms"});
  EXPECT_EQ(r.status, 0);
  ASSERT_FALSE(r.lines().empty());
  EXPECT_EQ(r.lines()[0], dir + "horizon.vhdl:10:5:@1ns:(assertion note): scheduling at the largest time");
}

}  // namespace
