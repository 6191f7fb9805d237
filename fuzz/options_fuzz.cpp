// libFuzzer target for the command line and time notation. The input is
// split at NUL bytes into arguments, as argv carries them; each argument
// gets its own exactly sized buffer (an empty input is no argument at all), so that reading past its end is caught.
// Besides crashes, it checks the results against a plain 128-bit reading
// of the notation and the rule that the last of a repeated option wins.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "options.hpp"
#include "time.hpp"

using namespace sim;

namespace {

[[noreturn]] void fail() { std::abort(); }

// "<digits><unit>" read with 128-bit arithmetic: no overflow to dodge.
std::optional<Time> reference_time(std::string_view s) {
  static constexpr std::pair<std::string_view, unsigned __int128> units[] = {
      {"fs", 1}, {"ps", 1000}, {"ns", 1000000}, {"us", 1000000000}, {"ms", 1000000000000},
      {"sec", 1000000000000000}, {"min", 60000000000000000}, {"hr", 3600000000000000000}};
  size_t n = 0;
  unsigned __int128 v = 0;
  while (n < s.size() && s[n] >= '0' && s[n] <= '9') {
    v = v * 10 + static_cast<unsigned>(s[n] - '0');
    if (v > INT64_MAX) return std::nullopt;
    ++n;
  }
  if (n == 0) return std::nullopt;
  for (auto [name, fs] : units) {
    if (s.substr(n) != name) continue;
    v *= fs;
    if (v > INT64_MAX) return std::nullopt;
    return static_cast<Time>(v);
  }
  return std::nullopt;
}

// A whole number from 1 to 2147483647, digits only.
std::optional<uint32_t> reference_delta(std::string_view s) {
  if (s.empty()) return std::nullopt;
  uint64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + static_cast<unsigned>(c - '0');
    if (v > INT32_MAX) return std::nullopt;
  }
  if (v == 0) return std::nullopt;
  return static_cast<uint32_t>(v);
}

std::optional<std::string_view> value_of(std::string_view arg, std::string_view prefix) {
  if (arg.substr(0, prefix.size()) != prefix) return std::nullopt;
  return arg.substr(prefix.size());
}

void check_time(std::string_view text) {
  std::optional<Time> t = parse_time(text);
  if (t != reference_time(text)) fail();
  if (t && parse_time(format_time(*t)) != t) fail();  // the report notation reads back
}

void check_options(const std::vector<std::string_view> &args) {
  ParseResult r = parse_options(args);
  if (!r.error.empty()) return;  // a bad command line, reported
  const Options &o = r.options;
  Time stop_time = kTimeMax;
  uint32_t stop_delta = 5000;
  for (std::string_view arg : args) {
    if (auto v = value_of(arg, "--stop-time=")) {
      auto t = reference_time(*v);
      if (!t) fail();  // accepted a bad time
      stop_time = *t;
    } else if (auto v = value_of(arg, "--stop-delta=")) {
      auto n = reference_delta(*v);
      if (!n) fail();  // accepted a bad count
      stop_delta = *n;
    }
  }
  if (o.stop_time != stop_time || o.stop_delta != stop_delta) fail();
  if (o.assert_level < AssertLevel::Note || o.assert_level > AssertLevel::None) fail();
  if (o.generics.size() > args.size()) fail();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::vector<std::unique_ptr<char[]>> buffers;
  std::vector<std::string_view> args;
  const char *text = reinterpret_cast<const char *>(data);
  size_t start = 0;
  for (size_t i = 0; size > 0 && i <= size; ++i) {
    if (i < size && text[i] != '\0') continue;
    size_t n = i - start;
    buffers.push_back(std::make_unique<char[]>(n ? n : 1));
    if (n) std::memcpy(buffers.back().get(), text + start, n);
    args.emplace_back(buffers.back().get(), n);
    start = i + 1;
  }
  check_options(args);
  for (std::string_view arg : args) {
    check_time(arg);
    if (auto eq = arg.find('='); eq != std::string_view::npos) check_time(arg.substr(eq + 1));
  }

  // The notation of any time fits its buffer and reads back.
  if (size >= sizeof(Time)) {
    Time t;
    std::memcpy(&t, data, sizeof t);
    char buf[32];
    if (format_time(t, buf) >= 32) fail();
    if (t >= 0 && parse_time(format_time(t)) != t) fail();
  }
  return 0;
}
