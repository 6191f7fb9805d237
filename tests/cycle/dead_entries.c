/* dead_entries(tb): what the time queue holds for nothing advances no
 * time. P0 waits on s for 100 ns, and s changes at 3 ns, which leaves the
 * deadline at 100 ns behind. P1 assigns t '1' after 50 ns and then '0'
 * after 2 ns, which removes the first transaction and leaves its entry at
 * 50 ns behind. Nothing happens after 3 ns. */
#define UNIT "dead_entries"

#include <stddef.h>

#include "sim/abi.h"

typedef struct work__dead_entries__ARCH__tb__P0__DATA {
  int32_t state; /* resume point */
} p0_data;

typedef struct work__dead_entries__ARCH__tb__INSTANCE {
  __sim_instance_head head;
  __sim_signal *s;
  uint8_t s_value;
  __sim_signal *t;
  uint8_t t_value;
  p0_data p0;
} instance;

#include "../support/fixture_bench.h"

const __sim_rti_block work__dead_entries__RTI = {
    SIM_RTI_ENTITY, UNIT, 1, 8, SRC, (const __sim_rti *)&work__RTI, 0, NULL};

extern const __sim_rti_block work__dead_entries__ARCH__tb__RTI;

const __sim_rti_object work__dead_entries__ARCH__tb__s__RTI = STD_LOGIC_RTI(s, 5);
const __sim_rti_object work__dead_entries__ARCH__tb__t__RTI = STD_LOGIC_RTI(t, 6);
const __sim_rti_process work__dead_entries__ARCH__tb__P0__RTI = {
    SIM_RTI_PROCESS, "P0", 8, 3, &work__dead_entries__ARCH__tb__RTI, offsetof(instance, p0)};
const __sim_rti_process work__dead_entries__ARCH__tb__P1__RTI = {
    SIM_RTI_PROCESS, "P1", 15, 3, &work__dead_entries__ARCH__tb__RTI, 0};

static const __sim_rti *const tb_children[] = {
    (const __sim_rti *)&work__dead_entries__ARCH__tb__s__RTI,
    (const __sim_rti *)&work__dead_entries__ARCH__tb__t__RTI,
    (const __sim_rti *)&work__dead_entries__ARCH__tb__P0__RTI,
    (const __sim_rti *)&work__dead_entries__ARCH__tb__P1__RTI};

const __sim_rti_block work__dead_entries__ARCH__tb__RTI = {
    SIM_RTI_ARCHITECTURE, "tb", 4, 14, SRC, (const __sim_rti *)&work__dead_entries__RTI, 4, tb_children};

void work__dead_entries__ARCH__tb__P0__PROC(void *record) {
  instance *r = record;
  p0_data *p = &r->p0;
  switch (p->state) {
    case 0: break;
    case 1: goto on_s;
    default: __sim_program_error(SRC, 8, 6);
  }
  __sim_process_wait_set_timeout(SIM_NS(100), SRC, 10);
  __sim_process_wait_add_sensitivity(r->s);
  __sim_process_wait_suspend();
  p->state = 1;
  return;

on_s:
  if (__sim_process_wait_timed_out()) NOTE("timed out", 11);
  else NOTE("s changed", 12);
  __sim_process_wait_close();
  __sim_process_wait_exit();
  p->state = 2;
}

/* At initialisation only: nothing wakes it again. */
void work__dead_entries__ARCH__tb__P1__PROC(void *record) {
  instance *r = record;
  __sim_signal_start_assign_e8(r->s, SIM_NS(3), SIM_1, SIM_NS(3));
  __sim_signal_start_assign_e8(r->t, SIM_NS(50), SIM_1, SIM_NS(50));
  __sim_signal_start_assign_e8(r->t, SIM_NS(2), SIM_0, SIM_NS(2));
}

void __sim_ELABORATE(void) {
  instance *r = elaborate_top(&work__dead_entries__ARCH__tb__RTI);
  r->s = declare(r, &work__dead_entries__ARCH__tb__s__RTI, &work__dead_entries__ARCH__tb__RTI, &r->s_value, SIM_0);
  r->t = declare(r, &work__dead_entries__ARCH__tb__t__RTI, &work__dead_entries__ARCH__tb__RTI, &r->t_value, SIM_0);

  __sim_process_register(r, work__dead_entries__ARCH__tb__P0__PROC, &work__dead_entries__ARCH__tb__P0__RTI, &r->p0);
  __sim_sensitized_process_register(r, work__dead_entries__ARCH__tb__P1__PROC,
                                    &work__dead_entries__ARCH__tb__P1__RTI, NULL);
  __sim_process_add_driver(r->s);
  __sim_process_add_driver(r->t);
}
