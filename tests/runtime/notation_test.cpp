// Time notation and the command line, as tables of cases.
#include <gtest/gtest.h>

#include "options.hpp"
#include "time.hpp"

using namespace sim;

// The unit chosen is the largest, up to ms, that divides the value without a remainder, so the
// text stays exact. 10199500 ns would be 10199.5 us and therefore stays in ns, while 58000 ns is a
// whole 58us. Zero divides by every unit and so gets ms; the largest time ends in 807, not a
// multiple of 1000, and stays in fs.
TEST(TimeNotation, CoarsestWholeUnit) {
  const std::pair<Time, const char *> cases[] = {
      {0, "0ms"},
      {1, "1fs"},
      {1500, "1500fs"},
      {2_ns, "2ns"},
      {58_us, "58us"},
      {10199500_ns, "10199500ns"},
      {5915500_ns, "5915500ns"},
      {251500_ns, "251500ns"},
      {10_ms, "10ms"},
      {3000_ms, "3000ms"},  // no unit above ms
      {-5_ns, "-5ns"},
      {kTimeMax, "9223372036854775807fs"},
  };
  // Time counts femtoseconds, so a failure message shows the raw count beside the two texts.
  for (auto [t, text] : cases) EXPECT_EQ(format_time(t), text) << t;
}

// The whole text must be decimal digits followed directly by one lower-case unit. The limit
// applies to the scaled value: 9223372036854ns is 9223372036854000000 fs and fits under
// 9223372036854775807, one nanosecond more does not. Likewise 2hr is 7.2e18 fs and fits, but 3hr
// would be 10.8e18.
TEST(TimeNotation, Parse) {
  // The optional keeps a refused text apart from a valid zero: "0fs" gives 0, the empty text gives
  // no value.
  const std::pair<const char *, std::optional<Time>> cases[] = {
      {"10200us", 10200_us},
      {"1851ns", 1851_ns},
      {"0fs", 0},
      {"7ps", 7_ps},
      {"2ms", 2_ms},
      {"1sec", 1000_ms},
      {"2min", 120000_ms},
      {"1hr", 3600000_ms},
      {"9223372036854775807fs", kTimeMax},
      {"9223372036854775808fs", std::nullopt},  // beyond the largest time
      {"2562048hr", std::nullopt},              // overflows once scaled
      {"9223372036854ns", 9223372036854_ns},    // the most of each unit that fits
      {"9223372036855ns", std::nullopt},
      {"9223372036us", 9223372036_us},
      {"9223372037us", std::nullopt},
      {"153min", 153 * 60000_ms},
      {"154min", std::nullopt},
      {"2hr", 7200000_ms},
      {"3hr", std::nullopt},
      {"99999999999999999999999999fs", std::nullopt},
      {"00000000000000000000000000010ns", 10_ns},  // leading zeros are only zeros
      {"10", std::nullopt},                     // no unit
      {"us", std::nullopt},                     // no number
      {"-5ns", std::nullopt},
      {"5 ns", std::nullopt},
      {"5ns ", std::nullopt},
      {"5NS", std::nullopt},
      {"5xs", std::nullopt},
      {"5n", std::nullopt},
      {"5nss", std::nullopt},
      {"5ns5", std::nullopt},
      {" 5ns", std::nullopt},
      {"+5ns", std::nullopt},
      {"0x10ns", std::nullopt},
      {"1e3ns", std::nullopt},
      {"1.5us", std::nullopt},
      {"", std::nullopt},
  };
  for (auto [text, t] : cases) EXPECT_EQ(parse_time(text), t) << text;
}

TEST(CommandLine, ValidOptions) {
  ParseResult r = parse_options({"--stop-time=1ms", "--stop-delta=10", "--assert-level=warning",
                                 "--ieee-asserts=disable", "--activity=all", "--stop-time=2ms"});
  // If parsing failed, the option values below would say nothing useful, so the test ends here.
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.stop_time, 2_ms);  // the last one wins
  EXPECT_EQ(r.options.stop_delta, 10u);
  EXPECT_EQ(r.options.assert_level, AssertLevel::Warning);
  EXPECT_FALSE(r.options.ieee_asserts);
  EXPECT_EQ(r.options.activity, Activity::All);

  // An empty command line gives the defaults. The stop time is then the largest time, so it sets
  // no earlier end to a run.
  Options d = parse_options({}).options;
  EXPECT_EQ(d.stop_time, kTimeMax);
  EXPECT_EQ(d.stop_delta, 5000u);
  EXPECT_EQ(d.assert_level, AssertLevel::Failure);
  EXPECT_TRUE(d.ieee_asserts);
  EXPECT_EQ(d.activity, Activity::Min);

  // A bad value is an error even when a good one comes before or after it.
  EXPECT_NE(parse_options({"--stop-time=1ms", "--stop-time=1"}).error, "");
  // The bad value comes last in the check above and first in this one, so a parser that validated
  // only the value it finally keeps would fail here.
  EXPECT_NE(parse_options({"--stop-delta=0", "--stop-delta=10"}).error, "");

  // A generic override splits at its first '=': "-gname=a=b" names the generic "name" and gives it
  // the value "a=b". Overrides are collected in command-line order, so this one has index 1.
  r = parse_options({"-gwidth=4", "-gname=a=b"});
  ASSERT_EQ(r.error, "");
  // The size must hold before element 1 is read below; a shorter vector would be indexed out of
  // range.
  ASSERT_EQ(r.options.generics.size(), 2u);
  EXPECT_EQ(r.options.generics[1], (std::pair<std::string, std::string>{"name", "a=b"}));
}

// Each of the five options appears twice with different values, so keeping the first value would
// fail its check. For --ieee-asserts the final value equals the default, and it is the earlier
// "disable" that gives the check its force.
TEST(CommandLine, RepeatedOptionTakesItsLastValue) {
  ParseResult r = parse_options({"--stop-time=1ms", "--stop-delta=10", "--assert-level=warning",
                                 "--ieee-asserts=disable", "--activity=all", "--stop-time=2ms", "--stop-delta=20",
                                 "--assert-level=none", "--ieee-asserts=enable", "--activity=none"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.stop_time, 2_ms);
  EXPECT_EQ(r.options.stop_delta, 20u);
  EXPECT_EQ(r.options.assert_level, AssertLevel::None);
  EXPECT_TRUE(r.options.ieee_asserts);
  EXPECT_EQ(r.options.activity, Activity::None);
  // The help text has to state this rule in these very words; rewording the sentence there means
  // changing it here too.
  EXPECT_NE(help_text("p").find("A repeated option takes its last value."), std::string::npos);
}

TEST(CommandLine, BadOptionsNameThemselves) {
  // A bare option that needs a value, an empty value and an unknown name are told apart:
  // "--stop-time" is missing its value, "--stop-time=" has an invalid one, and "--help=yes" is
  // unknown because --help takes none. In a new case with a control character, the character after
  // a \x escape must not be a hex digit, or the compiler takes it into the escape.
  const std::pair<const char *, const char *> cases[] = {
      {"--frobnicate", "unknown option '--frobnicate'"},
      {"stop-time=1ms", "unknown option 'stop-time=1ms'"},
      // An option that takes a value, without "=VALUE" (its value after a
      // blank, as "--stop-time 10us", is the next argument).
      {"--stop-time", "missing value for --stop-time: write it as --stop-time=TIME"},
      {"--stop-delta", "missing value for --stop-delta: write it as --stop-delta=N"},
      {"--assert-level", "missing value for --assert-level: write it as --assert-level=LEVEL"},
      {"--ieee-asserts", "missing value for --ieee-asserts: write it as --ieee-asserts=MODE"},
      {"--activity", "missing value for --activity: write it as --activity=LEVEL"},
      {"--vcd", "missing value for --vcd: write it as --vcd=FILE"},
      {"--vcdgz", "missing value for --vcdgz: write it as --vcdgz=FILE"},
      {"--fst", "missing value for --fst: write it as --fst=FILE"},
      {"--wave", "the runtime's own wave format (--wave=) is not supported"},
      {"--stop", "unknown option '--stop'"},
      // Control characters of an echoed argument are shown escaped.
      {"--stop-time=1\nns", "invalid value '1\\nns' for --stop-time"},
      {"--stop-delta=\t5\r", "invalid value '\\t5\\r' for --stop-delta"},
      {"--fr\x1b[2Job", "unknown option '--fr\\x1b[2Job'"},
      {"--activity=\x7f", "invalid value '\\x7f' for --activity"},
      {"-g\x01", "invalid generic override '-g\\x01'"},
      {"--vcd\x01=x", "unknown option '--vcd\\x01=x'"},
      {"--stop-time=", "invalid value '' for --stop-time"},
      {"--stop-time=10", "invalid value '10' for --stop-time"},
      {"--stop-time=-1ns", "invalid value '-1ns' for --stop-time"},
      {"--stop-time=99999999999999999999fs", "invalid value '99999999999999999999fs' for --stop-time"},
      {"--stop-time=9223372036855ns", "invalid value '9223372036855ns' for --stop-time"},
      {"--stop-time=5ns5", "invalid value '5ns5' for --stop-time"},
      {"--stop-time=5NS", "invalid value '5NS' for --stop-time"},
      {"--stop-time==5ns", "invalid value '=5ns' for --stop-time"},
      {"--stop-timeout=5ns", "unknown option '--stop-timeout=5ns'"},
      {"--stop-delta=", "invalid value '' for --stop-delta"},
      {"--stop-delta=0", "invalid value '0' for --stop-delta"},
      {"--stop-delta=12x", "invalid value '12x' for --stop-delta"},
      {"--stop-delta=-3", "invalid value '-3' for --stop-delta"},
      {"--stop-delta=99999999999", "invalid value '99999999999' for --stop-delta"},
      {"--stop-delta=2147483648", "invalid value '2147483648' for --stop-delta"},
      {"--stop-delta=4294967297", "invalid value '4294967297' for --stop-delta"},  // 1 once wrapped
      {"--stop-delta=+5", "invalid value '+5' for --stop-delta"},
      {"--stop-delta= 5", "invalid value ' 5' for --stop-delta"},
      {"--stop-delta=0x10", "invalid value '0x10' for --stop-delta"},
      {"--stop-delta=1.5", "invalid value '1.5' for --stop-delta"},
      {"--assert-level=fatal", "invalid value 'fatal' for --assert-level"},
      {"--assert-level=", "invalid value '' for --assert-level"},
      {"--assert-level=WARNING", "invalid value 'WARNING' for --assert-level"},
      {"--ieee-asserts=on", "invalid value 'on' for --ieee-asserts"},
      {"--ieee-asserts=", "invalid value '' for --ieee-asserts"},
      {"--activity=some", "invalid value 'some' for --activity"},
      {"--activity=", "invalid value '' for --activity"},
      {"--help=yes", "unknown option '--help=yes'"},
      {"--stats=1", "unknown option '--stats=1'"},
      {"", "unknown option ''"},
      {"-", "unknown option '-'"},
      {"--", "unknown option '--'"},
      {"-g", "unknown option '-g'"},
      {"-gwidth", "invalid generic override '-gwidth'"},
      {"-g=4", "invalid generic override '-g=4'"},
      {"--wave=waves", "the runtime's own wave format (--wave=) is not supported; write waveforms with --fst="},
      {"--vcd=", "missing file name for --vcd="},
      {"--vcdgz=", "missing file name for --vcdgz="},
      {"--fst=", "missing file name for --fst="},
      {"--vcdz=x", "unknown option '--vcdz=x'"},
  };
  for (auto [arg, start] : cases) {
    ParseResult r = parse_options({arg});
    // Only the start of the message is compared, so a hint may follow it. substr stops at the end
    // of a shorter message, so an empty error, meaning the argument was accepted, fails the
    // comparison instead of throwing.
    EXPECT_EQ(r.error.substr(0, std::string(start).size()), start) << arg << ": " << r.error;
  }
}

// "10us" is a valid time, so the refusal comes from the blank alone. The error concerns the first
// argument, not "10us" as an unknown option, and is compared whole, unlike in the table above.
TEST(CommandLine, ValueAfterABlankIsNotTheOptionsValue) {
  EXPECT_EQ(parse_options({"--stop-time", "10us"}).error,
            "missing value for --stop-time: write it as --stop-time=TIME");
}
