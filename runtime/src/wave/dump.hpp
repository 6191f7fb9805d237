// Waveform output: the files that --vcd=, --vcdgz= and --fst= ask for.
#pragma once

#include "options.hpp"

namespace sim::wave {

// Before elaboration: opens the files the options name, so that a path
// that cannot be written fails before anything runs. On failure prints
// the reason and ends the program with status 1, leaving no file behind.
void open_files(const Options &options);

// After elaboration: writes each file's header from the design's scopes.
// From then on the values follow the kernel's time steps, and the files
// are completed and closed whichever way the run ends.
void start();

}  // namespace sim::wave
