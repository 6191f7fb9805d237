/* Faulty block: the state machine's exit from out_1 leaves out_value at '1',
 * so the output stays high through the end pulse and falls 20 ns late, when
 * the machine is back in idle, as fin falls. */
#include "replace_fsm_process.h"
#include BLOCK_TEXT

void (BODY(P1__PROC))(void *record) {
  struct dcc_block *b = record;
  correct_fsm_process(record);
  if (*b->unit.reset.value != SIM_1 &&
      ieee__std_logic_1164__rising_edge(*b->unit.clk_100mhz.value, b->unit.clk_100mhz.sig) &&
      b->cs.value == OUT_1 && b->cpt.value > DCC_THRESHOLD_2)
    __sim_signal_assign_e8(b->out_value.sig, &b->fsm_process.out_value, SIM_1);
}
