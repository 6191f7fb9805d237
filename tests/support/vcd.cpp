/*
 * Parses VCD text into a Trace and answers questions about it by path. The header gives each
 * variable a path, built from the stack of open scopes, and an identifier code; the value changes
 * that follow are stored under the code alone. A lookup therefore goes from path to code to
 * changes, and paths declared with one code share one list. at() and times_of() both read through
 * changes().
 */
#include "vcd.hpp"

#include <fstream>
#include <sstream>

namespace simtest {

std::ostream &operator<<(std::ostream &o, const Change &c) { return o << "#" << c.time << " " << c.value; }

const std::vector<Change> &Trace::changes(const std::string &path) const {
  // Static, so that the reference returned for an unknown path, or one without changes, stays
  // valid.
  static const std::vector<Change> none;
  auto c = code.find(path);
  if (c == code.end()) return none;
  auto it = by_code.find(c->second);
  return it == by_code.end() ? none : it->second;
}

std::string Trace::at(const std::string &path, int64_t t) const {
  std::string v = "?";
  // The last change not after t wins, which relies on the list being in file order. The "?"
  // remains when the path is unknown or has no value yet.
  for (const Change &c : changes(path))
    if (c.time <= t) v = c.value;
  return v;
}

std::vector<int64_t> Trace::times_of(const std::string &path, const std::string &v) const {
  std::vector<int64_t> times;
  for (const Change &c : changes(path))
    if (c.value == v) times.push_back(c.time);
  return times;
}

namespace {

// A reader left-extends a short vector value: with '0' after a 0 or 1,
// with the letter itself otherwise.
std::string extend(const std::string &bits, size_t width) {
  // At width 4, "10" becomes "0010" and "x" becomes "xxxx".
  if (bits.empty() || bits.size() >= width) return bits;
  char pad = bits[0] == '0' || bits[0] == '1' ? '0' : bits[0];
  return std::string(width - bits.size(), pad) + bits;
}

}  // namespace

Trace parse_vcd(const std::string &text) {
  Trace t;
  std::istringstream in(text);
  std::vector<std::string> scope;
  std::map<std::string, size_t> width;
  int64_t now = 0;
  auto until_end = [&](std::string *into) {
    for (std::string w; in >> w && w != "$end";)
      if (into) *into += (into->empty() ? "" : " ") + w;
  };
  for (std::string tok; in >> tok;) {
    if (tok == "$date") {
      until_end(&t.date);
    } else if (tok == "$version") {
      until_end(&t.version);
    } else if (tok == "$timescale") {
      until_end(&t.timescale);
    } else if (tok == "$scope") {
      std::string type, name;
      in >> type >> name;
      until_end(nullptr);
      scope.push_back(name);
    } else if (tok == "$upscope") {
      until_end(nullptr);
      if (!scope.empty()) scope.pop_back();
    } else if (tok == "$var") {
      std::string type, code, name, range;
      size_t w = 0;
      in >> type >> w >> code >> name;
      until_end(&range);
      std::string path;
      for (const std::string &s : scope) path += s + ".";
      path += name;
      t.order.push_back(path);
      t.decl[path] = type + " " + std::to_string(w) + (range.empty() ? "" : " " + range);
      t.code[path] = code;
      // Kept by code because a change line names only the code; extend() needs the width there.
      width[code] = w;
    } else if (tok == "$enddefinitions") {
      until_end(nullptr);
      t.complete = true;
    } else if (tok == "$dumpvars" || tok == "$end") {
    } else if (tok[0] == '$') {
      // Skips the body of other sections. $dumpvars loses only its keyword above, so the initial
      // values inside it are read as ordinary changes.
      until_end(nullptr);
    } else if (tok[0] == '#') {
      now = std::stoll(tok.substr(1));
      t.end = now;
    } else if (tok[0] == 'b' || tok[0] == 'B') {
      std::string code;
      in >> code;
      t.by_code[code].push_back({now, extend(tok.substr(1), width[code])});
    } else {
      // A scalar change is one token: "1!" is value "1" for code "!".
      t.by_code[tok.substr(1)].push_back({now, tok.substr(0, 1)});
    }
  }
  return t;
}

std::string slurp(const std::string &path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

Trace read_vcd(const std::string &path) { return parse_vcd(slurp(path)); }

}  // namespace simtest
