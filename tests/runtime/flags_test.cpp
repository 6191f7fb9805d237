// The design's flag string is checked before elaboration.
#include <gtest/gtest.h>

#include "run.hpp"

// An accepted flag string must leave standard output empty and give status 0; a rejected one gives
// status 1 and one error line there, headed by the program's name. Output is compared whole, so an
// extra line fails the case.
TEST(FlagString, CheckedBeforeElaboration) {
  struct Case {
    const char *program;
    int status;
    const char *out;
  };
  const Case cases[] = {
      {"flags_good", 0, ""},
      {"flags_fs", 0, ""},
      {"flags_mode", 1, "flags_mode:error: runtime is not consistent with the flags used for your design\n"},
      {"flags_tag", 1, "flags_tag:error: runtime is not consistent with the flags used for your design\n"},
      {"flags_resolution", 1, "flags_resolution:error: unhandled time resolution\n"},
  };
  for (const Case &c : cases) {
    auto r = simtest::run(simtest::bin(c.program), {});
    EXPECT_EQ(r.status, c.status) << c.program;
    EXPECT_EQ(r.out, c.out) << c.program;
  }
}
