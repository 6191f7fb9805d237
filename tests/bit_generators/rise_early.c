/* Faulty block: the state machine raises out_value as soon as it chooses
 * out_1, 20 ns early. The output falls on time, so the fall comes a whole
 * half-period after the rise, in the time step of the bench's time-out, as
 * fin rises. */
#include "replace_fsm_process.h"
#include BLOCK_TEXT

void (BODY(P1__PROC))(void *record) {
  struct dcc_block *b = record;
  correct_fsm_process(record);
  if (*b->unit.reset.value != SIM_1 &&
      ieee__std_logic_1164__rising_edge(*b->unit.clk_100mhz.value, b->unit.clk_100mhz.sig) &&
      b->cs.value == OUT_0 && b->cpt.value > DCC_THRESHOLD_1)
    __sim_signal_assign_e8(b->out_value.sig, &b->fsm_process.out_value, SIM_1);
}
