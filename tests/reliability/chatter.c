/* chatter(tb): a bench that writes a lot and can end in every way a run
 * ends. Its elaboration reports a note. P0 reports a warning every
 * nanosecond, 4000 times (more than standard output buffers), toggling a
 * each time, then ends, which leaves no event. P1 copies a to b, so each
 * step has two delta cycles. Variants: LINES sets the number of warnings;
 * with BOUND_FAILURE_AT, P0 fails a bound check when it resumes after that
 * many warnings. */
#include "sim/abi.h"

#define SRC "chatter.vhdl"
#ifndef LINES
#define LINES 4000
#endif

typedef struct work__chatter__ARCH__tb__P0__DATA {
  int32_t state; /* resume point */
  int32_t n;     /* warnings reported so far */
  uint8_t drv_a;
} p0_data;

typedef struct work__chatter__ARCH__tb__P1__DATA {
  uint8_t drv_b;
} p1_data;

typedef struct work__chatter__ARCH__tb__INSTANCE {
  __sim_instance_head head;
  __sim_signal *a;
  uint8_t a_value;
  __sim_signal *b;
  uint8_t b_value;
  p0_data p0;
  p1_data p1;
} instance;

#include "../support/fixture_bench.h"

const __sim_rti_block work__chatter__RTI = {
    SIM_RTI_ENTITY, "chatter", 1, 8, SRC, (const __sim_rti *)&work__RTI, 0, NULL};

extern const __sim_rti_block work__chatter__ARCH__tb__RTI;

const __sim_rti_object work__chatter__ARCH__tb__a__RTI = STD_LOGIC_RTI(a, 5);
const __sim_rti_object work__chatter__ARCH__tb__b__RTI = STD_LOGIC_RTI(b, 6);

const __sim_rti_process work__chatter__ARCH__tb__P0__RTI = {
    SIM_RTI_PROCESS, "P0", 8, 3, &work__chatter__ARCH__tb__RTI, offsetof(instance, p0)};
const __sim_rti_process work__chatter__ARCH__tb__P1__RTI = {
    SIM_RTI_PROCESS, "P1", 16, 3, &work__chatter__ARCH__tb__RTI, offsetof(instance, p1)};

static const __sim_rti *const tb_children[] = {
    (const __sim_rti *)&work__chatter__ARCH__tb__a__RTI,
    (const __sim_rti *)&work__chatter__ARCH__tb__b__RTI,
    (const __sim_rti *)&work__chatter__ARCH__tb__P0__RTI,
    (const __sim_rti *)&work__chatter__ARCH__tb__P1__RTI};

const __sim_rti_block work__chatter__ARCH__tb__RTI = {
    SIM_RTI_ARCHITECTURE, "tb", 4, 14, SRC, (const __sim_rti *)&work__chatter__RTI, 4, tb_children};

void work__chatter__ARCH__tb__P0__PROC(void *record) {
  instance *r = record;
  p0_data *p = &r->p0;
  switch (p->state) {
    case 0: break;
    case 1: goto resumed;
    default: __sim_program_error(SRC, 8, 6);
  }
  for (p->n = 0; p->n < LINES; p->n++) {
    __sim_process_wait_timeout(SIM_NS(1), SRC, 10);
    p->state = 1;
    return;
  resumed:
#ifdef BOUND_FAILURE_AT
    if (p->n == BOUND_FAILURE_AT) __sim_bound_check_failed(SRC, 11);
#endif
    REPORT("one more line of chatter on standard output", SIM_WARNING, 11);
    __sim_signal_assign_e8(r->a, &p->drv_a, ieee__std_logic_1164__notO1(r->a_value));
  }
  __sim_process_wait_exit();
  p->state = 2;
}

void work__chatter__ARCH__tb__P1__PROC(void *record) {
  instance *r = record;
  __sim_signal_assign_e8(r->b, &r->p1.drv_b, r->a_value);
}

void __sim_ELABORATE(void) {
  instance *r = elaborate_top(&work__chatter__ARCH__tb__RTI);
  REPORT("elaborated", SIM_NOTE, 3);

  r->a = declare(r, &work__chatter__ARCH__tb__a__RTI, &work__chatter__ARCH__tb__RTI, &r->a_value, SIM_0);
  r->b = declare(r, &work__chatter__ARCH__tb__b__RTI, &work__chatter__ARCH__tb__RTI, &r->b_value, SIM_0);

  __sim_process_register(r, work__chatter__ARCH__tb__P0__PROC, &work__chatter__ARCH__tb__P0__RTI, &r->p0);
  r->p0.drv_a = r->a_value;
  __sim_signal_add_direct_driver(r->a, &r->p0.drv_a);

  __sim_sensitized_process_register(r, work__chatter__ARCH__tb__P1__PROC, &work__chatter__ARCH__tb__P1__RTI,
                                    &r->p1);
  __sim_process_add_sensitivity(r->a);
  r->p1.drv_b = r->b_value;
  __sim_signal_add_direct_driver(r->b, &r->p1.drv_b);
}
