/* What the design code of both subsystems writes the same way: a signal and
 * a port in an instance record, the binding of a port, a direct driver's
 * declaration, the package elaboration of ieee.std_logic_1164 and the
 * design information of a one-byte signal. */
#ifndef DCC_DESIGN_H
#define DCC_DESIGN_H

#include <stddef.h>
#include <stdint.h>

#include "ieee/packages.h"
#include "sim/abi.h"

/* A one-byte signal in its instance record: handle, then current value. */
struct dcc_signal {
  __sim_signal *sig;
  uint8_t value;
};

/* A port slot: the bound bench signal's handle and its current value. */
struct dcc_port {
  __sim_signal *sig;
  uint8_t *value;
};

/* Binds a port to the bench signal of the same name: no signal is created,
 * the block reads and drives the bench's own. */
static inline void bind_port(struct dcc_port *port, struct dcc_signal *s) {
  port->value = &s->value;
  port->sig = s->sig;
}

/* A direct driver of the current process whose first value is v. */
static inline void add_direct_driver_e8(__sim_signal *sig, uint8_t *slot, uint8_t v) {
  *slot = v;
  __sim_signal_add_direct_driver(sig, slot);
}

static inline void elaborate_std_logic_1164(void) {
  if (ieee__std_logic_1164__ELABORATED != 1) ieee__std_logic_1164__ELAB_BODY();
}

#define RTI_REF(record) ((const __sim_rti *)&(record))

/* Design information of a signal held as a struct dcc_signal (or any
 * record member with the fields sig and value). */
#define SIGNAL_RTI(rec, member, name, line, col, type)                         \
  {SIM_RTI_SIGNAL, name, line, col, type, SIM_MODE_NONE, 0,                    \
   offsetof(rec, member.sig), offsetof(rec, member.value)}

#endif
