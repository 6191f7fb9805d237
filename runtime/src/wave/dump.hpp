// Waveform output: the files that --vcd=, --vcdgz= and --fst= ask for.
#pragma once

#include "options.hpp"

namespace sim::wave {

// Before elaboration: opens the files the options name, so that a path
// that cannot be written, or a file named twice, fails before anything
// runs. On failure prints the reason and ends the program with status 1.
// Until start() every existing file keeps its contents, and a run that
// ends before leaves only the files that were there.
void open_files(const Options &options);

// After elaboration: empties the files and writes each one's header from
// the design's scopes. From then on the values follow the kernel's time
// steps, and the files are completed and closed whichever way the run ends.
void start();

}  // namespace sim::wave
