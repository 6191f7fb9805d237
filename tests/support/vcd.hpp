// A VCD file as a reader sees it, for the tests that read waveforms.
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace simtest {

struct Change {
  int64_t time;
  std::string value;
  bool operator==(const Change &) const = default;
};

std::ostream &operator<<(std::ostream &o, const Change &c);

// Each variable under its full path ("noughtrig.uut.cpt"), vector values
// extended to their full width; a port shares its signal's changes.
struct Trace {
  bool complete = false;  // the header was closed by $enddefinitions
  std::string date, version, timescale;
  std::vector<std::string> order;           // the paths, as declared
  std::map<std::string, std::string> decl;  // path: "wire 4 [0:3]", "integer 32", ...
  std::map<std::string, std::string> code;  // path: identifier code
  std::map<std::string, std::vector<Change>> by_code;
  int64_t end = -1;  // the last time written

  const std::vector<Change> &changes(const std::string &path) const;
  // The value path holds at time t, after that time's changes.
  std::string at(const std::string &path, int64_t t) const;
  // The times at which path takes the value v.
  std::vector<int64_t> times_of(const std::string &path, const std::string &v) const;
};

Trace parse_vcd(const std::string &text);
Trace read_vcd(const std::string &path);

// The whole file, or "" when it cannot be read.
std::string slurp(const std::string &path);

}  // namespace simtest
