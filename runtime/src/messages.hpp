// Every text the runtime prints, in one place.
#pragma once

namespace sim::msg {

inline constexpr const char kErrorTag[] = ":error: ";
inline constexpr const char kInfoTag[] = ":info: ";
inline constexpr const char kAssertion[] = "assertion";
inline constexpr const char *const kSeverity[] = {"note", "warning", "error", "failure"};

inline constexpr const char kAssertionFailed[] = "assertion failed";
inline constexpr const char kBoundCheck[] = "bound check failure at ";
inline constexpr const char kUnknownErrorCode[] = "unknown error code ";
inline constexpr const char kInProcess[] = "in process ";
inline constexpr const char kSimulationFailed[] = "simulation failed";
inline constexpr const char kElaborationFailed[] = "error during elaboration";
inline constexpr const char kFlagsInconsistent[] = "runtime is not consistent with the flags used for your design";
inline constexpr const char kUnhandledResolution[] = "unhandled time resolution";
inline constexpr const char kNoGeneric[] = "cannot find in top entity generic ";
inline constexpr const char kStoppedByStopTime[] = "simulation stopped by --stop-time @";
inline constexpr const char kStoppedByStopDelta[] = "simulation stopped by --stop-delta: more than %u delta cycles @%s";
inline constexpr const char kNegativeDelay[] = "negative delay";
inline constexpr const char kTimeOverflow[] = "time overflow: %s after %s is beyond the largest time";
inline constexpr const char kSecondaryStackOverflow[] = "secondary stack overflow";
inline constexpr const char kOutOfMemory[] = "out of memory";
inline constexpr const char kUnresolvedSources[] = "several drivers for an unresolved signal";
inline constexpr const char kNoDriver[] = "the process has no driver for this signal";
inline constexpr const char kWaitInSensitized[] = "wait statement in a process with a sensitivity list";
inline constexpr const char kNoProcess[] = "no process registered";
inline constexpr const char kInterrupted[] = "simulation interrupted by %s @%s";
inline constexpr const char kStdoutWrite[] = "error writing standard output";
inline constexpr const char kStderrWrite[] = "error writing standard error";
inline constexpr const char kWaveCannotOpen[] = "cannot open waveform file ";
inline constexpr const char kWaveCannotWrite[] = "cannot write waveform file ";
inline constexpr const char kWaveSameFile[] = "the same file as ";
inline constexpr const char kTryHelp[] = "try '%s --help' for the list of options";

}  // namespace sim::msg
