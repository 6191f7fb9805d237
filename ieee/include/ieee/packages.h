/* The standard packages as design code sees them: std.standard,
 * ieee.std_logic_1164, ieee.numeric_std and ieee.math_real. */
#ifndef IEEE_PACKAGES_H
#define IEEE_PACKAGES_H

#include "sim/abi.h"

#ifdef __cplusplus
extern "C" {
#endif

/* std.standard */
extern const __sim_rti_block std__standard__RTI;
extern const __sim_rti_type std__standard__integer__RTI;
extern const __sim_rti_type std__standard__time__RTI;

/* ieee.std_logic_1164 */
extern uint8_t ieee__std_logic_1164__ELABORATED;
void ieee__std_logic_1164__ELAB_BODY(void);
extern const __sim_rti_block ieee__std_logic_1164__RTI;
extern const __sim_rti_type ieee__std_logic_1164__std_ulogic__RTI;
extern const __sim_rti_type ieee__std_logic_1164__std_logic__RTI; /* resolved */

/* The resolution function of std_logic: values are count std_ulogic bytes. */
void ieee__std_logic_1164__resolved_RESOLV(void *instance, void *result,
                                           const void *values, uint32_t count);
/* value is sig's current value; true when sig has an event in this delta
 * cycle going from '0'/'L' to '1'/'H' (falling_edge: the reverse). */
int ieee__std_logic_1164__rising_edge(uint8_t value, __sim_signal *sig);
int ieee__std_logic_1164__falling_edge(uint8_t value, __sim_signal *sig);
uint8_t ieee__std_logic_1164__notO1(uint8_t value);

/* ieee.numeric_std */
extern uint8_t ieee__numeric_std__ELABORATED;
void ieee__numeric_std__ELAB_BODY(void);
extern const __sim_rti_block ieee__numeric_std__RTI;
/* to_integer of an unsigned vector; a metavalue gives 0 after a warning. */
int32_t ieee__numeric_std__to_integerO1(const uint8_t *base,
                                        const __sim_bounds *bounds);

/* ieee.math_real */
extern uint8_t ieee__math_real__ELABORATED;
void ieee__math_real__ELAB_BODY(void);
extern const __sim_rti_block ieee__math_real__RTI;

#ifdef __cplusplus
}
#endif

#endif
