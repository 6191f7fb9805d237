// Report lines, fatal errors and the single exit path of a run.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "sim/abi.h"

namespace sim {

enum class Phase { Startup, Elaboration, Simulation };

void set_program_name(const char *argv0);
const std::string &program_name();
void set_phase(Phase p);
Phase phase();

// "file:line:col:@time:(assertion severity): message"
void print_report(const __sim_location *loc, int severity, const char *msg, size_t len);

// "prog:info: text"
void print_info(std::string_view text);

// Prints "prog:error: text"; then, during simulation, the running process's
// path and back-trace when with_process is set, and "simulation failed"
// (during elaboration: "error during elaboration"). Ends with status 1.
[[noreturn]] void fatal(std::string_view text, bool with_process = true);

// The one way a program ends once started: closes waveform files, flushes
// standard output and turns a write error into a failure.
[[noreturn]] void finish(int status);

}  // namespace sim
