// Every text the runtime prints, in one place, grouped by who prints it.
// A text marked "format" is a printf format; the others are printed as they
// are, or joined with what the comment shows in capitals.
#pragma once

namespace sim::msg {

// Report lines, information and error lines (report.cpp).
inline constexpr const char kErrorTag[] = ":error: ";  // "PROG:error: TEXT"
inline constexpr const char kInfoTag[] = ":info: ";    // "PROG:info: TEXT"
// format: the part of a report line after the file name, up to the message:
// "FILE:LINE:COL:@TIME:(assertion SEVERITY): MESSAGE".
inline constexpr const char kReportLine[] = ":%d:%d:@%s:(%s %s): ";
inline constexpr const char kAssertion[] = "assertion";
inline constexpr const char *const kSeverity[] = {"note", "warning", "error", "failure"};
inline constexpr const char kUnknown[] = "?";  // a file or name the design left out
inline constexpr const char kAt[] = " at ";     // "... at FILE:LINE"
inline constexpr const char kSimulationFailed[] = "simulation failed";
inline constexpr const char kElaborationFailed[] = "error during elaboration";
inline constexpr const char kStdoutWrite[] = "error writing standard output";
inline constexpr const char kStderrWrite[] = "error writing standard error";
// format: the --stats line, on standard error.
inline constexpr const char kStats[] =
    "%s: stats: simulated %s in %.6f s wall; %llu process runs, %llu time steps, %llu cycles, "
    "%zu signals, %zu processes; peak memory %ld KiB\n";

// Start-up and the end of a run (main.cpp).
inline constexpr const char kFlagsInconsistent[] = "runtime is not consistent with the flags used for your design";
inline constexpr const char kUnhandledResolution[] = "unhandled time resolution";
inline constexpr const char kTryHelp[] = "try '%s --help' for the list of options";  // format: the program
inline constexpr const char kStoppedByStopTime[] = "simulation stopped by --stop-time @";  // "...@TIME"
// format: the limit, the time.
inline constexpr const char kStoppedByStopDelta[] = "simulation stopped by --stop-delta: more than %u delta cycles @%s";
// format: the signal's name (below), the time.
inline constexpr const char kInterrupted[] = "simulation interrupted by %s @%s";
inline constexpr const char kSigint[] = "SIGINT";
inline constexpr const char kSigterm[] = "SIGTERM";
inline constexpr const char kSighup[] = "SIGHUP";
inline constexpr const char kOtherSignal[] = "a signal";

// Where a fatal error of the simulation happened (hierarchy.cpp):
//   in process PATH
//     at @TIME, delta cycle N
//     process NAME at FILE:LINE:COL
//     instance NAME of UNIT at FILE:LINE:COL   (one per level)
//     top UNIT(BODY) at FILE:LINE:COL
inline constexpr const char kInProcess[] = "in process ";
inline constexpr const char kAtDelta[] = "  at @%s, delta cycle %u";  // format: the time, the delta cycle
inline constexpr const char kTraceProcess[] = "  process ";
inline constexpr const char kTraceInstance[] = "  instance ";
inline constexpr const char kTraceTop[] = "  top ";
inline constexpr const char kTraceOf[] = " of ";

// The command line (options.cpp).
// "invalid value 'VALUE' for OPTION: expected WHAT", WHAT one of kExpect*.
inline constexpr const char kInvalidValue[] = "invalid value '";
inline constexpr const char kInvalidValueFor[] = "' for ";
inline constexpr const char kInvalidValueExpected[] = ": expected ";
inline constexpr const char kExpectTime[] =
    "a whole number of fs, ps, ns, us, ms, sec, min or hr (such as 10200us), not beyond the largest time";
inline constexpr const char kExpectDelta[] = "a whole number from 1 to 2147483647";
inline constexpr const char kExpectAssertLevel[] = "note, warning, error, failure or none";
inline constexpr const char kExpectIeeeAsserts[] = "enable or disable";
inline constexpr const char kExpectActivity[] = "none, min or all";
// "missing value for OPTION: write it as OPTION=VALUE"
inline constexpr const char kMissingValue[] = "missing value for ";
inline constexpr const char kMissingValueWrite[] = ": write it as ";
inline constexpr const char kMissingFile[] = "missing file name for ";  // "...OPTION="
inline constexpr const char kNoWave[] =
    "the runtime's own wave format (--wave=) is not supported; write waveforms with --fst=FILE or --vcd=FILE";
// "invalid generic override 'ARG': expected -gNAME=VALUE"
inline constexpr const char kBadGeneric[] = "invalid generic override '";
inline constexpr const char kBadGenericExpected[] = "': expected -gNAME=VALUE";
inline constexpr const char kUnknownOption[] = "unknown option '";  // "...ARG'"
// The --help text: "Usage: PROG" and the rest.
inline constexpr const char kHelpUsage[] = "Usage: ";
inline constexpr const char kHelpText[] =
    " [OPTION]...\n"
    "Simulates the design and its test bench.\n"
    "\n"
    "Options:\n"
    "  --stop-time=TIME      end the run at TIME: a whole number with a unit\n"
    "                        (fs, ps, ns, us, ms, sec, min, hr), as 10200us\n"
    "  --stop-delta=N        end the run after N delta cycles at one time (default 5000)\n"
    "  --assert-level=LEVEL  stop at an assertion of LEVEL or above: note, warning,\n"
    "                        error, failure (default) or none\n"
    "  --ieee-asserts=MODE   enable (default) or disable the standard packages' assertions\n"
    "  --activity=LEVEL      track signal activity: none, min (default) or all\n"
    "  -gNAME=VALUE          override the generic NAME of the top unit\n"
    "  --vcd=FILE            write the signals' waveforms to FILE in VCD\n"
    "  --vcdgz=FILE          the same, gzip-compressed\n"
    "  --fst=FILE            write the waveforms to FILE in FST, with the\n"
    "                        enumeration signals the VCD forms leave out\n"
    "  --stats               print the kernel's counters on standard error at the end\n"
    "  --help                print this text and exit\n"
    "\n"
    "A repeated option takes its last value.\n"
    "Exit status: 0 at the stop time, the delta-cycle limit or the end of events;\n"
    "1 after a stopping assertion, a run-time error or a bad command line.\n";

// Fatal errors found in the design's calls (abi.cpp).
inline constexpr const char kAssertionFailed[] = "assertion failed";
inline constexpr const char kBoundCheck[] = "bound check failure at ";         // "...FILE:LINE"
inline constexpr const char kUnknownErrorCode[] = "unknown error code ";      // "...CODE at FILE:LINE"
inline constexpr const char kNoGeneric[] = "cannot find in top entity generic ";  // "...'NAME'"
inline constexpr const char kNegativeWait[] = "negative delay in wait at ";       // "...FILE:LINE"
inline constexpr const char kSecondaryStackOverflow[] = "secondary stack overflow";
inline constexpr const char kOutOfMemory[] = "out of memory";
inline constexpr const char kPackageListFull[] = "package list full";
inline constexpr const char kWaitInSensitized[] = "wait statement in a process with a sensitivity list";
inline constexpr const char kNoProcess[] = "no process registered";

// Fatal errors of the kernel (kernel.cpp).
inline constexpr const char kNegativeDelay[] = "negative delay";
// format: the delay, the time.
inline constexpr const char kTimeOverflow[] = "time overflow: %s after %s is beyond the largest time";
inline constexpr const char kUnresolvedSources[] = "several drivers for an unresolved signal";
inline constexpr const char kNoDriver[] = "the process has no driver for this signal";

// Waveform files (wave/): "PROG:error: WHAT'PATH': REASON", WHAT one of
// the first two, REASON the system's text for an errno or one of the rest.
inline constexpr const char kWaveCannotOpen[] = "cannot open waveform file ";
inline constexpr const char kWaveCannotWrite[] = "cannot write waveform file ";
inline constexpr const char kWaveSameFile[] = "the same file as ";  // "...OPTION=PATH"
inline constexpr const char kWaveNotRegular[] = "not a regular file";
inline constexpr const char kWaveNoTemporary[] = "cannot create a temporary file: ";  // "...REASON"
inline constexpr const char kWaveWriteError[] = "write error";
inline constexpr const char kWaveNoCompression[] = "cannot start compression";
inline constexpr const char kWaveCompressionFailed[] = "compression failed";

}  // namespace sim::msg
