/*
 * Builds a design through the runtime's C interface, lets the kernel run it while stdout is
 * captured, and turns the captured text into trace lines. run_design clears the kernel, sets its
 * options, then elaborates and runs a Run. The kernel calls one static routine for all processes;
 * it goes through g_run to resume, which prints a cycle header when needed and calls run_process
 * with the Run as its Backend. Lines printed here begin with '#', which is how normalise tells
 * them from the runtime's own messages. g_run must be set before the kernel runs and is cleared
 * afterwards.
 */
#include "kernel_run.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "exit.hpp"
#include "hierarchy.hpp"
#include "ieee/packages.h"
#include "kernel.hpp"
#include "report.hpp"
#include "sim/abi.h"

namespace model {

namespace {

// Each level points to its parent, from architecture to entity to library. They have static
// storage because signals and processes are given the address of body.
const __sim_rti_library work = {SIM_RTI_LIBRARY, "work"};
const __sim_rti_block unit = {SIM_RTI_ENTITY, "g", 1, 1, kSourceFile, reinterpret_cast<const __sim_rti *>(&work), 0, nullptr};
const __sim_rti_block body = {SIM_RTI_ARCHITECTURE, "a", 2, 1, kSourceFile, reinterpret_cast<const __sim_rti *>(&unit), 0, nullptr};

// Integer and enumeration signals get this std_logic description too; between uses, just the kind,
// the mode and the activity mark differ.
__sim_rti_object signal_rti(bool has_active, __sim_rti_kind kind) {
  __sim_rti_object o{};
  o.kind = kind;
  o.name = "s";
  o.type = &ieee__std_logic_1164__std_logic__RTI;
  o.mode = kind == SIM_RTI_PORT ? SIM_MODE_IN : SIM_MODE_NONE;
  o.has_active = has_active;
  return o;
}
const __sim_rti_object marked_rti = signal_rti(true, SIM_RTI_SIGNAL);
const __sim_rti_object unmarked_rti = signal_rti(false, SIM_RTI_SIGNAL);
const __sim_rti_object marked_port = signal_rti(true, SIM_RTI_PORT);

// A process's record: what the runtime hands its routine.
struct Record {
  // The record's address is what the kernel hands back to the routine, which casts it to Record
  // and reads the index to learn which process to run.
  __sim_instance_head head{&body, nullptr};
  int index = 0;
};

// The signal's kind chooses the member: i32 for an integer, e8 for the rest. Reads and writes must
// agree on it.
union Slot {
  uint8_t e8;
  int32_t i32;
};

// The design as the kernel holds it, with the records its routines get.
struct Run : Backend {
  const Design &d;
  // The position here is the signal's number in the design, so elaboration must push exactly one
  // entry per SignalDef, in order.
  std::vector<__sim_signal *> sigs;
  // The kernel is given the addresses of these elements, so both arrays are allocated once and not
  // resized. A signal uses its entry in one of them, chosen by wide().
  std::unique_ptr<uint8_t[]> e8;
  std::unique_ptr<int32_t[]> i32;
  std::vector<Record> records;
  std::vector<__sim_rti_process> rtis;
  // The process descriptions in rtis point into these strings, so they must stay unchanged and in
  // place for the whole run.
  std::vector<std::string> names;
  std::vector<std::vector<std::pair<int, Slot *>>> slots;  // per process: signal, direct driver slot
  // Slots are allocated one by one so that their addresses hold while this vector grows; the
  // kernel and the slots table both keep such addresses.
  std::vector<std::unique_ptr<Slot>> slot_store;
  std::vector<ProcState> states;
  int cur = 0;
  bool printed = false;  // a cycle header
  bool in_init = true;
  sim::Time last_now = -1;
  uint32_t last_delta = 0;

  explicit Run(const Design &design) : d(design) {}

  bool wide(int s) const { return d.signals[static_cast<size_t>(s)].kind == Kind::Int; }

  // The text must match Model::values character for character. A one-byte value below 9 prints as
  // a logic letter even for an enumeration: 3 gives "1", while 12 gives "12".
  std::string values() const {
    std::string v;
    for (size_t i = 0; i < sigs.size(); ++i) {
      v += " s" + std::to_string(i) + "=";
      if (wide(static_cast<int>(i))) v += std::to_string(i32[i]);
      else v += e8[i] < 9 ? std::string(1, kLogicChar[e8[i]]) : std::to_string(e8[i]);
    }
    return v;
  }

  // Signals come first because drivers and sensitivity refer to them. The driver and sensitivity
  // calls name no process, so they must directly follow the registration of the process they
  // belong to.
  void elaborate() {
    size_t ns = d.signals.size(), np = d.processes.size();
    e8 = std::make_unique<uint8_t[]>(ns);
    i32 = std::make_unique<int32_t[]>(ns);
    for (size_t i = 0; i < ns; ++i) {
      const SignalDef &sd = d.signals[i];
      // A value of -1 makes no call, so the signal falls under the announcement made for an
      // earlier one; the model carries its mark forward in the same way.
      if (sd.name_rti >= 0) __sim_signal_name_rti(sd.name_rti ? &marked_rti : &unmarked_rti, &body, nullptr);
      __sim_signal *s;
      if (sd.kind == Kind::Int) {
        // The initial value is stored before the kernel receives the variable's address.
        i32[i] = sd.init;
        s = __sim_create_signal_i32(&i32[i], nullptr, nullptr);
      } else {
        e8[i] = static_cast<uint8_t>(sd.init);
        s = __sim_create_signal_e8(&e8[i], sd.kind == Kind::Logic ? ieee__std_logic_1164__resolved_RESOLV : nullptr,
                                   nullptr);
      }
      if (sd.port_active) __sim_signal_merge_rti(s, &marked_port);
      if (sd.init_e8 >= 0) __sim_signal_init_e8(s, static_cast<uint8_t>(sd.init_e8));
      sigs.push_back(s);
    }
    // These vectors get their full size before addresses into them are handed out below; growing
    // them later would move the elements.
    records.resize(np);
    rtis.resize(np);
    names.resize(np);
    slots.resize(np);
    states.resize(np);
    for (size_t p = 0; p < np; ++p) {
      const ProcessDef &pd = d.processes[p];
      names[p] = "P" + std::to_string(p);
      rtis[p] = __sim_rti_process{SIM_RTI_PROCESS, names[p].c_str(), 10 + static_cast<int32_t>(p), 1, &body, 0};
      records[p].index = static_cast<int>(p);
      if (pd.sensitized) __sim_sensitized_process_register(&records[p], routine, &rtis[p], nullptr);
      else __sim_process_register(&records[p], routine, &rtis[p], nullptr);
      for (const DriverDef &dd : pd.drivers) {
        __sim_signal *s = sigs[static_cast<size_t>(dd.signal)];
        // A plain driver has no slot here: its values travel as arguments of the assignment call
        // in inertial().
        if (!dd.direct) {
          __sim_process_add_driver(s);
          continue;
        }
        slot_store.push_back(std::make_unique<Slot>());
        Slot *slot = slot_store.back().get();
        // The slot holds its starting value before the kernel learns of it. That value may differ
        // from the signal's own initial value.
        if (wide(dd.signal)) slot->i32 = dd.slot_init;
        else slot->e8 = static_cast<uint8_t>(dd.slot_init);
        __sim_signal_add_direct_driver(s, slot);
        slots[p].push_back({dd.signal, slot});
      }
      for (int s : pd.sens) __sim_process_add_sensitivity(sigs[static_cast<size_t>(s)]);
    }
  }

  static void routine(void *record);

  // The header is printed by the first process to run in a cycle, not by the cycle itself. A cycle
  // that resumes no process thus leaves no line, just as the model returns early from such a
  // cycle.
  void resume(int p) {
    sim::Kernel &k = sim::kernel();
    bool init = k.time_steps() == 0;
    // Initialization is part of the comparison, so leaving it starts a new header even if time and
    // delta are the same as before.
    if (!printed || init != in_init || k.now() != last_now || k.delta() != last_delta) {
      printed = true;
      in_init = init;
      last_now = k.now();
      last_delta = k.delta();
      if (init) {
        std::printf("#init v:%s\n", values().c_str());
      } else {
        std::string ev;
        for (size_t i = 0; i < sigs.size(); ++i)
          if (__sim_signal_event(sigs[i])) ev += " " + std::to_string(i);
        std::printf("#@%lld d=%u v:%s ev:%s\n", static_cast<long long>(k.now()), k.delta(), values().c_str(),
                    ev.c_str());
      }
    }
    std::printf("#run P%d\n", p);
    // write_slot finds the running process's slots through cur, so it has to be set before the
    // process's statements run.
    cur = p;
    run_process(d, p, states[static_cast<size_t>(p)], *this);
  }

  // ---- Backend: the ABI, as design code calls it ----------------------------------
  int32_t value(int s) override { return wide(s) ? i32[static_cast<size_t>(s)] : e8[static_cast<size_t>(s)]; }
  int32_t driving(int s) override {
    const __sim_signal *x = sigs[static_cast<size_t>(s)];
    return wide(s) ? x->driving_value.i32 : x->driving_value.e8;
  }
  bool has_active(int s) override { return sigs[static_cast<size_t>(s)]->has_active; }
  // This changes the slot alone; direct_assign is the call that tells the kernel to look at it.
  void write_slot(int s, int32_t v) override {
    for (auto &[sig, slot] : slots[static_cast<size_t>(cur)]) {
      if (sig != s) continue;
      if (wide(s)) slot->i32 = v;
      else slot->e8 = static_cast<uint8_t>(v);
    }
  }
  void direct_assign(int s) override { __sim_signal_direct_assign(sigs[static_cast<size_t>(s)]); }
  void inertial(int s, Time reject, uint8_t v, Time after) override {
    __sim_signal_start_assign_e8(sigs[static_cast<size_t>(s)], reject, v, after);
  }
  void wait_for(Time t) override { __sim_process_wait_timeout(t, kSourceFile, 1); }
  void set_timeout(Time t) override { __sim_process_wait_set_timeout(t, kSourceFile, 1); }
  void wait_on(int s) override { __sim_process_wait_add_sensitivity(sigs[static_cast<size_t>(s)]); }
  void suspend() override { __sim_process_wait_suspend(); }
  bool timed_out() override { return __sim_process_wait_timed_out() != 0; }
  void close() override { __sim_process_wait_close(); }
  void exit() override { __sim_process_wait_exit(); }
  // The source line is the message number and the column is 3, because the model writes the same
  // position into its report line.
  void report(const Stmt &s) override {
    std::string msg = "m" + std::to_string(s.id);
    void *mark = __sim_stack2_mark();
    if (s.image_of >= 0) {
      __sim_str image;
      __sim_image_i32(&image, value(s.image_of));
      // The image's characters are copied into msg before the release below, which gives back the
      // stack space taken since the mark.
      msg += " v=" + std::string(image.base, image.bounds->length);
    }
    __sim_stack2_release(mark);
    // The text is described as an array from 1 to its length. Text, bounds and location are
    // locals, valid just for the duration of the call below.
    const __sim_bounds bounds = {1, static_cast<int32_t>(msg.size()), SIM_DIR_TO, static_cast<uint32_t>(msg.size())};
    const __sim_str text = {msg.data(), &bounds};
    const __sim_location loc = {kSourceFile, s.id, 3};
    __sim_assert_failed(&text, s.severity, &loc);
  }
  bool rising(int s) override {
    return ieee__std_logic_1164__rising_edge(e8[static_cast<size_t>(s)], sigs[static_cast<size_t>(s)]);
  }
  bool falling(int s) override {
    return ieee__std_logic_1164__falling_edge(e8[static_cast<size_t>(s)], sigs[static_cast<size_t>(s)]);
  }
  uint8_t logic_not(uint8_t v) override { return ieee__std_logic_1164__notO1(v); }
};

// Points at a local of run_design and is null outside a run, which unforeseen_end uses to
// recognise an ordinary end of the program.
Run *g_run = nullptr;   // the design running now
bool g_guarded = false;  // and it runs in the fuzzer's own process

void Run::routine(void *record) { g_run->resume(static_cast<Record *>(record)->index); }

// The changes of each time step.
class StepLog : public sim::StepObserver {
 public:
  void end_of_step(sim::Time now, const std::vector<sim::Signal *> &changed) override {
    // Sorting gives the ascending order that the model gets from its std::set. The lines agree
    // because a signal's id is compared with its index in the design.
    std::vector<uint32_t> ids;
    for (const sim::Signal *s : changed) ids.push_back(s->id);
    std::sort(ids.begin(), ids.end());
    std::string ch;
    for (uint32_t i : ids) ch += " " + std::to_string(i);
    std::printf("#step @%lld ch:%s\n", static_cast<long long>(now), ch.c_str());
  }
};

// Registered with the end of the program: an end that the model did not
// foresee, in a run in the fuzzer's own process. A child forked after that
// registration inherits it, and ends as its run does.
bool unforeseen_end() {
  // The hook stays registered for the life of the process, so it must let other endings through:
  // those between runs, and those of a forked child, where g_guarded is false.
  if (!g_run || !g_guarded) return true;
  std::fflush(stdout);
  std::fprintf(stderr, "the kernel's run ended the program where the model foresaw no fatal error\ndesign:\n%s",
               dump(g_run->d).c_str());
  std::abort();
}

// Elaborates and runs the design, printing the trace; returns unless the
// run ends the program.
void run_design(const Design &d, bool guarded) {
  // The kernel frees nothing, by design; a run after another frees what the
  // one before made.
  for (sim::Signal *s : sim::kernel().signals()) {
    // The drivers go before the signal, whose list is needed to reach them, and both loops run
    // before reset() while the kernel's lists can still be walked.
    for (sim::Driver *dr : s->drivers) delete dr;
    delete s;
  }
  for (sim::Process *p : sim::kernel().processes()) delete p;
  sim::kernel().reset();
  sim::reset_top();
  // Options are filled in after the reset, so it cannot undo them. The design's numbers are cast
  // straight to the kernel's enumerations and must keep the same order.
  sim::Options &o = sim::kernel().options;
  o.stop_time = d.stop_time;
  o.stop_delta = d.stop_delta;
  o.assert_level = static_cast<sim::AssertLevel>(d.assert_level);
  o.activity = static_cast<sim::Activity>(d.activity);
  // Static, because the kernel keeps a pointer to the observer. It holds no state, so runs can
  // share it.
  static StepLog log;
  if (d.observed) sim::kernel().add_observer(&log);
  static bool guard_registered = false;
  if (guarded && !guard_registered) {
    sim::at_exit(sim::ExitStep::Files, unforeseen_end);
    guard_registered = true;
  }
  sim::set_fault_location(sim::fault_location);
  // Run owns the variables and slots the kernel's signals point to. They go away when this
  // function returns, and the next call deletes those signals before it does anything else.
  Run run(d);
  g_run = &run;
  g_guarded = guarded;
  sim::set_phase(sim::Phase::Elaboration);
  run.elaborate();
  sim::set_phase(sim::Phase::Simulation);
  sim::Ending e = sim::kernel().run();
  // The closing line, which the program prints from the ending.
  if (e == sim::Ending::StopTime)
    std::printf("#info stop-time @%s\n", sim::format_time(o.stop_time).c_str());
  else if (e == sim::Ending::DeltaLimit)
    std::printf("#info stop-delta @%s\n", sim::format_time(sim::kernel().now()).c_str());
  const char *how = e == sim::Ending::StopTime     ? "stop-time"
                    : e == sim::Ending::DeltaLimit ? "delta-limit"
                    : e == sim::Ending::NoEvents   ? "no-events"
                                                   : "stopped";
  // Must have the same layout as the line Model::end writes, including the values after the last
  // cycle.
  std::printf("#end %s @%lld d=%u v:%s\n", how, static_cast<long long>(sim::kernel().now()), sim::kernel().delta(),
              run.values().c_str());
  // From here on, an end of the program is no longer reported as unforeseen.
  g_run = nullptr;
}

bool starts(const std::string &s, const char *prefix) { return s.compare(0, std::strlen(prefix), prefix) == 0; }

// One line the child printed, in the trace's terms; empty to leave out.
std::string normalise(const std::string &line) {
  // The order of the tests matters: lines marked '#' are taken first, and the test for two leading
  // spaces must follow the one for "  at @", which it would also match.
  if (starts(line, "#")) return line.substr(1);
  const std::string prog = sim::program_name();
  if (starts(line, (prog + ":info: ").c_str())) {
    // The time is taken from the last '@', and the option named in the text tells which limit was
    // reached.
    std::string at = line.substr(line.rfind('@'));
    return line.find("--stop-time") != std::string::npos ? "info stop-time " + at : "info stop-delta " + at;
  }
  if (starts(line, (prog + ":error: ").c_str())) {
    // The 8 is the length of ":error: ". The cases below reduce the message to the short words the
    // model throws in Fatal.
    std::string text = line.substr(prog.size() + 8);
    if (text == "assertion failed") return "fatal assertion";
    if (starts(text, "time overflow")) return "fatal overflow";
    if (starts(text, "negative delay")) return "fatal negative delay";
    return "fatal " + text;
  }
  // Keeps what follows the last dot, so a path ending in ".P3" becomes "in P3".
  if (starts(line, "in process ")) return "in " + line.substr(line.rfind('.') + 1);
  if (starts(line, "  at @")) {
    // Position 5 is the '@' itself. A line that starts "  at @5ns," and ends in " 2" becomes "at
    // @5ns d=2".
    size_t comma = line.find(',');
    return "at " + line.substr(5, comma - 5) + " d=" + line.substr(line.rfind(' ') + 1);
  }
  if (starts(line, "  ")) return "";  // the back-trace
  if (line == "simulation failed") return line;
  // Whatever matched nothing above counts as a report, so unexpected output shows up as a
  // difference instead of being lost.
  return "report " + line;
}

std::vector<std::string> trace_of(const std::string &text, const std::string &status) {
  std::vector<std::string> trace;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a newline, as a killed child may leave, is still taken.
    if (end == std::string::npos) end = text.size();
    std::string line = normalise(text.substr(start, end - start));
    if (!line.empty()) trace.push_back(line);
    start = end + 1;
  }
  trace.push_back(status);
  return trace;
}

}  // namespace

std::vector<std::string> run_kernel(const Design &d) {
  // Text still buffered at the fork would be copied into the child and written a second time, into
  // the pipe.
  std::fflush(stdout);
  std::fflush(stderr);
  int fds[2];
  if (pipe(fds) != 0) return {"pipe failed"};
  pid_t pid = fork();
  if (pid == 0) {
    ::close(fds[0]);
    dup2(fds[1], 1);
    ::close(fds[1]);
    alarm(20);  // a kernel that hangs fails the comparison
    sim::setup_standard_streams();  // flushed however the run ends, as in a program
    run_design(d, false);
    // _exit skips the exit handlers inherited from the parent, and also stdio's flushing, so the
    // flush must be done by hand.
    std::fflush(stdout);
    _exit(0);
  }
  ::close(fds[1]);
  // The parent has closed its own write end by now; while it held one, read would not report the
  // end of the child's output.
  std::string text;
  char buf[1 << 16];
  for (;;) {  // to the end of the child's output, again after a signal (a fuzzer's timer)
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
    // The limit is 64 MiB. The child is then killed, and the trace ends in "killed by signal 9",
    // which no model trace contains.
    if (text.size() > (64u << 20)) {
      kill(pid, SIGKILL);
      break;
    }
  }
  ::close(fds[0]);
  int st = 0;
  // An interrupted wait is repeated, so that st is filled in and the child is reaped.
  while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
  }
  return trace_of(text, WIFEXITED(st) ? "status " + std::to_string(WEXITSTATUS(st))
                                      : "killed by signal " + std::to_string(WTERMSIG(st)));
}

std::vector<std::string> run_kernel_here(const Design &d) {
  char *buf = nullptr;
  size_t size = 0;
  FILE *saved = stdout;
  FILE *mem = open_memstream(&buf, &size);
  if (!mem) return {"open_memstream failed"};
  stdout = mem;
  run_design(d, true);
  // stdout is restored before the memory stream is closed, so it does not refer to a closed
  // stream. Closing also brings buf and size up to date, so they are read after it; the buffer is
  // then ours to free.
  stdout = saved;
  std::fclose(mem);
  std::string text(buf, size);
  std::free(buf);
  // Returning at all means the run did not end the program, hence the fixed status.
  return trace_of(text, "status 0");
}

}  // namespace model
