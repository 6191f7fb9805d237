/*
 * Converts femtosecond counts to text and back, each direction searching its own unit table.
 * Printing takes the coarsest unit that divides the time; parsing matches the suffix, then
 * multiplies. Parsing also takes sec, min and hr, which printing never produces.
 */
#include "time.hpp"

#include <cstdio>

namespace sim {

namespace {

struct Unit {
  const char *name;
  Time fs;
};

// Printing units, finest first.
constexpr Unit kPrintUnits[] = {{"fs", 1_fs}, {"ps", 1_ps}, {"ns", 1_ns}, {"us", 1_us}, {"ms", 1_ms}};

constexpr Unit kParseUnits[] = {{"fs", 1_fs},          {"ps", 1_ps},          {"ns", 1_ns},
                                {"us", 1_us},          {"ms", 1_ms},          {"sec", 1000_ms},
                                {"min", 60 * 1000_ms}, {"hr", 3600 * 1000_ms}};

}  // namespace

int format_time(Time t, char *buf) {
  if (t == 0) return std::snprintf(buf, 32, "0ms");
  // Each unit is a multiple of the one before, so the first that does not divide t ends the
  // search: 1500000 fs passes ps, fails ns and prints "1500ps".
  int unit = 0;
  while (unit + 1 < 5 && t % kPrintUnits[unit + 1].fs == 0) ++unit;
  return std::snprintf(buf, 32, "%lld%s", static_cast<long long>(t / kPrintUnits[unit].fs),
                       kPrintUnits[unit].name);
}

std::string format_time(Time t) {
  char buf[32];
  int n = format_time(t, buf);
  return std::string(buf, n);
}

std::optional<Time> parse_time(std::string_view text) {
  size_t i = 0;
  Time value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    int digit = text[i] - '0';
    // Tested before the multiplication, because signed overflow is undefined.
    if (value > (kTimeMax - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
    ++i;
  }
  if (i == 0) return std::nullopt;
  std::string_view unit = text.substr(i);
  for (const Unit &u : kParseUnits) {
    if (unit == u.name) {
      if (value > kTimeMax / u.fs) return std::nullopt;
      return value * u.fs;
    }
  }
  return std::nullopt;
}

}  // namespace sim
