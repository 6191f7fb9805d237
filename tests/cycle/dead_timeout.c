/* dead_timeout(tb): the time-out of a wait that ended early must end no
 * later wait. P0 waits until s = '1' for 10 ns, and s rises at 4 ns; then
 * it waits for 6 ns, which is due at 10 ns too; then it waits until
 * s = '0', with no time-out, while s goes to 'H' at 12 ns and to '0' at
 * 15 ns. P1 drives s. */
#define UNIT "dead_timeout"

#include <stddef.h>

#include "sim/abi.h"

typedef struct work__dead_timeout__ARCH__tb__P0__DATA {
  int32_t state; /* resume point */
} p0_data;

typedef struct work__dead_timeout__ARCH__tb__INSTANCE {
  __sim_instance_head head;
  __sim_signal *s;
  uint8_t s_value;
  p0_data p0;
} instance;

#include "../support/fixture_bench.h"

const __sim_rti_block work__dead_timeout__RTI = {
    SIM_RTI_ENTITY, UNIT, 1, 8, SRC, (const __sim_rti *)&work__RTI, 0, NULL};

extern const __sim_rti_block work__dead_timeout__ARCH__tb__RTI;

const __sim_rti_object work__dead_timeout__ARCH__tb__s__RTI = STD_LOGIC_RTI(s, 5);
const __sim_rti_process work__dead_timeout__ARCH__tb__P0__RTI = {
    SIM_RTI_PROCESS, "P0", 7, 3, &work__dead_timeout__ARCH__tb__RTI, offsetof(instance, p0)};
const __sim_rti_process work__dead_timeout__ARCH__tb__P1__RTI = {
    SIM_RTI_PROCESS, "P1", 17, 3, &work__dead_timeout__ARCH__tb__RTI, 0};

static const __sim_rti *const tb_children[] = {
    (const __sim_rti *)&work__dead_timeout__ARCH__tb__s__RTI,
    (const __sim_rti *)&work__dead_timeout__ARCH__tb__P0__RTI,
    (const __sim_rti *)&work__dead_timeout__ARCH__tb__P1__RTI};

const __sim_rti_block work__dead_timeout__ARCH__tb__RTI = {
    SIM_RTI_ARCHITECTURE, "tb", 4, 14, SRC, (const __sim_rti *)&work__dead_timeout__RTI, 3, tb_children};

void work__dead_timeout__ARCH__tb__P0__PROC(void *record) {
  instance *r = record;
  p0_data *p = &r->p0;
  switch (p->state) {
    case 0: break;
    case 1: goto until_high;
    case 2: goto after_6ns;
    case 3: goto until_low;
    default: __sim_program_error(SRC, 7, 6);
  }
  __sim_process_wait_set_timeout(SIM_NS(10), SRC, 9);
  __sim_process_wait_add_sensitivity(r->s);
  __sim_process_wait_suspend();
  p->state = 1;
  return;

until_high:
  if (!__sim_process_wait_timed_out() && r->s_value != SIM_1) return;
  __sim_process_wait_close();
  NOTE("wait until s = '1' for 10 ns ended", 10);
  __sim_process_wait_timeout(SIM_NS(6), SRC, 11);
  p->state = 2;
  return;

after_6ns:
  NOTE("wait for 6 ns ended", 12);
  __sim_process_wait_add_sensitivity(r->s);
  __sim_process_wait_suspend();
  p->state = 3;
  return;

until_low:
  if (!__sim_process_wait_timed_out() && r->s_value != SIM_0) return;
  __sim_process_wait_close();
  NOTE("wait until s = '0' ended", 14);
  __sim_process_wait_exit();
  p->state = 4;
}

/* s <= '1' after 4 ns, 'H' after 12 ns, '0' after 15 ns (at initialisation
 * only: nothing wakes it again). */
void work__dead_timeout__ARCH__tb__P1__PROC(void *record) {
  instance *r = record;
  __sim_signal_start_assign_e8(r->s, 0, SIM_1, SIM_NS(4));
  __sim_signal_start_assign_e8(r->s, 0, SIM_H, SIM_NS(12));
  __sim_signal_start_assign_e8(r->s, 0, SIM_0, SIM_NS(15));
}

void __sim_ELABORATE(void) {
  instance *r = elaborate_top(&work__dead_timeout__ARCH__tb__RTI);
  r->s = declare(r, &work__dead_timeout__ARCH__tb__s__RTI, &work__dead_timeout__ARCH__tb__RTI, &r->s_value, SIM_0);

  __sim_process_register(r, work__dead_timeout__ARCH__tb__P0__PROC, &work__dead_timeout__ARCH__tb__P0__RTI, &r->p0);
  __sim_sensitized_process_register(r, work__dead_timeout__ARCH__tb__P1__PROC,
                                    &work__dead_timeout__ARCH__tb__P1__RTI, NULL);
  __sim_process_add_driver(r->s);
}
