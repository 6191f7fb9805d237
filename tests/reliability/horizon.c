/* horizon(tb): a process that goes to the largest time and one step
 * beyond. At 1 ns it schedules something exactly at the largest time; when
 * that resumes it, it schedules something 1 fs later, which the runtime must
 * refuse. HORIZON_STEP picks what is scheduled:
 *   HORIZON_WAIT     wait for d;
 *   HORIZON_TIMEOUT  wait on s for d (s never changes);
 *   HORIZON_ASSIGN   s <= not s after d; wait on s; */
#include "sim/abi.h"

#define HORIZON_WAIT 1
#define HORIZON_TIMEOUT 2
#define HORIZON_ASSIGN 3

#ifndef SRC
#define SRC "horizon.vhdl"
#endif

typedef struct work__horizon__ARCH__tb__P0__DATA {
  int32_t state; /* resume point */
} p0_data;

typedef struct work__horizon__ARCH__tb__INSTANCE {
  __sim_instance_head head;
  __sim_signal *s;
  uint8_t s_value;
  p0_data p0;
} instance;

#include "../support/fixture_bench.h"

const __sim_rti_block work__horizon__RTI = {
    SIM_RTI_ENTITY, "horizon", 1, 8, SRC, (const __sim_rti *)&work__RTI, 0, NULL};

extern const __sim_rti_block work__horizon__ARCH__tb__RTI;

const __sim_rti_object work__horizon__ARCH__tb__s__RTI = STD_LOGIC_RTI(s, 5);
const __sim_rti_process work__horizon__ARCH__tb__P0__RTI = {
    SIM_RTI_PROCESS, "P0", 7, 3, &work__horizon__ARCH__tb__RTI, offsetof(instance, p0)};

static const __sim_rti *const tb_children[] = {
    (const __sim_rti *)&work__horizon__ARCH__tb__s__RTI,
    (const __sim_rti *)&work__horizon__ARCH__tb__P0__RTI};

const __sim_rti_block work__horizon__ARCH__tb__RTI = {
    SIM_RTI_ARCHITECTURE, "tb", 4, 14, SRC, (const __sim_rti *)&work__horizon__RTI, 2, tb_children};

/* Schedules the step's action d from now; returns having suspended. */
static void schedule(instance *r, __sim_time d, int32_t line) {
#if HORIZON_STEP == HORIZON_WAIT
  (void)r;
  __sim_process_wait_timeout(d, SRC, line);
#elif HORIZON_STEP == HORIZON_TIMEOUT
  __sim_process_wait_set_timeout(d, SRC, line);
  __sim_process_wait_add_sensitivity(r->s);
  __sim_process_wait_suspend();
#elif HORIZON_STEP == HORIZON_ASSIGN
  (void)line;
  __sim_signal_start_assign_e8(r->s, d, ieee__std_logic_1164__notO1(r->s_value), d);
  __sim_process_wait_add_sensitivity(r->s);
  __sim_process_wait_suspend();
#else
#error "HORIZON_STEP must name a step"
#endif
}

void work__horizon__ARCH__tb__P0__PROC(void *record) {
  instance *r = record;
  p0_data *p = &r->p0;
  switch (p->state) {
    case 0: break;
    case 1: goto at_1ns;
    case 2: goto at_the_largest_time;
    default: __sim_program_error(SRC, 7, 6);
  }
  __sim_process_wait_timeout(SIM_NS(1), SRC, 9);
  p->state = 1;
  return;

at_1ns:
  NOTE("scheduling at the largest time", 10);
  schedule(r, SIM_TIME_MAX - SIM_NS(1), 11);
  p->state = 2;
  return;

at_the_largest_time:
#if HORIZON_STEP != HORIZON_WAIT
  __sim_process_wait_close();
#endif
  NOTE("at the largest time", 12);
  schedule(r, SIM_FS(1), 13);
  p->state = 3;
}

void __sim_ELABORATE(void) {
  instance *r = elaborate_top(&work__horizon__ARCH__tb__RTI);

  r->s = declare(r, &work__horizon__ARCH__tb__s__RTI, &work__horizon__ARCH__tb__RTI, &r->s_value, SIM_0);

  __sim_process_register(r, work__horizon__ARCH__tb__P0__PROC, &work__horizon__ARCH__tb__P0__RTI, &r->p0);
#if HORIZON_STEP == HORIZON_ASSIGN
  __sim_process_add_driver(r->s);
#endif
}
