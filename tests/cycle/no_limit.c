/* no_limit(tb): a time-out of the largest time is no time-out. At 1 ns P0
 * waits on s for the largest time, and s changes at 5 ns; then it waits
 * for the largest time, which never ends. P1 changes s at 5 ns and
 * reports at 20 ns that the run goes on. */
#define UNIT "no_limit"

#include <stddef.h>

#include "sim/abi.h"

/* P0 returns to the kernel at every wait, so its resume point has to live here and not in a local
   variable. */
typedef struct work__no_limit__ARCH__tb__P0__DATA {
  int32_t state; /* resume point */
} p0_data;

typedef struct work__no_limit__ARCH__tb__P1__DATA {
  int32_t state;
  /* P1's driver of s: the kernel is given this field's address at elaboration, so it must stay in
     the instance and keep its place while the run lasts. */
  uint8_t drv_s;
} p1_data;

typedef struct work__no_limit__ARCH__tb__INSTANCE {
  __sim_instance_head head;
  __sim_signal *s;
  uint8_t s_value;
  p0_data p0;
  p1_data p1;
} instance;

#include "../support/fixture_bench.h"

const __sim_rti_block work__no_limit__RTI = {
    SIM_RTI_ENTITY, UNIT, 1, 8, SRC, (const __sim_rti *)&work__RTI, 0, NULL};

/* Declared ahead because the descriptors refer to each other in a circle: the signal and the
   processes name this block as their parent, and the block lists them in tb_children. */
extern const __sim_rti_block work__no_limit__ARCH__tb__RTI;

const __sim_rti_object work__no_limit__ARCH__tb__s__RTI = STD_LOGIC_RTI(s, 5);
const __sim_rti_process work__no_limit__ARCH__tb__P0__RTI = {
    SIM_RTI_PROCESS, "P0", 7, 3, &work__no_limit__ARCH__tb__RTI, offsetof(instance, p0)};
const __sim_rti_process work__no_limit__ARCH__tb__P1__RTI = {
    SIM_RTI_PROCESS, "P1", 20, 3, &work__no_limit__ARCH__tb__RTI, offsetof(instance, p1)};

static const __sim_rti *const tb_children[] = {
    (const __sim_rti *)&work__no_limit__ARCH__tb__s__RTI,
    (const __sim_rti *)&work__no_limit__ARCH__tb__P0__RTI,
    (const __sim_rti *)&work__no_limit__ARCH__tb__P1__RTI};

/* The 3 is the length of tb_children and must change with it. */
const __sim_rti_block work__no_limit__ARCH__tb__RTI = {
    SIM_RTI_ARCHITECTURE, "tb", 4, 14, SRC, (const __sim_rti *)&work__no_limit__RTI, 3, tb_children};

void work__no_limit__ARCH__tb__P0__PROC(void *record) {
  instance *r = record;
  p0_data *p = &r->p0;
  /* Jumps to the code after the wait that has just ended. State 0 is the first run; state 4, set
     after the final wait, has no case, so a further resume would be reported as a program error. */
  switch (p->state) {
    case 0: break;
    case 1: goto at_1ns;
    case 2: goto on_s;
    case 3: goto after_the_largest_time;
    default: __sim_program_error(SRC, 7, 6);
  }
  /* Moves P0 off time zero first: from 1 ns on, the current time plus the largest time would lie
     beyond the largest time. */
  __sim_process_wait_timeout(SIM_NS(1), SRC, 9);
  p->state = 1;
  return;

at_1ns:
  NOTE("wait on s for the largest time", 10);
  /* Must not be taken as a deadline, neither at once nor through a sum that overflows. The change
     of s at 5 ns is what ends this wait. */
  __sim_process_wait_set_timeout(SIM_TIME_MAX, SRC, 11);
  __sim_process_wait_add_sensitivity(r->s);
  __sim_process_wait_suspend();
  p->state = 2;
  return;

on_s:
  /* Asked before the wait is closed, since the answer belongs to that wait. "timed out" is not in
     the expected output, so a wrongly ended wait fails the test. */
  if (__sim_process_wait_timed_out()) NOTE("timed out", 12);
  else NOTE("s changed", 13);
  __sim_process_wait_close();
  NOTE("wait for the largest time", 14);
  /* The same limit in the plain form of wait, with no signal that could end it. */
  __sim_process_wait_timeout(SIM_TIME_MAX, SRC, 15);
  p->state = 3;
  return;

/* Not reached when the rule holds; the note is there to spoil the expected output if the wait does
   end. */
after_the_largest_time:
  NOTE("the largest time has passed", 16);
  __sim_process_wait_exit();
  p->state = 4;
}

void work__no_limit__ARCH__tb__P1__PROC(void *record) {
  instance *r = record;
  p1_data *p = &r->p1;
  switch (p->state) {
    case 0: break;
    case 1: goto at_5ns;
    case 2: goto at_20ns;
    default: __sim_program_error(SRC, 20, 6);
  }
  __sim_process_wait_timeout(SIM_NS(5), SRC, 22);
  p->state = 1;
  return;

at_5ns:
  p->drv_s = SIM_1; /* s <= '1', which changes it */
  /* The call carries no value: the kernel reads it through the registered address, so drv_s has to
     be written first. */
  __sim_signal_direct_assign(r->s);
  /* Counted from now: 5 ns + 15 ns = 20 ns. */
  __sim_process_wait_timeout(SIM_NS(15), SRC, 24);
  p->state = 2;
  return;

at_20ns:
  /* Shows that P0's endless wait neither ended the run nor held back time. This is the last
     activity, so the run ends at 20 ns. */
  NOTE("the run goes on", 25);
  __sim_process_wait_exit();
  p->state = 3;
}

void __sim_ELABORATE(void) {
  instance *r = elaborate_top(&work__no_limit__ARCH__tb__RTI);
  r->s = declare(r, &work__no_limit__ARCH__tb__s__RTI, &work__no_limit__ARCH__tb__RTI, &r->s_value, SIM_0);

  __sim_process_register(r, work__no_limit__ARCH__tb__P0__PROC, &work__no_limit__ARCH__tb__P0__RTI, &r->p0);
  __sim_process_register(r, work__no_limit__ARCH__tb__P1__PROC, &work__no_limit__ARCH__tb__P1__RTI, &r->p1);
  /* Done after declare, so that the driver starts from the signal's own initial value and the '1'
     written at 5 ns is a real change. */
  r->p1.drv_s = r->s_value;
  /* Names no process, so it has to follow the registration of P1, the process that drives s. */
  __sim_signal_add_direct_driver(r->s, &r->p1.drv_s);
}
