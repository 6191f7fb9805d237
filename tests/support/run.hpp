// Runs a built program and captures what it prints, for program-level tests.
#pragma once

#include <string>
#include <vector>

namespace simtest {

struct RunResult {
  int status = -1;     // exit status, or 128 + signal number
  std::string out;     // standard output
  std::string err;     // standard error
  std::vector<std::string> lines() const;  // standard output split into lines
};

// Runs program with args (no shell involved); stdin is /dev/null.
RunResult run(const std::string &program, const std::vector<std::string> &args);

// Path of a program built in this tree (directory given by SIM_BIN_DIR).
std::string bin(const std::string &name);

}  // namespace simtest
