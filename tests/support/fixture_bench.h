/* What the C fixture benches share: the globals every design defines (flag
 * string, top RTI array, the work library), a std_logic signal's RTI, a
 * report of a given severity at column 5 of the bench's source, and the
 * first steps of elaboration. A bench is one source file: a NAME(tb)
 * without ports. It defines its record type instance and either SRC (its
 * source file name) or UNIT (its name, a string; SRC is then UNIT ".vhdl"),
 * then includes this header. */
#ifndef FIXTURE_BENCH_H
#define FIXTURE_BENCH_H

#include <stddef.h>

#include "ieee/packages.h"
#include "sim/abi.h"

#ifndef SRC
#define SRC UNIT ".vhdl"
#endif

const char __sim_flag_string[] = "93iT-";

const __sim_rti_block *__sim_top_RTIARRAY[2];

const __sim_rti_library work__RTI = {SIM_RTI_LIBRARY, "work"};

/* A std_logic signal of the bench: its handle is the field name, its
 * current value the field name##_value. */
#define STD_LOGIC_RTI(name, line)                                                     \
  {SIM_RTI_SIGNAL, #name, line, 10, &ieee__std_logic_1164__std_logic__RTI, SIM_MODE_NONE, 0, \
   offsetof(instance, name), offsetof(instance, name##_value)}

static inline void report(const char *text, uint32_t len, int severity, int32_t line) {
  const __sim_bounds b = {1, (int32_t)len, SIM_DIR_TO, len};
  const __sim_str msg = {text, &b};
  const __sim_location loc = {SRC, line, 5};
  __sim_assert_failed(&msg, severity, &loc);
}

#define REPORT(text, severity, line) report(text, sizeof text - 1, severity, line)
#define NOTE(text, line) REPORT(text, SIM_NOTE, line)

/* The first steps of every elaboration: the bench's record, the top of the
 * hierarchy and the standard packages. */
static inline instance *elaborate_top(const __sim_rti_block *body) {
  instance *r = __sim_malloc0(sizeof(instance));
  r->head.rti = body;
  __sim_rti_add_top(2, __sim_top_RTIARRAY, body, r);
  __sim_rti_add_package(&std__standard__RTI);
  if (ieee__std_logic_1164__ELABORATED != 1) ieee__std_logic_1164__ELAB_BODY();
  __sim_init_top_generics();
  return r;
}

/* Declares a resolved std_logic signal of the bench with its initial value. */
static inline __sim_signal *declare(instance *r, const __sim_rti_object *rti, const __sim_rti_block *body,
                                    uint8_t *value, uint8_t init) {
  __sim_signal_name_rti(rti, body, r);
  *value = init;
  return __sim_create_signal_e8(value, ieee__std_logic_1164__resolved_RESOLV, NULL);
}

#endif
