// The kernel against the reference model on thousands of small random
// designs, cycle by cycle. MODEL_DESIGNS sets how many (MODEL_SEED their
// first seed); MODEL_REPLAY=<seed> runs the one design of that seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "check.hpp"
#include "design.hpp"

using namespace model;

namespace {

uint64_t env(const char *name, uint64_t fallback) {
  const char *v = std::getenv(name);
  return v && *v ? std::strtoull(v, nullptr, 0) : fallback;
}

TEST(Model, RandomDesignsAgreeWithTheKernel) {
  std::vector<uint64_t> seeds;
  if (const char *r = std::getenv("MODEL_REPLAY"); r && *r) {
    seeds.push_back(std::strtoull(r, nullptr, 0));
  } else {
    uint64_t first = env("MODEL_SEED", 1), n = env("MODEL_DESIGNS", 4000);
    for (uint64_t i = 0; i < n; ++i) seeds.push_back(first + i);
  }
  uint64_t reordered = 0, failures = 0;
  for (uint64_t seed : seeds) {
    SeededSource r(seed);
    Design d = generate(r);
    Verdict v = check(d);
    reordered += v.reordered;
    if (v.agree) continue;
    ADD_FAILURE() << "seed " << seed << " (replay: MODEL_REPLAY=" << seed << " model_test)\n" << v.detail;
    if (++failures == env("MODEL_MAX_FAILURES", 3)) break;
  }
  std::printf("%zu designs; %llu cycles ran in an order other than registration order\n", seeds.size(),
              static_cast<unsigned long long>(reordered));
}

}  // namespace
