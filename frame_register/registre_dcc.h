/* The design unit registre_dcc as its instantiating bench sees it: the
 * instance record, the routines and the design information it reaches. */
#ifndef REGISTRE_DCC_H
#define REGISTRE_DCC_H

#include <stddef.h>
#include <stdint.h>

#include "ieee/packages.h"
#include "sim/abi.h"

/* Elements of a std_logic_vector(50 downto 0), stored from index 50: the
 * element of index k sits at position REGISTRE_DCC_AT(k). */
#define REGISTRE_DCC_WIDTH 51
#define REGISTRE_DCC_AT(k) (50 - (k))

/* Instance record of the body behaviour. */
typedef struct work__registre_dcc__ARCH__behaviour__INSTANCE {
  __sim_instance_head head;
  /* ports, each bound to the bench signal of the same name */
  __sim_signal *trame_dcc[REGISTRE_DCC_WIDTH];
  uint8_t *trame_dcc_value;
  __sim_signal *clk;
  uint8_t *clk_value;
  __sim_signal *reset;
  uint8_t *reset_value;
  __sim_signal *shift;
  uint8_t *shift_value;
  __sim_signal *load;
  uint8_t *load_value;
  __sim_signal *sout;
  uint8_t *sout_value;
  /* signals */
  __sim_signal *sr[REGISTRE_DCC_WIDTH];
  uint8_t sr_value[REGISTRE_DCC_WIDTH];
  __sim_signal *lc_shift;
  uint8_t lc_shift_value;
  /* register_process (P0): direct drivers */
  uint8_t p0_sr[REGISTRE_DCC_WIDTH];
  uint8_t p0_lc_shift;
  /* sout_drive (P1): direct driver */
  uint8_t p1_sout;
} work__registre_dcc__ARCH__behaviour__INSTANCE;

/* The library work, defined once per program by its top unit. */
extern const __sim_rti_library work__RTI;

extern const __sim_rti_block work__registre_dcc__RTI;
extern const size_t work__registre_dcc__LASTARCH__INSTSIZE;

void work__registre_dcc__PKG_ELAB(void);
void work__registre_dcc__LASTARCH__DECL_ELAB(void *record);
void work__registre_dcc__LASTARCH__STMT_ELAB(void *record);
void work__registre_dcc__LASTARCH__DEFAULT_CONFIG(void *record);

#endif
