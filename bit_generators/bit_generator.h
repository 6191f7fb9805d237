/* The bit generator dcc_bit_N as its bench sees it, for the variant that
 * DCC_BIT selects (0 or 1): the names built from it, the head and port slots
 * of the block record, the record size and the routines that reach the
 * default body. Also the pieces both design units share. */
#ifndef BIT_GENERATOR_H
#define BIT_GENERATOR_H

#include <stddef.h>
#include <stdint.h>

#include "ieee/packages.h"
#include "sim/abi.h"

#ifndef DCC_BIT
#error "DCC_BIT (0 or 1) selects the bit generator variant"
#endif

#define DCC_CAT_(a, b) a##b
#define DCC_CAT(a, b) DCC_CAT_(a, b)
#define DCC_STR_(x) #x
#define DCC_STR(x) DCC_STR_(x)

/* work__dcc_bit_N__<name>: routines and records of the block's design unit. */
#define BLOCK(name) DCC_CAT(DCC_CAT(DCC_CAT(work__dcc_bit_, DCC_BIT), __), name)
/* The same inside its body behaviour. */
#define BODY(name) BLOCK(ARCH__behaviour__##name)

#define BLOCK_UNIT_NAME "dcc_bit_" DCC_STR(DCC_BIT)
#define BLOCK_FILE "DCC_Bit_" DCC_STR(DCC_BIT) ".vhdl"
/* The output port dcc_0 or dcc_1, and the bench signal bound to it. */
#define DCC_OUT DCC_CAT(dcc_, DCC_BIT)
#define DCC_OUT_NAME DCC_STR(DCC_OUT)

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

/* The start of the block record: what the instance elaboration writes. */
struct dcc_bit_ports {
  __sim_instance_head head;
  struct dcc_port reset, clk_100mhz, clk_1mhz, go, fin;
  struct dcc_port dcc; /* dcc_0 or dcc_1 */
};

extern const __sim_rti_library work__RTI;
extern const __sim_rti_block BLOCK(RTI);
extern const size_t BLOCK(LASTARCH__INSTSIZE);

void BLOCK(PKG_ELAB)(void);
void BLOCK(LASTARCH__DECL_ELAB)(void *record);
void BLOCK(LASTARCH__STMT_ELAB)(void *record);
void BLOCK(LASTARCH__DEFAULT_CONFIG)(void *record);

/* Zero-delay assignment through a direct driver: write the slot, and make
 * the signal active only when the runtime tracks its activity or the value
 * differs from its driving value. */
static inline void assign_e8(__sim_signal *sig, uint8_t *slot, uint8_t v) {
  *slot = v;
  if (sig->has_active || sig->driving_value.e8 != v) __sim_signal_direct_assign(sig);
}

static inline void assign_i32(__sim_signal *sig, int32_t *slot, int32_t v) {
  *slot = v;
  if (sig->has_active || sig->driving_value.i32 != v) __sim_signal_direct_assign(sig);
}

/* A direct driver whose first value is v. */
static inline void add_direct_driver_e8(__sim_signal *sig, uint8_t *slot, uint8_t v) {
  *slot = v;
  __sim_signal_add_direct_driver(sig, slot);
}

static inline void elaborate_std_logic_1164(void) {
  if (ieee__std_logic_1164__ELABORATED != 1) ieee__std_logic_1164__ELAB_BODY();
}

#define RTI_REF(record) ((const __sim_rti *)&(record))

/* Design information of a one-byte signal held as a struct dcc_signal. */
#define SIGNAL_RTI(rec, member, name, line, col, type)                         \
  {SIM_RTI_SIGNAL, name, line, col, type, SIM_MODE_NONE, 0,                    \
   offsetof(rec, member.sig), offsetof(rec, member.value)}

#endif
