/* The bench with a reset during the first bit: one request, sampled at
 * 25 ns, reset '1' from 50 us to 51 us and no later request. The machine
 * returns to idle with the counter still enabled, so the count runs on from 0
 * until its range check ends the run. */
#include "replace_stimulus.h"
#include BENCH_TEXT

enum { AT_RESET_ON = AFTER_END + 1, AT_RESET_OFF };

void (TB(P2__PROC))(void *record) {
  struct bench *b = record;
  struct stimulus *p = &b->stimulus_process;

  switch (p->resume) {
  case AT_START: break;
  case AFTER_START_DELAY: goto request;
  case AT_GO_EDGE: goto go_edge;
  case AT_RESET_ON: goto reset_on;
  case AT_RESET_OFF: goto reset_off;
  default: __sim_program_error(BENCH_FILE, 32, 6);
  }

  __sim_signal_assign_e8(b->reset.sig, &p->reset, SIM_0);
  __sim_process_wait_timeout(SIM_NS(20), BENCH_FILE, 35);
  p->resume = AFTER_START_DELAY;
  return;
request:
  __sim_signal_assign_e8(b->go.sig, &p->go, SIM_1);
  wait_on(&b->clk_100mhz);
  p->resume = AT_GO_EDGE;
  return;
go_edge:
  if (!wait_ended(ieee__std_logic_1164__rising_edge, &b->clk_100mhz)) return;
  __sim_signal_assign_e8(b->go.sig, &p->go, SIM_0);
  __sim_process_wait_timeout(SIM_US(50) - SIM_NS(25), BENCH_FILE, 36);
  p->resume = AT_RESET_ON;
  return;
reset_on:
  __sim_signal_assign_e8(b->reset.sig, &p->reset, SIM_1);
  __sim_process_wait_timeout(SIM_US(1), BENCH_FILE, 37);
  p->resume = AT_RESET_OFF;
  return;
reset_off:
  __sim_signal_assign_e8(b->reset.sig, &p->reset, SIM_0);
  __sim_process_wait_exit();
  p->resume = AFTER_END;
}
