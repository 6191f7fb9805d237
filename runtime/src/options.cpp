/*
 * Turns the command line into an Options value or an error text. parse_options walks the arguments
 * from left to right; take_value splits the --name=value forms, and the matching branch checks the
 * value and stores it over the default. The first argument that fails ends the walk, with a
 * message in which shown has escaped what the user typed. Nothing is printed here: main prints the
 * error or the help text and ends the program.
 */
#include "options.hpp"

#include <charconv>

#include "messages.hpp"

namespace sim {

namespace {

// "--name=value": the value, or nothing when arg is not that option.
bool take_value(std::string_view arg, std::string_view name, std::string_view &value) {
  // The size test comes first, so that arg[name.size()] is inside the argument. The '=' must
  // follow the name directly: "--vcdgz=a" is not taken for "--vcd", because the character after
  // the prefix is 'g'.
  if (arg.size() < name.size() + 1 || arg.substr(0, name.size()) != name || arg[name.size()] != '=')
    return false;
  value = arg.substr(name.size() + 1);
  return true;
}

// For --stop-delta=0 this gives "invalid value '0' for --stop-delta: expected a whole number from
// 1 to 2147483647".
std::string bad_value(std::string_view option, std::string_view value, std::string_view expected) {
  return msg::kInvalidValue + shown(value) + msg::kInvalidValueFor + std::string(option) +
         msg::kInvalidValueExpected + std::string(expected);
}

// The options written --NAME=VALUE, with the name the help text gives the
// value: given as NAME alone (as in "--stop-time 10us"), each says so. The
// names are held in the table itself: a table of pointers would cost a
// relocation each at every start.
struct ValueOption {
  // The longest names have 14 characters, which with the closing null fit in 16; a longer
  // initializer does not compile.
  char name[16], value[8];
};
constexpr ValueOption kValueOptions[] = {
    {"--stop-time", "TIME"}, {"--stop-delta", "N"}, {"--assert-level", "LEVEL"}, {"--ieee-asserts", "MODE"},
    {"--activity", "LEVEL"}, {"--vcd", "FILE"},     {"--vcdgz", "FILE"},         {"--fst", "FILE"}};

// The error for an argument that is no option.
std::string not_an_option(std::string_view arg) {
  // The whole argument must equal the name, so "--stop-time" gets the hint to write
  // --stop-time=TIME, while "--stop-timer" is reported as unknown.
  for (const ValueOption &option : kValueOptions)
    if (arg == option.name)
      return msg::kMissingValue + std::string(option.name) + msg::kMissingValueWrite + option.name + "=" +
             option.value;
  if (arg == "--wave") return msg::kNoWave;
  return msg::kUnknownOption + shown(arg) + "'";
}

}  // namespace

std::string shown(std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    // The unsigned value matters where char is signed: bytes from 0x80 up would be negative and
    // get escaped, but they must pass unchanged to keep UTF-8 text readable. An escape character
    // comes out as \x1b.
    if (u >= 0x20 && u != 0x7f) out += c;
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c == '\r') out += "\\r";
    else out += {'\\', 'x', hex[u >> 4], hex[u & 15]};
  }
  return out;
}

ParseResult parse_options(const std::vector<std::string_view> &args) {
  ParseResult r;
  Options &o = r.options;
  // An error returns r with the options decoded so far still in it; main reads stats from it
  // before it looks at the error.
  for (std::string_view arg : args) {
    std::string_view v;
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--stats") {
      o.stats = true;
    } else if (take_value(arg, "--stop-time", v)) {
      auto t = parse_time(v);
      if (!t) {
        r.error = bad_value("--stop-time", v, msg::kExpectTime);
        return r;
      }
      o.stop_time = *t;
    } else if (take_value(arg, "--stop-delta", v)) {
      uint32_t n = 0;
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      // from_chars stops at the first character that is no digit, so "10x" is caught by end and
      // not by ec. ec tells of a number too large for 32 bits, and the last test refuses
      // 2147483648, which still fits in n.
      if (v.empty() || ec != std::errc() || end != v.data() + v.size() || n == 0 || n > INT32_MAX) {
        r.error = bad_value("--stop-delta", v, msg::kExpectDelta);
        return r;
      }
      o.stop_delta = n;
    } else if (take_value(arg, "--assert-level", v)) {
      static constexpr std::pair<std::string_view, AssertLevel> levels[] = {
          {"note", AssertLevel::Note},   {"warning", AssertLevel::Warning}, {"error", AssertLevel::Error},
          {"failure", AssertLevel::Failure}, {"none", AssertLevel::None}};
      bool found = false;
      for (auto &[name, level] : levels)
        if (v == name) o.assert_level = level, found = true;
      if (!found) {
        r.error = bad_value("--assert-level", v, msg::kExpectAssertLevel);
        return r;
      }
    } else if (take_value(arg, "--ieee-asserts", v)) {
      if (v == "enable") o.ieee_asserts = true;
      else if (v == "disable") o.ieee_asserts = false;
      else {
        r.error = bad_value("--ieee-asserts", v, msg::kExpectIeeeAsserts);
        return r;
      }
    } else if (take_value(arg, "--activity", v)) {
      if (v == "none") o.activity = Activity::None;
      else if (v == "min") o.activity = Activity::Min;
      else if (v == "all") o.activity = Activity::All;
      else {
        r.error = bad_value("--activity", v, msg::kExpectActivity);
        return r;
      }
    } else if (take_value(arg, "--vcd", v) || take_value(arg, "--vcdgz", v) || take_value(arg, "--fst", v)) {
      // The three options share one branch, so the name is cut out again to choose the field. The
      // '=' is certain to be there, since take_value matched.
      std::string_view option = arg.substr(0, arg.find('='));
      if (v.empty()) {
        r.error = msg::kMissingFile + std::string(option) + "=";
        return r;
      }
      std::string &file = option == "--vcd" ? o.vcd : option == "--vcdgz" ? o.vcdgz : o.fst;
      file = v;
    } else if (take_value(arg, "--wave", v)) {
      r.error = msg::kNoWave;
      return r;
    } else if (arg.size() > 2 && arg.substr(0, 2) == "-g") {
      // The first '=' splits the text: -gW=a=b gives the name W and the value "a=b". An empty
      // value is accepted, an empty name is not. Repeated names are all kept, in order.
      std::string_view assignment = arg.substr(2);
      size_t eq = assignment.find('=');
      if (eq == std::string_view::npos || eq == 0) {
        r.error = msg::kBadGeneric + shown(arg) + msg::kBadGenericExpected;
        return r;
      }
      o.generics.emplace_back(std::string(assignment.substr(0, eq)), std::string(assignment.substr(eq + 1)));
    } else {
      r.error = not_an_option(arg);
      return r;
    }
  }
  return r;
}

std::string help_text(std::string_view prog) {
  return msg::kHelpUsage + std::string(prog) + msg::kHelpText;
}

}  // namespace sim
