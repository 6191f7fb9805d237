/* registre_dcc(behaviour): a 51-bit frame register with asynchronous reset,
 * parallel load, one shift towards index 50 per high pulse of shift, and
 * sout showing element 50. */
#include "registre_dcc.h"

#define SRC "Registre_DCC.vhdl"
#define W REGISTRE_DCC_WIDTH

typedef work__registre_dcc__ARCH__behaviour__INSTANCE instance;

/* Zero-delay assignment through a direct driver. */
static inline void assign_e8(__sim_signal *sig, uint8_t *slot, uint8_t v) {
  *slot = v;
  if (sig->has_active || sig->driving_value.e8 != v) __sim_signal_direct_assign(sig);
}

/* ---- Design information ------------------------------------------------- */

static const __sim_rti_type work__registre_dcc__trame_dcc__ST__RTI = {
    SIM_RTI_TYPE_ARRAY, NULL, 0, NULL, 50, 0, SIM_DIR_DOWNTO,
    &ieee__std_logic_1164__std_logic__RTI, W, 0};
static const __sim_rti_type work__registre_dcc__ARCH__behaviour__sr__ST__RTI = {
    SIM_RTI_TYPE_ARRAY, NULL, 0, NULL, 50, 0, SIM_DIR_DOWNTO,
    &ieee__std_logic_1164__std_logic__RTI, W, 0};

#define PORT(name, mode, line, type)                                       \
  const __sim_rti_object work__registre_dcc__##name##__RTI = {             \
      SIM_RTI_PORT, #name, line, 16, type, mode, 0,                        \
      offsetof(instance, name), offsetof(instance, name##_value)}
PORT(trame_dcc, SIM_MODE_IN, 6, &work__registre_dcc__trame_dcc__ST__RTI);
PORT(clk, SIM_MODE_IN, 7, &ieee__std_logic_1164__std_logic__RTI);
PORT(reset, SIM_MODE_IN, 8, &ieee__std_logic_1164__std_logic__RTI);
PORT(shift, SIM_MODE_IN, 9, &ieee__std_logic_1164__std_logic__RTI);
PORT(load, SIM_MODE_IN, 10, &ieee__std_logic_1164__std_logic__RTI);
PORT(sout, SIM_MODE_OUT, 11, &ieee__std_logic_1164__std_logic__RTI);
#undef PORT

static const __sim_rti *const work__registre_dcc__children[] = {
    (const __sim_rti *)&work__registre_dcc__trame_dcc__RTI,
    (const __sim_rti *)&work__registre_dcc__clk__RTI,
    (const __sim_rti *)&work__registre_dcc__reset__RTI,
    (const __sim_rti *)&work__registre_dcc__shift__RTI,
    (const __sim_rti *)&work__registre_dcc__load__RTI,
    (const __sim_rti *)&work__registre_dcc__sout__RTI};

const __sim_rti_block work__registre_dcc__RTI = {
    SIM_RTI_ENTITY, "registre_dcc", 4, 8, SRC, (const __sim_rti *)&work__RTI,
    6, work__registre_dcc__children};

extern const __sim_rti_block work__registre_dcc__ARCH__behaviour__RTI;

const __sim_rti_object work__registre_dcc__ARCH__behaviour__sr__RTI = {
    SIM_RTI_SIGNAL, "sr", 18, 15, &work__registre_dcc__ARCH__behaviour__sr__ST__RTI,
    SIM_MODE_NONE, 0, offsetof(instance, sr), offsetof(instance, sr_value)};
const __sim_rti_object work__registre_dcc__ARCH__behaviour__lc_shift__RTI = {
    SIM_RTI_SIGNAL, "lc_shift", 19, 15, &ieee__std_logic_1164__std_logic__RTI,
    SIM_MODE_NONE, 0, offsetof(instance, lc_shift), offsetof(instance, lc_shift_value)};
const __sim_rti_process work__registre_dcc__ARCH__behaviour__P0__RTI = {
    SIM_RTI_PROCESS, "P0", 22, 8, &work__registre_dcc__ARCH__behaviour__RTI,
    offsetof(instance, p0_sr)};
const __sim_rti_process work__registre_dcc__ARCH__behaviour__P1__RTI = {
    SIM_RTI_PROCESS, "P1", 43, 8, &work__registre_dcc__ARCH__behaviour__RTI,
    offsetof(instance, p1_sout)};

static const __sim_rti *const work__registre_dcc__ARCH__behaviour__children[] = {
    (const __sim_rti *)&work__registre_dcc__ARCH__behaviour__sr__RTI,
    (const __sim_rti *)&work__registre_dcc__ARCH__behaviour__lc_shift__RTI,
    (const __sim_rti *)&work__registre_dcc__ARCH__behaviour__P0__RTI,
    (const __sim_rti *)&work__registre_dcc__ARCH__behaviour__P1__RTI};

const __sim_rti_block work__registre_dcc__ARCH__behaviour__RTI = {
    SIM_RTI_ARCHITECTURE, "behaviour", 17, 15, SRC,
    (const __sim_rti *)&work__registre_dcc__RTI,
    4, work__registre_dcc__ARCH__behaviour__children};

const size_t work__registre_dcc__ARCH__behaviour__INSTSIZE = sizeof(instance);
const size_t work__registre_dcc__LASTARCH__INSTSIZE = sizeof(instance);

/* ---- Processes ---------------------------------------------------------- */

/* register_process: sensitive to clk, reset, shift. */
void work__registre_dcc__ARCH__behaviour__P0__PROC(void *record) {
  instance *r = record;
  if (*r->reset_value == SIM_1) {
    for (int p = 0; p < W; p++) assign_e8(r->sr[p], &r->p0_sr[p], SIM_0);
    return;
  }
  if (!ieee__std_logic_1164__rising_edge(*r->clk_value, r->clk)) return;
  if (*r->load_value == SIM_1) {
    for (int p = 0; p < W; p++) assign_e8(r->sr[p], &r->p0_sr[p], r->trame_dcc_value[p]);
  } else if (*r->shift_value == SIM_1 && r->lc_shift_value == SIM_0) {
    /* sr <= sr(49 downto 0) & '0': every old value is read before any is
       written. */
    uint8_t next[W];
    const int32_t length = (49 - 0 + 1) + 1;
    __sim_memcpy(next, &r->sr_value[REGISTRE_DCC_AT(49)], 50);
    next[50] = SIM_0;
    if (length != W) __sim_bound_check_failed(SRC, 32);
    for (int p = 0; p < W; p++) assign_e8(r->sr[p], &r->p0_sr[p], next[p]);
    assign_e8(r->lc_shift, &r->p0_lc_shift, SIM_1);
  } else if (*r->shift_value == SIM_0) {
    assign_e8(r->lc_shift, &r->p0_lc_shift, SIM_0);
  }
}

/* sout_drive: sout <= sr(50). */
void work__registre_dcc__ARCH__behaviour__P1__PROC(void *record) {
  instance *r = record;
  assign_e8(r->sout, &r->p1_sout, r->sr_value[REGISTRE_DCC_AT(50)]);
}

/* ---- Elaboration -------------------------------------------------------- */

void work__registre_dcc__PKG_ELAB(void) {
  if (ieee__std_logic_1164__ELABORATED != 1) ieee__std_logic_1164__ELAB_BODY();
}

/* The unit's declarations: merge each port's information into the bound
 * signal. */
void work__registre_dcc__DECL_ELAB(void *record) {
  instance *r = record;
  for (int p = 0; p < W; p++) __sim_signal_merge_rti(r->trame_dcc[p], &work__registre_dcc__trame_dcc__RTI);
  __sim_signal_merge_rti(r->clk, &work__registre_dcc__clk__RTI);
  __sim_signal_merge_rti(r->reset, &work__registre_dcc__reset__RTI);
  __sim_signal_merge_rti(r->shift, &work__registre_dcc__shift__RTI);
  __sim_signal_merge_rti(r->load, &work__registre_dcc__load__RTI);
  __sim_signal_merge_rti(r->sout, &work__registre_dcc__sout__RTI);
}

void work__registre_dcc__STMT_ELAB(void *record) { (void)record; }

void work__registre_dcc__ARCH__behaviour__DECL_ELAB(void *record) {
  instance *r = record;
  r->head.rti = &work__registre_dcc__ARCH__behaviour__RTI;
  work__registre_dcc__DECL_ELAB(record);

  __sim_signal_name_rti(&work__registre_dcc__ARCH__behaviour__sr__RTI,
                        &work__registre_dcc__ARCH__behaviour__RTI, record);
  for (int p = 0; p < W; p++) {
    r->sr_value[p] = SIM_U;
    r->sr[p] = __sim_create_signal_e8(&r->sr_value[p], ieee__std_logic_1164__resolved_RESOLV, NULL);
  }

  __sim_signal_name_rti(&work__registre_dcc__ARCH__behaviour__lc_shift__RTI,
                        &work__registre_dcc__ARCH__behaviour__RTI, record);
  r->lc_shift_value = SIM_0;
  r->lc_shift = __sim_create_signal_e8(&r->lc_shift_value, ieee__std_logic_1164__resolved_RESOLV, NULL);
}

void work__registre_dcc__ARCH__behaviour__STMT_ELAB(void *record) {
  instance *r = record;
  work__registre_dcc__STMT_ELAB(record);

  __sim_sensitized_process_register(record, work__registre_dcc__ARCH__behaviour__P0__PROC,
                                    &work__registre_dcc__ARCH__behaviour__P0__RTI, r->p0_sr);
  __sim_memcpy(r->p0_sr, r->sr_value, W);
  for (int p = 0; p < W; p++) __sim_signal_add_direct_driver(r->sr[p], &r->p0_sr[p]);
  r->p0_lc_shift = r->lc_shift_value;
  __sim_signal_add_direct_driver(r->lc_shift, &r->p0_lc_shift);
  __sim_process_add_sensitivity(r->clk);
  __sim_process_add_sensitivity(r->reset);
  __sim_process_add_sensitivity(r->shift);

  __sim_sensitized_process_register(record, work__registre_dcc__ARCH__behaviour__P1__PROC,
                                    &work__registre_dcc__ARCH__behaviour__P1__RTI, &r->p1_sout);
  r->p1_sout = SIM_U;
  __sim_signal_add_direct_driver(r->sout, &r->p1_sout);
  __sim_process_add_sensitivity(r->sr[REGISTRE_DCC_AT(50)]);
}

void work__registre_dcc__ARCH__behaviour__DEFAULT_CONFIG(void *record) { (void)record; }

/* The bench names no body: these lead to the last analysed one. */
void work__registre_dcc__LASTARCH__DECL_ELAB(void *record) {
  work__registre_dcc__ARCH__behaviour__DECL_ELAB(record);
}
void work__registre_dcc__LASTARCH__STMT_ELAB(void *record) {
  work__registre_dcc__ARCH__behaviour__STMT_ELAB(record);
}
void work__registre_dcc__LASTARCH__DEFAULT_CONFIG(void *record) {
  work__registre_dcc__ARCH__behaviour__DEFAULT_CONFIG(record);
}
