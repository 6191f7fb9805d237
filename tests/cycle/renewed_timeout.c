/* renewed_timeout(tb): each wait's time-out is its own. P0 waits on s for
 * 10 ns, again and again, and s changes at 1, 2 and 3 ns: the time-outs
 * due at 11 and 12 ns belong to waits that ended early and must not end
 * the last wait, which times out at 13 ns. P1 drives s. */
#define UNIT "renewed_timeout"

#include <stddef.h>

#include "sim/abi.h"

typedef struct work__renewed_timeout__ARCH__tb__P0__DATA {
  int32_t state; /* resume point */
} p0_data;

typedef struct work__renewed_timeout__ARCH__tb__INSTANCE {
  __sim_instance_head head;
  __sim_signal *s;
  uint8_t s_value;
  p0_data p0;
} instance;

#include "../support/fixture_bench.h"

const __sim_rti_block work__renewed_timeout__RTI = {
    SIM_RTI_ENTITY, UNIT, 1, 8, SRC, (const __sim_rti *)&work__RTI, 0, NULL};

extern const __sim_rti_block work__renewed_timeout__ARCH__tb__RTI;

const __sim_rti_object work__renewed_timeout__ARCH__tb__s__RTI = STD_LOGIC_RTI(s, 5);
const __sim_rti_process work__renewed_timeout__ARCH__tb__P0__RTI = {
    SIM_RTI_PROCESS, "P0", 7, 3, &work__renewed_timeout__ARCH__tb__RTI, offsetof(instance, p0)};
const __sim_rti_process work__renewed_timeout__ARCH__tb__P1__RTI = {
    SIM_RTI_PROCESS, "P1", 15, 3, &work__renewed_timeout__ARCH__tb__RTI, 0};

static const __sim_rti *const tb_children[] = {
    (const __sim_rti *)&work__renewed_timeout__ARCH__tb__s__RTI,
    (const __sim_rti *)&work__renewed_timeout__ARCH__tb__P0__RTI,
    (const __sim_rti *)&work__renewed_timeout__ARCH__tb__P1__RTI};

const __sim_rti_block work__renewed_timeout__ARCH__tb__RTI = {
    SIM_RTI_ARCHITECTURE, "tb", 4, 14, SRC, (const __sim_rti *)&work__renewed_timeout__RTI, 3, tb_children};

void work__renewed_timeout__ARCH__tb__P0__PROC(void *record) {
  instance *r = record;
  p0_data *p = &r->p0;
  switch (p->state) {
    case 0: break;
    case 1: goto woken;
    default: __sim_program_error(SRC, 7, 6);
  }
wait:
  __sim_process_wait_set_timeout(SIM_NS(10), SRC, 9);
  __sim_process_wait_add_sensitivity(r->s);
  __sim_process_wait_suspend();
  p->state = 1;
  return;

woken:
  if (__sim_process_wait_timed_out()) {
    __sim_process_wait_close();
    NOTE("timed out", 11);
    __sim_process_wait_exit();
    p->state = 2;
    return;
  }
  __sim_process_wait_close();
  NOTE("s changed", 10);
  goto wait;
}

/* s <= '1' after 1 ns, '0' after 2 ns, '1' after 3 ns (at initialisation
 * only: nothing wakes it again). */
void work__renewed_timeout__ARCH__tb__P1__PROC(void *record) {
  instance *r = record;
  __sim_signal_start_assign_e8(r->s, 0, SIM_1, SIM_NS(1));
  __sim_signal_start_assign_e8(r->s, 0, SIM_0, SIM_NS(2));
  __sim_signal_start_assign_e8(r->s, 0, SIM_1, SIM_NS(3));
}

void __sim_ELABORATE(void) {
  instance *r = elaborate_top(&work__renewed_timeout__ARCH__tb__RTI);
  r->s = declare(r, &work__renewed_timeout__ARCH__tb__s__RTI, &work__renewed_timeout__ARCH__tb__RTI, &r->s_value, SIM_0);

  __sim_process_register(r, work__renewed_timeout__ARCH__tb__P0__PROC, &work__renewed_timeout__ARCH__tb__P0__RTI, &r->p0);
  __sim_sensitized_process_register(r, work__renewed_timeout__ARCH__tb__P1__PROC,
                                    &work__renewed_timeout__ARCH__tb__P1__RTI, NULL);
  __sim_process_add_driver(r->s);
}
