// Simulated time: a signed 64-bit count of femtoseconds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sim {

using Time = int64_t;

constexpr Time kTimeMax = INT64_MAX;  // stands for "no limit"

constexpr Time operator""_fs(unsigned long long n) { return static_cast<Time>(n); }
constexpr Time operator""_ps(unsigned long long n) { return static_cast<Time>(n) * 1000; }
constexpr Time operator""_ns(unsigned long long n) { return static_cast<Time>(n) * 1000000; }
constexpr Time operator""_us(unsigned long long n) { return static_cast<Time>(n) * 1000000000; }
constexpr Time operator""_ms(unsigned long long n) { return static_cast<Time>(n) * 1000000000000; }

// The report notation: the coarsest of fs, ps, ns, us and ms in which t is
// a whole number ("58us"); zero is "0ms".
std::string format_time(Time t);

// Writes format_time(t) into buf (at least 32 bytes); returns its length.
int format_time(Time t, char *buf);

// Parses "<digits><unit>" with unit fs, ps, ns, us, ms, sec, min or hr.
// Returns nothing for a missing or unknown unit, junk, a negative number or
// a value beyond the largest time.
std::optional<Time> parse_time(std::string_view text);

}  // namespace sim
