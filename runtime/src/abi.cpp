// The runtime's side of sim/abi.h: each entry point checks what the design
// passes and hands over to the kernel.
#include <cstdlib>
#include <cstring>
#include <string>

#include "hierarchy.hpp"
#include "kernel.hpp"
#include "messages.hpp"
#include "report.hpp"
#include "sim/abi.h"

using namespace sim;

namespace {

// Implements the calls design code makes, mostly by turning a handle back into the kernel's
// Signal, finding the process concerned and passing both to the kernel. Drivers, sensitivity and
// waits go to the running process or, if there is none, to the one registered last, so a process
// must be registered before they are set up. Misuse that is detected ends in a fatal message. A
// fixed buffer with mark and release serves for short-lived strings.
Signal *sig(__sim_signal *s) { return static_cast<Signal *>(s); }
const Signal *sig(const __sim_signal *s) { return static_cast<const Signal *>(s); }

// The process a call acts on: the running one, or during elaboration the
// one registered last.
[[gnu::noinline]] Process *elaborating_process() {
  Process *p = kernel().last_registered();
  if (!p) fatal(msg::kNoProcess);
  return p;
}

inline Process *current_process() {
  Process *p = kernel().current();
  if (!p) [[unlikely]]
    p = elaborating_process();
  return p;
}

// Shared by the timed waits, so both refuse a sensitized process and a negative time. Zero and
// SIM_TIME_MAX pass; file may be null.
Process *waiting_process(__sim_time t, const char *file, int32_t line) {
  Process *p = current_process();
  if (p->sensitized) fatal(msg::kWaitInSensitized);
  if (t < 0) fatal(std::string(msg::kNegativeWait) + (file ? file : msg::kUnknown) + ":" + std::to_string(line));
  return p;
}

// The secondary stack: scratch memory for values built while a statement
// runs, such as the images joined into a message. Fixed, so that the
// steady state allocates nothing.
alignas(16) char g_stack2[1 << 20];
size_t g_stack2_top = 0;

void *stack2_alloc(size_t n) {
  // Rounds up to a multiple of 16, so a top of 20 starts the next block at 32. As the buffer
  // itself is aligned to 16, each block is too.
  size_t start = (g_stack2_top + 15) & ~size_t{15};
  if (start + n > sizeof g_stack2) fatal(msg::kSecondaryStackOverflow);
  g_stack2_top = start + n;
  return g_stack2 + start;
}

void report_assertion(const __sim_str *m, int severity, const __sim_location *loc) {
  const char *text = m && m->base ? m->base : "";
  size_t len = m && m->bounds ? m->bounds->length : 0;
  print_report(kernel().now(), loc, severity, text, len);
  // The report is printed first, so the message is seen even when it ends the run. With a level of
  // 2, severities 2 and 3 stop the run while 0 and 1 only print.
  if (severity >= static_cast<int>(kernel().options.assert_level)) fatal(msg::kAssertionFailed);
}

}  // namespace

extern "C" {

void *__sim_malloc0(size_t size) {
  // A size of zero still asks for one byte, so a null result can only mean that memory ran out.
  void *p = std::calloc(1, size ? size : 1);
  if (!p) fatal(msg::kOutOfMemory, false);
  return p;
}

void __sim_rti_add_top(uint32_t nslots, const __sim_rti_block **packages, const __sim_rti_block *body, void *record) {
  Top &t = top();
  t.body = body;
  t.record = record;
  // Only the pointer is kept, so the caller's array must stay alive. The count restarts at 0
  // below, so this call has to come before the packages are added.
  t.packages = packages;
  t.nslots = nslots;
  t.npackages = 0;
}

void __sim_rti_add_package(const __sim_rti_block *package) {
  Top &t = top();
  // A null list is refused like a full one. With nslots at 3, the fourth package ends the run.
  if (!t.packages || t.npackages >= t.nslots) fatal(msg::kPackageListFull, false);
  t.packages[t.npackages++] = package;
}

void __sim_init_top_generics(void) {
  // The top units carry no generics, so any override names a missing one.
  for (auto &g : kernel().options.generics) fatal(std::string(msg::kNoGeneric) + "'" + shown(g.first) + "'", false);
}

void __sim_signal_name_rti(const __sim_rti_object *s, const __sim_rti_block *, void *) {
  kernel().announce_signal(s);
}

__sim_signal *__sim_create_signal_e8(uint8_t *value, __sim_resolver resolver, void *instance) {
  return kernel().create_signal(value, false, resolver, instance);
}

__sim_signal *__sim_create_signal_i32(int32_t *value, __sim_resolver resolver, void *instance) {
  return kernel().create_signal(value, true, resolver, instance);
}

void __sim_signal_init_e8(__sim_signal *s, uint8_t value) {
  // __sim_signal_assign_e8 compares against this driving value, so a first assignment of the same
  // value makes no transaction unless has_active is set.
  s->driving_value.e8 = value;
  s->last_value.e8 = value;
}

// An event is stamped with its cycle number, so it lapses when the cycle number moves on and no
// flag has to be cleared.
int __sim_signal_event(const __sim_signal *s) { return sig(s)->event_cycle == kernel().cycle(); }

void __sim_signal_merge_rti(__sim_signal *s, const __sim_rti_object *port) {
  // The mark is only ever set here, never cleared, so one marked port is enough when several are
  // bound to the same signal.
  if (kernel().options.activity == Activity::Min && port && port->has_active) s->has_active = 1;
}

void __sim_signal_add_direct_driver(__sim_signal *s, void *slot) { kernel().add_driver(current_process(), sig(s), slot); }

void __sim_signal_direct_assign(__sim_signal *s) { kernel().direct_assign(sig(s)); }

// The null slot tells this ordinary driver from a direct one, which passes the address its value
// is read from.
void __sim_process_add_driver(__sim_signal *s) { kernel().add_driver(current_process(), sig(s), nullptr); }

void __sim_signal_start_assign_e8(__sim_signal *s, __sim_time reject, uint8_t value, __sim_time after) {
  __sim_value v{};
  v.i32 = value;  // the kernel keeps narrow values as whole words
  // Takes the running process with no fallback to the last registered one, so this call belongs in
  // process routines, not in elaboration.
  kernel().inertial_assign(kernel().current(), sig(s), reject, v, after);
}

// The process data is found through the process's record (its loc); the
// runtime keeps no separate pointer to it.
void __sim_process_register(void *record, __sim_process_fn routine, const __sim_rti_process *rti, void *) {
  kernel().register_process(record, routine, rti, false);
}

void __sim_sensitized_process_register(void *record, __sim_process_fn routine, const __sim_rti_process *rti,
                                       void *) {
  // The true marks the process as sensitized, which later makes the wait calls that check it
  // refuse to go on.
  kernel().register_process(record, routine, rti, true);
}

void __sim_process_add_sensitivity(__sim_signal *s) { kernel().add_sensitivity(current_process(), sig(s)); }

void __sim_process_wait_timeout(__sim_time t, const char *file, int32_t line) {
  kernel().wait_for(waiting_process(t, file, line), t);
}

void __sim_process_wait_exit(void) { kernel().wait_exit(current_process()); }

void __sim_process_wait_set_timeout(__sim_time t, const char *file, int32_t line) {
  kernel().wait_set_timeout(waiting_process(t, file, line), t);
}

void __sim_process_wait_add_sensitivity(__sim_signal *s) { kernel().wait_add_signal(current_process(), sig(s)); }

void __sim_process_wait_suspend(void) {
  // Only checks the process: the deadline and the signals were already handed to the kernel by the
  // earlier steps of the wait.
  if (current_process()->sensitized) fatal(msg::kWaitInSensitized);
}

int __sim_process_wait_timed_out(void) { return current_process()->timed_out; }

void __sim_process_wait_close(void) { kernel().wait_close(current_process()); }

void __sim_assert_failed(const __sim_str *m, int severity, const __sim_location *loc) {
  report_assertion(m, severity, loc);
}

void __sim_ieee_assert_failed(const __sim_str *m, int severity, const __sim_location *loc) {
  // With the option off the assertion is dropped whole, so even a high severity neither prints nor
  // ends the run.
  if (kernel().options.ieee_asserts) report_assertion(m, severity, loc);
}

void __sim_bound_check_failed(const char *file, int32_t line) {
  fatal(std::string(msg::kBoundCheck) + (file ? file : msg::kUnknown) + ":" + std::to_string(line));
}

void __sim_program_error(const char *file, int32_t line, int32_t code) {
  fatal(std::string(msg::kUnknownErrorCode) + std::to_string(code) + msg::kAt + (file ? file : msg::kUnknown) + ":" +
            std::to_string(line),
        false);
}

void *__sim_stack2_mark(void) { return g_stack2 + g_stack2_top; }

void __sim_stack2_release(void *mark) {
  auto *m = static_cast<char *>(mark);
  // A mark above the current top is ignored, so release can only lower the top. Releasing an outer
  // mark also drops everything allocated after inner ones.
  if (m >= g_stack2 && m <= g_stack2 + g_stack2_top) g_stack2_top = static_cast<size_t>(m - g_stack2);
}

void __sim_image_i32(__sim_str *result, int32_t value) {
  // The longest image, -2147483648, takes 11 characters.
  char digits[12];
  // Widened because negating INT32_MIN does not fit in 32 bits.
  int64_t v = value;
  bool negative = v < 0;
  if (negative) v = -v;
  int n = 0;
  // Digits come out last first: -42 is stored as 2, 4, '-' and reversed below. Testing at the end
  // lets 0 yield one digit.
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v);
  if (negative) digits[n++] = '-';
  // Bounds and text both live on the secondary stack, so the result holds only until a mark taken
  // earlier is released. The text gets no terminating null; its length is in the bounds.
  auto *bounds = static_cast<__sim_bounds *>(stack2_alloc(sizeof(__sim_bounds)));
  char *text = static_cast<char *>(stack2_alloc(static_cast<size_t>(n)));
  for (int i = 0; i < n; ++i) text[i] = digits[n - 1 - i];
  *bounds = __sim_bounds{1, n, SIM_DIR_TO, static_cast<uint32_t>(n)};
  result->base = text;
  result->bounds = bounds;
}

void __sim_memcpy(void *dst, const void *src, size_t n) {
  // memmove allows the two ranges to overlap, and the test keeps an empty copy from passing null
  // pointers to it.
  if (n) std::memmove(dst, src, n);
}

}  // extern "C"
