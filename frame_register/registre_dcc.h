/* The frame register registre_dcc as its bench sees it: the frame vector
 * both design units hold, the head and port slots of the block record, the
 * record size and the routines that reach the default body. */
#ifndef REGISTRE_DCC_H
#define REGISTRE_DCC_H

#include <stddef.h>
#include <stdint.h>

#include "dcc_design.h"

/* Elements of a std_logic_vector(50 downto 0), stored from index 50: the
 * element of index k sits at position REGISTRE_DCC_AT(k). */
#define REGISTRE_DCC_WIDTH 51
#define REGISTRE_DCC_AT(k) (50 - (k))

/* A std_logic_vector(50 downto 0) signal in its instance record: the
 * element handles, then the elements' current values. */
struct dcc_frame_signal {
  __sim_signal *sig[REGISTRE_DCC_WIDTH];
  uint8_t value[REGISTRE_DCC_WIDTH];
};

/* A port of that type: the bound bench signal's element handles, then its
 * first element's current value. */
struct dcc_frame_port {
  __sim_signal *sig[REGISTRE_DCC_WIDTH];
  uint8_t *value;
};

/* Binds a frame port to the bench signal of the same name, element by
 * element. */
static inline void bind_frame_port(struct dcc_frame_port *port, struct dcc_frame_signal *s) {
  port->value = s->value;
  for (int k = 0; k < REGISTRE_DCC_WIDTH; k++) port->sig[k] = s->sig[k];
}

/* The start of the block record: what the instance elaboration writes. */
struct registre_dcc_ports {
  __sim_instance_head head;
  struct dcc_frame_port trame_dcc;
  struct dcc_port clk, reset, shift, load, sout;
};

/* The library work, defined once per program by its top unit. */
extern const __sim_rti_library work__RTI;

extern const __sim_rti_block work__registre_dcc__RTI;
extern const size_t work__registre_dcc__LASTARCH__INSTSIZE;

void work__registre_dcc__PKG_ELAB(void);
void work__registre_dcc__LASTARCH__DECL_ELAB(void *record);
void work__registre_dcc__LASTARCH__STMT_ELAB(void *record);
void work__registre_dcc__LASTARCH__DEFAULT_CONFIG(void *record);

#endif
