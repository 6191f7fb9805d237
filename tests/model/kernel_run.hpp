// Runs a design on the real kernel, built through the ABI as design code
// builds it, in a child process (a run may end the program), and turns what
// it prints and what it does into the model's trace (model.hpp).
#pragma once

#include <string>
#include <vector>

#include "design.hpp"

namespace model {

std::vector<std::string> run_kernel(const Design &d);

}  // namespace model
