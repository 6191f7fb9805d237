/* dcc_bit_1: the generator of one DCC one bit, half-periods of about 58 us. */
#define DCC_BIT 1
#define DCC_CPT_HIGH 116
#define DCC_THRESHOLD_1 56
#define DCC_THRESHOLD_2 114
#include "bit_generator.inc"
