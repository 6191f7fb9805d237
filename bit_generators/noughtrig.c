/* noughtrig: the bench of dcc_bit_0 and the program's elaboration entry. */
#define DCC_BIT 0
#define DCC_BENCH noughtrig
#define DCC_EDGE_TIMEOUT SIM_US(100)
#include "bit_bench.inc"
