/*
 * Compares how the kernel and the model run one design, line by line through their traces. The
 * kernel runs first, because the model takes the process order of each cycle from the kernel's
 * trace: order alone then makes no difference, and a mismatch lies in what the processes or
 * signals did. A verdict that disagrees carries the dumped design and an excerpt of both traces.
 */
#include "check.hpp"

#include <cstdio>
#include <map>
#include <vector>

#include "kernel_run.hpp"
#include "model.hpp"

namespace model {

namespace {

// The kernel's run order of each cycle in its trace.
std::map<std::pair<Time, uint32_t>, std::vector<int>> run_orders(const std::vector<std::string> &trace) {
  std::map<std::pair<Time, uint32_t>, std::vector<int>> orders;
  std::vector<int> *current = nullptr;
  for (const std::string &line : trace) {
    long long t = 0;
    unsigned d = 0;
    int p = 0;
    // The header "@5 d=1" opens the list for time 5, delta 1, and later "run P" lines go there. An
    // "init" line closes it, so runs before the next header are not collected. The pointer stays
    // good as the map grows, since std::map does not move its elements.
    if (std::sscanf(line.c_str(), "@%lld d=%u", &t, &d) == 2) current = &orders[{t, d}];
    else if (line.compare(0, 4, "init") == 0) current = nullptr;
    else if (current && std::sscanf(line.c_str(), "run P%d", &p) == 1) current->push_back(p);
  }
  return orders;
}

// The lines from the cycle header before line i to a few lines after it.
std::string excerpt(const std::vector<std::string> &trace, size_t i) {
  // When i is past the end, the walk starts at the last line. Writing from + 12 > i rather than i
  // - 12 keeps the unsigned arithmetic from wrapping for small i.
  size_t from = i < trace.size() ? i : trace.size();
  while (from > 0 && from + 12 > i && trace[from - 1][0] != '@' && trace[from - 1].compare(0, 4, "init") != 0) --from;
  if (from > 0) --from;
  std::string out;
  for (size_t j = from; j < trace.size() && j < i + 4; ++j) out += (j == i ? "  > " : "    ") + trace[j] + "\n";
  if (i >= trace.size()) out += "  > (nothing more)\n";
  return out;
}

}  // namespace

Verdict check(const Design &d, bool in_process) {
  bool fatal = true;
  // A first model run without a given order looks for a fatal error, which would end this process
  // along with the kernel. Without in_process the flag stays true and the kernel runs in a child.
  if (in_process) fatal = simulate(d, [](Time, uint32_t) { return nullptr; }).trace.back() != "status 0";
  std::vector<std::string> kernel = fatal ? run_kernel(d) : run_kernel_here(d);
  auto orders = run_orders(kernel);
  ModelResult m = simulate(d, [&orders](Time t, uint32_t delta) -> const std::vector<int> * {
    auto it = orders.find({t, delta});
    return it == orders.end() ? nullptr : &it->second;
  });
  Verdict v;
  v.reordered = m.reordered;
  for (const std::string &line : m.trace)
    if (line.compare(0, 4, "end ") == 0 || line.compare(0, 6, "fatal ") == 0) v.ending = line.substr(0, line.find(" @"));
  size_t i = 0;
  while (i < kernel.size() && i < m.trace.size() && kernel[i] == m.trace[i]) ++i;
  // Both traces must end here: one that is merely the beginning of the other is a difference too.
  if (i == kernel.size() && i == m.trace.size()) return v;
  v.agree = false;
  v.detail = "design:\n" + dump(d) + "first difference at trace line " + std::to_string(i) + "\nkernel:\n" +
             excerpt(kernel, i) + "model:\n" + excerpt(m.trace, i);
  return v;
}

}  // namespace model
