// Runs a built program and captures what it prints, for program-level tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace simtest {

struct RunResult {
  int status = -1;     // exit status, or 128 + signal number
  std::string out;     // standard output
  std::string err;     // standard error
  std::vector<std::string> lines() const;  // standard output split into lines
};

// Runs program with args (no shell involved); stdin is /dev/null. A
// program that cannot be run fails the test, naming it, and gives status 127.
RunResult run(const std::string &program, const std::vector<std::string> &args);

// Whether program can be run; the failure says which and why. For tools a
// test needs beside the programs built here: ASSERT_TRUE(runnable(p)) << hint.
::testing::AssertionResult runnable(const std::string &program);

// Whether GTKWave's converters, VCD2FST and FST2VCD, can be run.
::testing::AssertionResult converters();

// Path of a program built in this tree (directory given by SIM_BIN_DIR).
std::string bin(const std::string &name);

}  // namespace simtest
