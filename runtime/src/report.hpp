// The text a run prints: report lines, information lines, fatal errors and
// the --stats line, and the standard streams they go to. Knows nothing of
// the kernel: it is passed what it prints, and asks a registered hook where
// a fatal error happened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "sim/abi.h"
#include "time.hpp"

namespace sim {

enum class Phase { Startup, Elaboration, Simulation };

void set_program_name(const char *argv0);
const std::string &program_name();
void set_phase(Phase p);
Phase phase();

// At start, before any file is opened: gives each closed standard
// descriptor a stand-in on which writes fail, so that no file takes its
// number and what is written there still counts as lost; makes standard
// output line-buffered on a terminal, fully buffered elsewhere; and has the
// end of the program flush both output streams, a failure of either being
// an "error writing ..." line on the other and status 1.
void setup_standard_streams();

// "file:line:col:@now:(assertion severity): message". Once standard output
// has failed the run is asked to stop: the rest would be lost too.
void print_report(Time now, const __sim_location *loc, int severity, const char *msg, size_t len);

// "prog:info: text"
void print_info(std::string_view text);

// "prog:error: text" on stream, in one write: every error line goes
// through here.
void print_error(std::FILE *stream, std::string_view text);

// The lines that locate a fatal error of the simulation ("in process ...",
// the time, the back-trace), none when no process is running.
using FaultLocation = std::vector<std::string> (*)();
void set_fault_location(FaultLocation where);

// Prints "prog:error: text"; then, during simulation, where it happened
// when with_process is set, and "simulation failed" (during elaboration:
// "error during elaboration"). Ends with status 1.
[[noreturn]] void fatal(std::string_view text, bool with_process = true);

// What --stats prints, on standard error, with the wall time since
// start_stats_clock (called at start: the clock is read only when asked
// for) and the peak memory.
struct RunStats {
  Time simulated = 0;
  uint64_t process_runs = 0, time_steps = 0, cycles = 0;
  size_t signals = 0, processes = 0;
};
void start_stats_clock();
void print_stats(const RunStats &s);

}  // namespace sim
