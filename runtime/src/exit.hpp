// How a program ends: one sequence that every ending takes, running the
// work that registered itself with it, and the interrupts that end a run
// early. Depends on no other part of the runtime.
#pragma once

namespace sim {

// The order of the work at the end: output files are completed first, then
// the summaries are written, then the standard streams are flushed.
enum class ExitStep { Files, Summary, Streams };

// Adds work to the end of the program, after the work already registered
// for the same step. It returns false when it could not write what it had
// to, which turns a status of 0 into 1.
using ExitWork = bool (*)();
void at_exit(ExitStep step, ExitWork work);

// The one way a program ends once started: runs the registered work, each
// piece once (an ending reached inside it carries on with the rest), then
// ends with status.
[[noreturn]] void finish(int status);

// Sets how to end the run at the end of the current time step. It is called
// from signal handlers, so it must be async-signal-safe.
void set_stop(void (*stop)());

// Asks for that: an output failed, so what follows would be lost.
void stop_run();

// From now on SIGINT, SIGTERM and SIGHUP (each unless the program started
// with it ignored) end the run through stop_run; a second one ends the
// program at once, with status 128 + its number.
void catch_interrupts();

// The signal that interrupted the run, or 0.
int interrupt_signal();

}  // namespace sim
