// Runs a design on the real kernel, built through the ABI as design code
// builds it, in a child process (a run may end the program), and turns what
// it prints and what it does into the model's trace (model.hpp).
#pragma once

#include <string>
#include <vector>

#include "design.hpp"

namespace model {

std::vector<std::string> run_kernel(const Design &d);

// The same in this process, for a design the model runs to no fatal error
// (a fatal error, which would end the program, aborts it instead). Its
// kernel code then counts for a fuzzer's coverage.
std::vector<std::string> run_kernel_here(const Design &d);

}  // namespace model
