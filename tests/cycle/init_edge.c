/* init_edge(tb): no edge at initialisation. a starts at '1' and b at '0',
 * each with the other level as its last value, as an out port bound to a
 * signal can start. P0, sensitive to both, reports each edge it sees; P1
 * takes a to '0' and b to '1' at 5 ns and back at 10 ns. */
#define UNIT "init_edge"

#include <stddef.h>

#include "sim/abi.h"

typedef struct work__init_edge__ARCH__tb__INSTANCE {
  __sim_instance_head head;
  __sim_signal *a;
  uint8_t a_value;
  __sim_signal *b;
  uint8_t b_value;
} instance;

#include "../support/fixture_bench.h"

const __sim_rti_block work__init_edge__RTI = {
    SIM_RTI_ENTITY, UNIT, 1, 8, SRC, (const __sim_rti *)&work__RTI, 0, NULL};

extern const __sim_rti_block work__init_edge__ARCH__tb__RTI;

const __sim_rti_object work__init_edge__ARCH__tb__a__RTI = STD_LOGIC_RTI(a, 5);
const __sim_rti_object work__init_edge__ARCH__tb__b__RTI = STD_LOGIC_RTI(b, 6);
const __sim_rti_process work__init_edge__ARCH__tb__P0__RTI = {
    SIM_RTI_PROCESS, "P0", 8, 3, &work__init_edge__ARCH__tb__RTI, 0};
const __sim_rti_process work__init_edge__ARCH__tb__P1__RTI = {
    SIM_RTI_PROCESS, "P1", 16, 3, &work__init_edge__ARCH__tb__RTI, 0};

static const __sim_rti *const tb_children[] = {
    (const __sim_rti *)&work__init_edge__ARCH__tb__a__RTI,
    (const __sim_rti *)&work__init_edge__ARCH__tb__b__RTI,
    (const __sim_rti *)&work__init_edge__ARCH__tb__P0__RTI,
    (const __sim_rti *)&work__init_edge__ARCH__tb__P1__RTI};

const __sim_rti_block work__init_edge__ARCH__tb__RTI = {
    SIM_RTI_ARCHITECTURE, "tb", 4, 14, SRC, (const __sim_rti *)&work__init_edge__RTI, 4, tb_children};

void work__init_edge__ARCH__tb__P0__PROC(void *record) {
  instance *r = record;
  if (ieee__std_logic_1164__rising_edge(r->a_value, r->a)) NOTE("rising edge of a", 10);
  if (ieee__std_logic_1164__falling_edge(r->a_value, r->a)) NOTE("falling edge of a", 11);
  if (ieee__std_logic_1164__rising_edge(r->b_value, r->b)) NOTE("rising edge of b", 12);
  if (ieee__std_logic_1164__falling_edge(r->b_value, r->b)) NOTE("falling edge of b", 13);
}

/* At initialisation only: nothing wakes it again. */
void work__init_edge__ARCH__tb__P1__PROC(void *record) {
  instance *r = record;
  __sim_signal_start_assign_e8(r->a, 0, SIM_0, SIM_NS(5));
  __sim_signal_start_assign_e8(r->a, 0, SIM_1, SIM_NS(10));
  __sim_signal_start_assign_e8(r->b, 0, SIM_1, SIM_NS(5));
  __sim_signal_start_assign_e8(r->b, 0, SIM_0, SIM_NS(10));
}

void __sim_ELABORATE(void) {
  instance *r = elaborate_top(&work__init_edge__ARCH__tb__RTI);
  r->a = declare(r, &work__init_edge__ARCH__tb__a__RTI, &work__init_edge__ARCH__tb__RTI, &r->a_value, SIM_1);
  __sim_signal_init_e8(r->a, SIM_0);
  r->b = declare(r, &work__init_edge__ARCH__tb__b__RTI, &work__init_edge__ARCH__tb__RTI, &r->b_value, SIM_0);
  __sim_signal_init_e8(r->b, SIM_1);

  __sim_sensitized_process_register(r, work__init_edge__ARCH__tb__P0__PROC, &work__init_edge__ARCH__tb__P0__RTI,
                                    NULL);
  __sim_process_add_sensitivity(r->a);
  __sim_process_add_sensitivity(r->b);
  __sim_sensitized_process_register(r, work__init_edge__ARCH__tb__P1__PROC, &work__init_edge__ARCH__tb__P1__RTI,
                                    NULL);
  __sim_process_add_driver(r->a);
  __sim_process_add_driver(r->b);
}
