// Rules of the simulation cycle, shown by fixture benches whose notes tell
// when each wait ended, and by how far simulated time went (--stats).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run.hpp"

namespace {

using Lines = std::vector<std::string>;

// The time a run reached, from its --stats line on standard error.
std::string simulated(const std::string &err) {
  // The trailing space is part of the key, so the search ends right at the first character of the
  // time.
  const std::string key = "stats: simulated ";
  size_t at = err.find(key);
  // An empty result equals no expected time in the table, so a run that prints no such line fails
  // its case.
  if (at == std::string::npos) return "";
  at += key.size();
  // The time is the text up to the next space: "stats: simulated 15ns ..." gives "15ns". If no
  // space follows, the count is huge and substr stops at the end of the string.
  return err.substr(at, err.find(' ', at) - at);
}

// One run of a fixture bench. The rule is the text shown on failure; args leaves out --stats,
// which the test adds itself.
struct Case {
  const char *rule;
  const char *program;
  Lines args;
  // Compared whole and in order, so an extra note fails the case just as a missing one does.
  Lines lines;            // standard output
  std::string simulated;  // where the run ended
};

// The dead_entries bench leaves dead entries at 50 ns and 100 ns and has its last activity at 3
// ns. The stop times are placed around these: 70 ns falls between the dead entries, 40 ns before
// both, and 2 ns before the live change of s, the one case where the run reports being stopped.
const Case kCases[] = {
    {"a time-out left by a wait that ended early ends no later wait",
     "dead_timeout",
     {},
     {"dead_timeout.vhdl:10:5:@4ns:(assertion note): wait until s = '1' for 10 ns ended",
      "dead_timeout.vhdl:12:5:@10ns:(assertion note): wait for 6 ns ended",
      "dead_timeout.vhdl:14:5:@15ns:(assertion note): wait until s = '0' ended"},
     "15ns"},
    {"time-outs of waits that ended early end no later wait with a later time-out",
     "renewed_timeout",
     {},
     {"renewed_timeout.vhdl:10:5:@1ns:(assertion note): s changed",
      "renewed_timeout.vhdl:10:5:@2ns:(assertion note): s changed",
      "renewed_timeout.vhdl:10:5:@3ns:(assertion note): s changed",
      "renewed_timeout.vhdl:11:5:@13ns:(assertion note): timed out"},
     "13ns"},
    {"no edge at initialisation, whatever the last value",
     "init_edge",
     {},
     {"init_edge.vhdl:11:5:@5ns:(assertion note): falling edge of a",
      "init_edge.vhdl:12:5:@5ns:(assertion note): rising edge of b",
      "init_edge.vhdl:10:5:@10ns:(assertion note): rising edge of a",
      "init_edge.vhdl:13:5:@10ns:(assertion note): falling edge of b"},
     "10ns"},
    {"a time-out of the largest time is no time-out",
     "no_limit",
     {},
     {"no_limit.vhdl:10:5:@1ns:(assertion note): wait on s for the largest time",
      "no_limit.vhdl:13:5:@5ns:(assertion note): s changed",
      "no_limit.vhdl:14:5:@5ns:(assertion note): wait for the largest time",
      "no_limit.vhdl:25:5:@20ns:(assertion note): the run goes on"},
     "20ns"},
    {"dead entries advance no time: the run ends at its last activity",
     "dead_entries",
     {},
     {"dead_entries.vhdl:12:5:@3ns:(assertion note): s changed"},
     "3ns"},
    {"dead entries on both sides of the stop time: no event left",
     "dead_entries",
     {"--stop-time=70ns"},
     {"dead_entries.vhdl:12:5:@3ns:(assertion note): s changed"},
     "3ns"},
    {"only dead entries beyond the stop time: no event left",
     "dead_entries",
     {"--stop-time=40ns"},
     {"dead_entries.vhdl:12:5:@3ns:(assertion note): s changed"},
     "3ns"},
    {"a live transaction beyond the stop time: stopped there",
     "dead_entries",
     {"--stop-time=2ns"},
     {"dead_entries:info: simulation stopped by --stop-time @2ns"},
     "2ns"},
};

TEST(Cycle, Rules) {
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.rule);
    // A copy, because the table is const and --stats has to be appended.
    Lines args = c.args;
    args.push_back("--stats");
    auto r = simtest::run(simtest::bin(c.program), args);
    // Holds for the case cut short by --stop-time too: stopping there is not a failure.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.lines(), c.lines);
    EXPECT_EQ(simulated(r.err), c.simulated) << r.err;
  }
}

}  // namespace
