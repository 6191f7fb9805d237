/* The body behaviour of registre_dcc as a test reads it: through the design
 * information that the body publishes for its signals, so that no test
 * depends on the layout of the block record beyond its ports. */
#ifndef REGISTRE_DCC_BODY_H
#define REGISTRE_DCC_BODY_H

#include "registre_dcc.h"

extern const __sim_rti_object work__registre_dcc__ARCH__behaviour__sr__RTI;
extern const __sim_rti_object work__registre_dcc__ARCH__behaviour__lc_shift__RTI;

/* The current values of the body's signal sig (its first element's for a
 * vector) in the block record. */
static inline const uint8_t *body_values(const void *block, const __sim_rti_object *sig) {
  return (const uint8_t *)block + sig->value_loc;
}

#endif
