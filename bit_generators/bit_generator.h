/* The bit generator dcc_bit_N as its bench sees it, for the variant that
 * DCC_BIT selects (0 or 1): the names built from it, the head and port slots
 * of the block record, the record size and the routines that reach the
 * default body. Also the names both design units build. */
#ifndef BIT_GENERATOR_H
#define BIT_GENERATOR_H

#include <stddef.h>
#include <stdint.h>

#include "dcc_design.h"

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

#endif
