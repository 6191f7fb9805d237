/* unityrig: the bench of dcc_bit_1 and the program's elaboration entry. */
#define DCC_BIT 1
#define DCC_BENCH unityrig
#define DCC_EDGE_TIMEOUT SIM_US(58)
#include "bit_bench.inc"
