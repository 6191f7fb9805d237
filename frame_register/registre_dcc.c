/* registre_dcc(behaviour): a 51-bit frame register with asynchronous reset,
 * parallel load, one shift towards index 50 per high pulse of shift, and
 * sout showing element 50. */
#include "registre_dcc.h"

/* Models the register as two processes over one record that the bench allocates and binds.
   Elaboration comes first: the declaration step attaches the port information and creates sr and
   lc_shift, then the statement step registers the processes with their driver slots and
   sensitivities. From then on the kernel calls the processes: register_process turns clk, reset,
   load and shift into new values of sr and lc_shift, and sout_drive passes sr(50) on to sout. Both
   read current values and write through driver slots, so a process run does not see its own
   assignments. */
#define SRC "Registre_DCC.vhdl"
#define W REGISTRE_DCC_WIDTH

/* The block record. */
struct registre_block {
  /* Has to stay first: the bench fills in the head and the ports through a struct
     registre_dcc_ports pointer to the same address. */
  struct registre_dcc_ports unit;
  struct dcc_frame_signal sr;
  /* '1' once the present high pulse of shift has moved the frame; it blocks further shifts until a
     clock edge finds shift low. */
  struct dcc_signal lc_shift;
  /* Driver slots, by process. */
  struct {
    /* What the process drives, kept apart from the current values in sr and lc_shift above. */
    uint8_t sr[W], lc_shift;
  } register_process;
  struct {
    uint8_t sout;
  } sout_drive;
};

const size_t work__registre_dcc__ARCH__behaviour__INSTSIZE = sizeof(struct registre_block);
/* The bench allocates the block by this size, because the struct it knows covers just the leading
   part of the record. */
const size_t work__registre_dcc__LASTARCH__INSTSIZE = sizeof(struct registre_block);

/* ---- Design information ------------------------------------------------- */

static const __sim_rti_type work__registre_dcc__trame_dcc__ST__RTI = {
    SIM_RTI_TYPE_ARRAY, NULL, 0, NULL, 50, 0, SIM_DIR_DOWNTO,
    &ieee__std_logic_1164__std_logic__RTI, W, 0};
static const __sim_rti_type work__registre_dcc__ARCH__behaviour__sr__ST__RTI = {
    SIM_RTI_TYPE_ARRAY, NULL, 0, NULL, 50, 0, SIM_DIR_DOWNTO,
    &ieee__std_logic_1164__std_logic__RTI, W, 0};

/* The value offset of a port leads to a pointer into the bench's signal, whereas SIGNAL_RTI gives
   the offset of the value byte itself. */
#define PORT(name, mode, line, type)                                       \
  const __sim_rti_object work__registre_dcc__##name##__RTI = {             \
      SIM_RTI_PORT, #name, line, 16, type, mode, 0,                        \
      offsetof(struct registre_block, unit.name.sig),                      \
      offsetof(struct registre_block, unit.name.value)}
PORT(trame_dcc, SIM_MODE_IN, 6, &work__registre_dcc__trame_dcc__ST__RTI);
PORT(clk, SIM_MODE_IN, 7, &ieee__std_logic_1164__std_logic__RTI);
PORT(reset, SIM_MODE_IN, 8, &ieee__std_logic_1164__std_logic__RTI);
PORT(shift, SIM_MODE_IN, 9, &ieee__std_logic_1164__std_logic__RTI);
PORT(load, SIM_MODE_IN, 10, &ieee__std_logic_1164__std_logic__RTI);
PORT(sout, SIM_MODE_OUT, 11, &ieee__std_logic_1164__std_logic__RTI);
#undef PORT

static const __sim_rti *const work__registre_dcc__children[] = {
    RTI_REF(work__registre_dcc__trame_dcc__RTI), RTI_REF(work__registre_dcc__clk__RTI),
    RTI_REF(work__registre_dcc__reset__RTI),     RTI_REF(work__registre_dcc__shift__RTI),
    RTI_REF(work__registre_dcc__load__RTI),      RTI_REF(work__registre_dcc__sout__RTI)};

/* The 6 is the length of the children array and has to change with it. */
const __sim_rti_block work__registre_dcc__RTI = {
    SIM_RTI_ENTITY, "registre_dcc", 4, 8, SRC, RTI_REF(work__RTI), 6, work__registre_dcc__children};

/* Declared ahead because the process records point up to this block while its children array
   points down to them. */
extern const __sim_rti_block work__registre_dcc__ARCH__behaviour__RTI;

const __sim_rti_object work__registre_dcc__ARCH__behaviour__sr__RTI = SIGNAL_RTI(
    struct registre_block, sr, "sr", 18, 15, &work__registre_dcc__ARCH__behaviour__sr__ST__RTI);
const __sim_rti_object work__registre_dcc__ARCH__behaviour__lc_shift__RTI = SIGNAL_RTI(
    struct registre_block, lc_shift, "lc_shift", 19, 15, &ieee__std_logic_1164__std_logic__RTI);
const __sim_rti_process work__registre_dcc__ARCH__behaviour__P0__RTI = {
    SIM_RTI_PROCESS, "P0", 22, 8, &work__registre_dcc__ARCH__behaviour__RTI,
    offsetof(struct registre_block, register_process)};
const __sim_rti_process work__registre_dcc__ARCH__behaviour__P1__RTI = {
    SIM_RTI_PROCESS, "P1", 43, 8, &work__registre_dcc__ARCH__behaviour__RTI,
    offsetof(struct registre_block, sout_drive)};

static const __sim_rti *const work__registre_dcc__ARCH__behaviour__children[] = {
    RTI_REF(work__registre_dcc__ARCH__behaviour__sr__RTI),
    RTI_REF(work__registre_dcc__ARCH__behaviour__lc_shift__RTI),
    RTI_REF(work__registre_dcc__ARCH__behaviour__P0__RTI),
    RTI_REF(work__registre_dcc__ARCH__behaviour__P1__RTI)};

const __sim_rti_block work__registre_dcc__ARCH__behaviour__RTI = {
    SIM_RTI_ARCHITECTURE, "behaviour", 17, 15, SRC, RTI_REF(work__registre_dcc__RTI),
    4, work__registre_dcc__ARCH__behaviour__children};

/* ---- Processes ---------------------------------------------------------- */

/* register_process: sensitive to clk, reset, shift. */
void work__registre_dcc__ARCH__behaviour__P0__PROC(void *record) {
  struct registre_block *b = record;
  uint8_t *drv_sr = b->register_process.sr, *drv_lc_shift = &b->register_process.lc_shift;

  /* Tested before the clock, so reset acts without an edge and overrides load and shift. lc_shift
     keeps its value here. */
  if (*b->unit.reset.value == SIM_1) {
    for (int p = 0; p < W; p++) __sim_signal_assign_e8(b->sr.sig[p], &drv_sr[p], SIM_0);
    return;
  }
  /* A change of shift or the release of reset also wakes the process, but goes no further without
     a rising edge of clk. */
  if (!ieee__std_logic_1164__rising_edge(*b->unit.clk.value, b->unit.clk.sig)) return;
  /* Load wins when load and shift are both '1' at the edge, and it leaves lc_shift alone. */
  if (*b->unit.load.value == SIM_1) {
    for (int p = 0; p < W; p++) __sim_signal_assign_e8(b->sr.sig[p], &drv_sr[p], b->unit.trame_dcc.value[p]);
  } else if (*b->unit.shift.value == SIM_1 && b->lc_shift.value == SIM_0) {
    /* sr <= sr(49 downto 0) & '0': every old value is read before any is
       written. */
    uint8_t next[W];
    /* The 50 kept elements plus the appended '0' make 51, which equals W, so the check below
       passes. */
    const int32_t length = (49 - 0 + 1) + 1;
    /* Index 49 sits at position 1, so positions 1 to 50 move to 0 to 49 and the old element 50
       drops out: a frame beginning 1, 0, 1 then begins 0, 1. */
    __sim_memcpy(next, &b->sr.value[REGISTRE_DCC_AT(49)], 50);
    next[50] = SIM_0;
    if (length != W) __sim_bound_check_failed(SRC, 32);
    for (int p = 0; p < W; p++) __sim_signal_assign_e8(b->sr.sig[p], &drv_sr[p], next[p]);
    /* With a 4 ns clock and shift high for 15 ns, three or four rising edges fall within the
       pulse. The first one shifts and sets lc_shift; the later ones fail the test above. */
    __sim_signal_assign_e8(b->lc_shift.sig, drv_lc_shift, SIM_1);
  } else if (*b->unit.shift.value == SIM_0) {
    /* Arms the next pulse. A low phase has to contain a rising edge to count, and a shift that is
       neither '0' nor '1' changes nothing. */
    __sim_signal_assign_e8(b->lc_shift.sig, drv_lc_shift, SIM_0);
  }
}

/* sout_drive: sout <= sr(50). */
void work__registre_dcc__ARCH__behaviour__P1__PROC(void *record) {
  struct registre_block *b = record;
  __sim_signal_assign_e8(b->unit.sout.sig, &b->sout_drive.sout, b->sr.value[REGISTRE_DCC_AT(50)]);
}

/* ---- Elaboration -------------------------------------------------------- */

void work__registre_dcc__PKG_ELAB(void) { elaborate_std_logic_1164(); }

/* The unit's declarations: merge each port's information into the bound
 * signal. */
void work__registre_dcc__DECL_ELAB(void *record) {
  struct registre_block *b = record;
  /* The ports must be bound by now, as these handles are the bench's signals. One record serves
     the 51 elements of the vector. */
  for (int p = 0; p < W; p++)
    __sim_signal_merge_rti(b->unit.trame_dcc.sig[p], &work__registre_dcc__trame_dcc__RTI);
  __sim_signal_merge_rti(b->unit.clk.sig, &work__registre_dcc__clk__RTI);
  __sim_signal_merge_rti(b->unit.reset.sig, &work__registre_dcc__reset__RTI);
  __sim_signal_merge_rti(b->unit.shift.sig, &work__registre_dcc__shift__RTI);
  __sim_signal_merge_rti(b->unit.load.sig, &work__registre_dcc__load__RTI);
  __sim_signal_merge_rti(b->unit.sout.sig, &work__registre_dcc__sout__RTI);
}

void work__registre_dcc__STMT_ELAB(void *record) { (void)record; }

void work__registre_dcc__ARCH__behaviour__DECL_ELAB(void *record) {
  struct registre_block *b = record;
  b->unit.head.rti = &work__registre_dcc__ARCH__behaviour__RTI;
  work__registre_dcc__DECL_ELAB(b);

  /* Announced once for the whole vector, before its elements are created from index 50 downwards. */
  __sim_signal_name_rti(&work__registre_dcc__ARCH__behaviour__sr__RTI,
                        &work__registre_dcc__ARCH__behaviour__RTI, b);
  for (int p = 0; p < W; p++) {
    /* Set before the signal is created over this byte. sr stays 'U' until the first reset or load. */
    b->sr.value[p] = SIM_U;
    b->sr.sig[p] = __sim_create_signal_e8(&b->sr.value[p], ieee__std_logic_1164__resolved_RESOLV, NULL);
  }

  __sim_signal_name_rti(&work__registre_dcc__ARCH__behaviour__lc_shift__RTI,
                        &work__registre_dcc__ARCH__behaviour__RTI, b);
  /* Starts at '0' so that the first pulse can shift; from 'U' the test in register_process would
     fail until an edge saw shift low. */
  b->lc_shift.value = SIM_0;
  b->lc_shift.sig = __sim_create_signal_e8(&b->lc_shift.value, ieee__std_logic_1164__resolved_RESOLV, NULL);
}

/* Registers the processes, each with its direct drivers (first values: the
 * current value for the internal signals, 'U' for the out port) and then
 * its sensitivity. */
void work__registre_dcc__ARCH__behaviour__STMT_ELAB(void *record) {
  struct registre_block *b = record;
  work__registre_dcc__STMT_ELAB(b);

  /* The driver and sensitivity calls below take no process argument and concern the process
     registered just before them, so each group must stay behind its own registration. */
  __sim_sensitized_process_register(b, work__registre_dcc__ARCH__behaviour__P0__PROC,
                                    &work__registre_dcc__ARCH__behaviour__P0__RTI, &b->register_process);
  /* Fills the slots before they become drivers, so that the drivers start out agreeing with the
     signals. */
  __sim_memcpy(b->register_process.sr, b->sr.value, W);
  for (int p = 0; p < W; p++) __sim_signal_add_direct_driver(b->sr.sig[p], &b->register_process.sr[p]);
  add_direct_driver_e8(b->lc_shift.sig, &b->register_process.lc_shift, b->lc_shift.value);
  __sim_process_add_sensitivity(b->unit.clk.sig);
  __sim_process_add_sensitivity(b->unit.reset.sig);
  __sim_process_add_sensitivity(b->unit.shift.sig);

  __sim_sensitized_process_register(b, work__registre_dcc__ARCH__behaviour__P1__PROC,
                                    &work__registre_dcc__ARCH__behaviour__P1__RTI, &b->sout_drive);
  add_direct_driver_e8(b->unit.sout.sig, &b->sout_drive.sout, SIM_U);
  /* Element 50 alone is enough: a shift or load that leaves it unchanged leaves sout unchanged
     too. */
  __sim_process_add_sensitivity(b->sr.sig[REGISTRE_DCC_AT(50)]);
}

void work__registre_dcc__ARCH__behaviour__DEFAULT_CONFIG(void *record) { (void)record; }

/* The default body of the design unit is behaviour, its only one. */
void work__registre_dcc__LASTARCH__DECL_ELAB(void *record) {
  /* The bench reaches the body through the LASTARCH names, so it need not know what the body is
     called. */
  work__registre_dcc__ARCH__behaviour__DECL_ELAB(record);
}
void work__registre_dcc__LASTARCH__STMT_ELAB(void *record) {
  work__registre_dcc__ARCH__behaviour__STMT_ELAB(record);
}
void work__registre_dcc__LASTARCH__DEFAULT_CONFIG(void *record) {
  work__registre_dcc__ARCH__behaviour__DEFAULT_CONFIG(record);
}
