/* dcc_bit_0: the generator of one DCC zero bit, half-periods of about 100 us. */
#define DCC_BIT 0
#define DCC_CPT_HIGH 200
#define DCC_THRESHOLD_1 98
#define DCC_THRESHOLD_2 198
#include "bit_generator.inc"
