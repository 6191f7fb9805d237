// libFuzzer target for the simulation cycle: the input's bytes pick a small
// design (tests/model's generator reads them as its random numbers), which
// runs on the kernel and on the reference model; any difference between
// their traces, or a crash, is a finding. A design that the model runs to
// no fatal error runs on the kernel in this process, so that the kernel's
// branches guide the fuzzer; the others run in a child process.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "check.hpp"
#include "design.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  model::ByteSource r(data, size);
  model::Design d = model::generate(r);
  model::Verdict v = model::check(d, true);
  if (!v.agree) {
    std::fprintf(stderr, "the kernel and the model differ\n%s", v.detail.c_str());
    std::abort();
  }
  return 0;
}
