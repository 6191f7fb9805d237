// The nine-valued logic of the standard packages.
#include <gtest/gtest.h>

#include "ieee/packages.h"
#include "kernel.hpp"
#include "logic.hpp"

using namespace sim;
using namespace sim::logic;

namespace {

const char kChar[] = "UX01ZWLH-";

// The resolution rule read directly: 'U' dominates, '-' acts as 'X', then
// the stronger of forcing, weak and high impedance wins, and two different
// levels of one strength give that strength's unknown.
uint8_t resolve_by_rule(uint8_t a, uint8_t b) {
  if (a == U || b == U) return U;
  auto strength = [](uint8_t v) { return v == X || v == D || v == F0 || v == F1 ? 2 : v == Z ? 0 : 1; };
  auto norm = [](uint8_t v) { return v == D ? uint8_t{X} : v; };
  a = norm(a), b = norm(b);
  if (strength(a) != strength(b)) return strength(a) > strength(b) ? a : b;
  if (a == b) return a;
  return strength(a) == 2 ? uint8_t{X} : uint8_t{W};
}

}  // namespace

TEST(Logic, ResolutionTableFollowsTheRule) {
  for (uint8_t a = 0; a < 9; ++a)
    for (uint8_t b = 0; b < 9; ++b)
      EXPECT_EQ(kResolution[a][b], resolve_by_rule(a, b)) << kChar[a] << kChar[b];
}

TEST(Logic, ResolvedFunction) {
  struct Case {
    std::vector<uint8_t> drivers;
    uint8_t result;
  };
  const Case cases[] = {
      {{D}, D},  // a lone driver is its own value
      {{Z}, Z},
      {{F0, F1}, X},
      {{Z, H}, H},
      {{L, H}, W},
      {{Z, Z, F1}, F1},
      {{D, Z}, X},
      {{F1, U, F0}, U},
  };
  for (const Case &c : cases) {
    uint8_t r = 0;
    ieee__std_logic_1164__resolved_RESOLV(nullptr, &r, c.drivers.data(), static_cast<uint32_t>(c.drivers.size()));
    EXPECT_EQ(r, c.result) << c.drivers.size();
  }
}

TEST(Logic, Not) {
  const char *expected = "UX10XX10X";
  for (uint8_t v = 0; v < 9; ++v) EXPECT_EQ(kChar[ieee__std_logic_1164__notO1(v)], expected[v]) << kChar[v];
}

TEST(Logic, EdgesNeedAnEventAndTheStandardLevels) {
  // (previous, new): is it a rising edge, a falling edge?
  struct Case {
    uint8_t from, to;
    bool rising, falling;
  };
  const Case cases[] = {
      {F0, F1, true, false}, {L, H, true, false},  {F0, H, true, false},  {L, F1, true, false},
      {F1, F0, false, true}, {H, L, false, true},  {U, F1, false, false}, {X, F1, false, false},
      {Z, F1, false, false}, {F1, U, false, false}, {F0, Z, false, false},
  };
  for (const Case &c : cases) {
    Signal s;
    uint8_t value = c.to;
    s.value = &value;
    s.last_value.e8 = c.from;
    s.event_cycle = kernel().cycle();
    EXPECT_EQ(ieee__std_logic_1164__rising_edge(value, &s) != 0, c.rising) << kChar[c.from] << kChar[c.to];
    EXPECT_EQ(ieee__std_logic_1164__falling_edge(value, &s) != 0, c.falling) << kChar[c.from] << kChar[c.to];
    s.event_cycle = kernel().cycle() + 1;  // no event in this cycle: no edge
    EXPECT_FALSE(ieee__std_logic_1164__rising_edge(value, &s));
    EXPECT_FALSE(ieee__std_logic_1164__falling_edge(value, &s));
  }
}
