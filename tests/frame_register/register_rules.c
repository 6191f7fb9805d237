/* registre_rules(tb): a bench that drives every input of registre_dcc from a
 * table, clock included, and after each row checks sout, lc_shift and sr
 * (read from the block's record). A mismatch is an assertion of severity
 * error; the end is a note giving the number of rows. */
#include <stdio.h>
#include <string.h>

#include "registre_dcc.h"

#define SRC "registre_rules.vhdl"
#define W REGISTRE_DCC_WIDTH

/* One row: drive the inputs ('.' leaves one as it is), wait 1 ns, check. */
typedef struct row {
  char clk, reset, shift, load;
  char frame;    /* trame_dcc: 'F' test frame, 'M' metavalue frame, '.' as it is */
  char sout;     /* expected; '.' unchecked */
  char lc_shift; /* expected */
  char sr;       /* expected frame: 'F', 'M', 'U' all 'U', '0' all '0' ... */
  int shifts;    /* ... after this many shifts */
} row;

static const row rows[] = {
    /* clk rst sft lod frm   sout lc  sr  shifts */
    /* Never reset, never loaded: sr stays 'U', a shift brings a '0' in at
       element 0 and sout stays 'U'. */
    {'0', '0', '0', '0', '.', 'U', '0', 'U', 0},
    {'1', '.', '.', '.', '.', 'U', '0', 'U', 0},
    {'0', '.', '1', '.', '.', 'U', '0', 'U', 0}, /* shift rises between edges */
    {'1', '.', '.', '.', '.', 'U', '1', 'U', 1}, /* the edge shifts */
    {'0', '.', '.', '.', '.', 'U', '1', 'U', 1},
    {'1', '.', '.', '.', '.', 'U', '1', 'U', 1}, /* one shift per pulse */
    /* Reset needs no clock and leaves lc_shift as it is. */
    {'.', '1', '.', '.', '.', '0', '1', '0', 0},
    {'0', '.', '.', '.', '.', '0', '1', '0', 0},
    {'1', '.', '.', '1', 'F', '0', '1', '0', 0}, /* reset beats load */
    {'0', '0', '.', '.', '.', '0', '1', '0', 0},
    /* A load keeps lc_shift, even with shift at '0'. */
    {'1', '.', '.', '.', '.', '1', '1', 'F', 0},
    {'0', '.', '0', '.', '.', '1', '1', 'F', 0},
    {'1', '.', '.', '.', '.', '1', '1', 'F', 0}, /* load held: reloads */
    {'0', '.', '.', '0', '.', '1', '1', 'F', 0},
    {'1', '.', '.', '.', '.', '1', '0', 'F', 0}, /* shift '0' clears the guard */
    /* Load beats shift; the shift comes at the next edge. */
    {'0', '.', '1', '1', '.', '1', '0', 'F', 0},
    {'1', '.', '.', '.', '.', '1', '0', 'F', 0},
    {'0', '.', '.', '0', '.', '1', '0', 'F', 0},
    {'1', '.', '.', '.', '.', '1', '1', 'F', 1},
    /* shift falls and rises again between two edges: the same pulse. */
    {'0', '.', '0', '.', '.', '1', '1', 'F', 1},
    {'.', '.', '1', '.', '.', '1', '1', 'F', 1},
    {'1', '.', '.', '.', '.', '1', '1', 'F', 1},
    {'0', '.', '0', '.', '.', '1', '1', 'F', 1},
    {'1', '.', '.', '.', '.', '1', '0', 'F', 1},
    /* A pulse that covers no rising edge shifts nothing. */
    {'0', '.', '1', '.', '.', '1', '0', 'F', 1},
    {'.', '.', '0', '.', '.', '1', '0', 'F', 1},
    {'1', '.', '.', '.', '.', '1', '0', 'F', 1},
    /* shift at 'H' neither shifts nor clears the guard. */
    {'0', '.', 'H', '.', '.', '1', '0', 'F', 1},
    {'1', '.', '.', '.', '.', '1', '0', 'F', 1},
    {'0', '.', '1', '.', '.', '1', '0', 'F', 1},
    {'1', '.', '.', '.', '.', '1', '1', 'F', 2},
    {'0', '.', 'H', '.', '.', '1', '1', 'F', 2},
    {'1', '.', '.', '.', '.', '1', '1', 'F', 2},
    {'0', '.', '0', '.', '.', '1', '1', 'F', 2},
    {'1', '.', '.', '.', '.', '1', '0', 'F', 2},
    /* reset and load at 'H' do nothing. */
    {'0', 'H', '.', '.', '.', '1', '0', 'F', 2},
    {'1', '.', '.', 'H', '.', '1', '0', 'F', 2},
    {'0', '0', '.', '0', '.', '1', '0', 'F', 2},
    /* 'L' to 'H' is a rising edge; 'X' or 'U' to '1' is not; a falling edge
       does nothing. */
    {'L', '.', '1', '.', '.', '1', '0', 'F', 2},
    {'H', '.', '.', '.', '.', '0', '1', 'F', 3},
    {'X', '.', '0', '.', '.', '0', '1', 'F', 3},
    {'1', '.', '.', '.', '.', '0', '1', 'F', 3},
    {'U', '.', '.', '.', '.', '0', '1', 'F', 3},
    {'1', '.', '.', '.', '.', '0', '1', 'F', 3},
    {'0', '.', '.', '.', '.', '0', '1', 'F', 3},
    {'1', '.', '.', '.', '.', '0', '0', 'F', 3},
    /* Metavalues load unchanged and reach sout in turn. */
    {'0', '.', '.', '1', 'M', '0', '0', 'F', 3}, /* a change of trame_dcc alone */
    {'1', '.', '.', '.', '.', 'X', '0', 'M', 0},
    {'0', '.', '1', '0', '.', 'X', '0', 'M', 0},
    {'1', '.', '.', '.', '.', 'Z', '1', 'M', 1},
    {'0', '.', '0', '.', '.', 'Z', '1', 'M', 1},
    {'1', '.', '.', '.', '.', 'Z', '0', 'M', 1},
    {'0', '.', '1', '.', '.', 'Z', '0', 'M', 1},
    {'1', '.', '.', '.', '.', 'W', '1', 'M', 2},
    /* Reset held at '1' over an edge: sr stays clear, shift and the guard
       are not looked at. */
    {'0', '1', '.', '.', '.', '0', '1', '0', 0},
    {'1', '.', '0', '.', '.', '0', '1', '0', 0},
    {'0', '0', '.', '.', '.', '0', '1', '0', 0},
    {'1', '.', '.', '.', '.', '0', '0', '0', 0},
    /* A change of load alone loads nothing until the next rising edge. */
    {'.', '.', '.', '1', 'F', '0', '0', '0', 0},
    {'0', '.', '.', '.', '.', '0', '0', '0', 0},
    {'1', '.', '.', '.', '.', '1', '0', 'F', 0},
};

#define NROWS ((int32_t)(sizeof rows / sizeof rows[0]))

/* Frames as text, index 50 first. */
static const char *frame_text(char frame) {
  switch (frame) {
    case 'F': return "111011111111110110010010001110110010010111011101001";
    case 'M': return "XZW-UHL01XZW-UHL01XZW-UHL01XZW-UHL01XZW-UHL01XZW-UH";
    case 'U': return "UUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUU";
    default: return "000000000000000000000000000000000000000000000000000";
  }
}

static const char logic_chars[] = "UX01ZWLH-";

static uint8_t logic_value(char c) { return (uint8_t)(strchr(logic_chars, c) - logic_chars); }

typedef struct stimulus_data {
  int32_t state; /* resume point: 0 start, 1 in the wait after a row, 2 done */
  int32_t row;
  uint8_t drv_trame_dcc[W];
  uint8_t drv_clk, drv_reset, drv_shift, drv_load;
} stimulus_data;

typedef struct instance {
  __sim_instance_head head;
  __sim_signal *trame_dcc[W];
  uint8_t trame_dcc_value[W];
  __sim_signal *clk;
  uint8_t clk_value;
  __sim_signal *reset;
  uint8_t reset_value;
  __sim_signal *shift;
  uint8_t shift_value;
  __sim_signal *load;
  uint8_t load_value;
  __sim_signal *sout;
  uint8_t sout_value;
  __sim_instance_slot dcc;
  stimulus_data p0;
} instance;

typedef work__registre_dcc__ARCH__behaviour__INSTANCE block;

static inline void assign_e8(__sim_signal *sig, uint8_t *slot, uint8_t v) {
  *slot = v;
  if (sig->has_active || sig->driving_value.e8 != v) __sim_signal_direct_assign(sig);
}

const char __sim_flag_string[] = "93iT-";
const __sim_rti_block *__sim_top_RTIARRAY[2];
const __sim_rti_library work__RTI = {SIM_RTI_LIBRARY, "work"};

const __sim_rti_block work__registre_rules__RTI = {
    SIM_RTI_ENTITY, "registre_rules", 1, 8, SRC, (const __sim_rti *)&work__RTI, 0, NULL};
extern const __sim_rti_block work__registre_rules__ARCH__tb__RTI;

static const __sim_rti_type frame_type = {
    SIM_RTI_TYPE_ARRAY, NULL, 0, NULL, 50, 0, SIM_DIR_DOWNTO, &ieee__std_logic_1164__std_logic__RTI, W, 0};

#define SIGNAL(name, line, type)                                                                  \
  static const __sim_rti_object name##_rti = {SIM_RTI_SIGNAL, #name, line, 15, type, SIM_MODE_NONE, \
                                              0, offsetof(instance, name),                        \
                                              offsetof(instance, name##_value)}
SIGNAL(trame_dcc, 3, &frame_type);
SIGNAL(clk, 4, &ieee__std_logic_1164__std_logic__RTI);
SIGNAL(reset, 5, &ieee__std_logic_1164__std_logic__RTI);
SIGNAL(shift, 6, &ieee__std_logic_1164__std_logic__RTI);
SIGNAL(load, 7, &ieee__std_logic_1164__std_logic__RTI);
SIGNAL(sout, 8, &ieee__std_logic_1164__std_logic__RTI);
#undef SIGNAL

static const __sim_rti_instance dcc_rti = {SIM_RTI_INSTANCE, "dcc", 10, 8, &work__registre_rules__ARCH__tb__RTI,
                                           &work__registre_dcc__RTI, offsetof(instance, dcc)};
static const __sim_rti_process p0_rti = {SIM_RTI_PROCESS, "P0", 12, 8, &work__registre_rules__ARCH__tb__RTI,
                                         offsetof(instance, p0)};

static const __sim_rti *const tb_children[] = {
    (const __sim_rti *)&trame_dcc_rti, (const __sim_rti *)&clk_rti,  (const __sim_rti *)&reset_rti,
    (const __sim_rti *)&shift_rti,     (const __sim_rti *)&load_rti, (const __sim_rti *)&sout_rti,
    (const __sim_rti *)&dcc_rti,       (const __sim_rti *)&p0_rti};

const __sim_rti_block work__registre_rules__ARCH__tb__RTI = {
    SIM_RTI_ARCHITECTURE, "tb", 2, 14, SRC, (const __sim_rti *)&work__registre_rules__RTI, 8, tb_children};

static const __sim_location check_loc = {SRC, 20, 9};
static const __sim_location end_loc = {SRC, 30, 5};

static void report(const char *text, int severity, const __sim_location *loc) {
  __sim_bounds b = {1, (int32_t)strlen(text), SIM_DIR_TO, (uint32_t)strlen(text)};
  __sim_str msg = {text, &b};
  __sim_assert_failed(&msg, severity, loc);
}

static void expect(int32_t n, const char *what, uint8_t found, char expected) {
  if (expected == '.' || found == logic_value(expected)) return;
  char text[96];
  snprintf(text, sizeof text, "row %d: %s is '%c', expected '%c'", (int)n + 1, what, logic_chars[found], expected);
  report(text, SIM_ERROR, &check_loc);
}

static void check_row(const instance *r, int32_t n) {
  const row *w = &rows[n];
  const block *b = r->dcc.record;
  expect(n, "sout", r->sout_value, w->sout);
  expect(n, "lc_shift", b->lc_shift_value, w->lc_shift);
  if (w->sr == '.') return;
  const char *frame = frame_text(w->sr);
  for (int p = 0; p < W; p++) {
    char what[16];
    snprintf(what, sizeof what, "sr(%d)", 50 - p);
    expect(n, what, b->sr_value[p], p + w->shifts < W ? frame[p + w->shifts] : '0');
  }
}

static void drive(__sim_signal *sig, uint8_t *slot, char c) {
  if (c != '.') assign_e8(sig, slot, logic_value(c));
}

static void work__registre_rules__ARCH__tb__P0__PROC(void *record) {
  instance *r = record;
  stimulus_data *p = &r->p0;
  if (p->state == 1) {
    check_row(r, p->row);
    p->row++;
  }
  if (p->row == NROWS) {
    char text[32];
    snprintf(text, sizeof text, "%d rows checked", (int)NROWS);
    report(text, SIM_NOTE, &end_loc);
    __sim_process_wait_exit();
    p->state = 2;
    return;
  }
  const row *w = &rows[p->row];
  drive(r->clk, &p->drv_clk, w->clk);
  drive(r->reset, &p->drv_reset, w->reset);
  drive(r->shift, &p->drv_shift, w->shift);
  drive(r->load, &p->drv_load, w->load);
  if (w->frame != '.') {
    const char *frame = frame_text(w->frame);
    for (int k = 0; k < W; k++) assign_e8(r->trame_dcc[k], &p->drv_trame_dcc[k], logic_value(frame[k]));
  }
  __sim_process_wait_timeout(SIM_NS(1), SRC, 21);
  p->state = 1;
}

static void declare(const __sim_rti_object *rti, instance *r, __sim_signal **sigs, uint8_t *values, int n) {
  __sim_signal_name_rti(rti, &work__registre_rules__ARCH__tb__RTI, r);
  for (int k = 0; k < n; k++) {
    values[k] = SIM_U;
    sigs[k] = __sim_create_signal_e8(&values[k], ieee__std_logic_1164__resolved_RESOLV, NULL);
  }
}

static void direct_driver(__sim_signal *sig, uint8_t *slot, const uint8_t *value) {
  *slot = *value;
  __sim_signal_add_direct_driver(sig, slot);
}

void __sim_ELABORATE(void) {
  instance *r = __sim_malloc0(sizeof(instance));
  __sim_rti_add_top(2, __sim_top_RTIARRAY, &work__registre_rules__ARCH__tb__RTI, r);
  __sim_rti_add_package(&std__standard__RTI);
  if (ieee__std_logic_1164__ELABORATED != 1) ieee__std_logic_1164__ELAB_BODY();
  __sim_init_top_generics();

  r->head.rti = &work__registre_rules__ARCH__tb__RTI;
  declare(&trame_dcc_rti, r, r->trame_dcc, r->trame_dcc_value, W);
  declare(&clk_rti, r, &r->clk, &r->clk_value, 1);
  declare(&reset_rti, r, &r->reset, &r->reset_value, 1);
  declare(&shift_rti, r, &r->shift, &r->shift_value, 1);
  declare(&load_rti, r, &r->load, &r->load_value, 1);
  declare(&sout_rti, r, &r->sout, &r->sout_value, 1);

  r->dcc.rti = &dcc_rti;
  block *b = __sim_malloc0(work__registre_dcc__LASTARCH__INSTSIZE);
  r->dcc.record = b;
  b->head.parent = &r->dcc;
  work__registre_dcc__PKG_ELAB();
  b->trame_dcc_value = r->trame_dcc_value;
  for (int k = 0; k < W; k++) b->trame_dcc[k] = r->trame_dcc[k];
  b->clk_value = &r->clk_value, b->clk = r->clk;
  b->reset_value = &r->reset_value, b->reset = r->reset;
  b->shift_value = &r->shift_value, b->shift = r->shift;
  b->load_value = &r->load_value, b->load = r->load;
  b->sout_value = &r->sout_value, b->sout = r->sout;
  __sim_signal_init_e8(r->sout, SIM_U);
  work__registre_dcc__LASTARCH__DECL_ELAB(b);
  work__registre_dcc__LASTARCH__STMT_ELAB(b);
  work__registre_dcc__LASTARCH__DEFAULT_CONFIG(b);

  stimulus_data *p = &r->p0;
  __sim_process_register(r, work__registre_rules__ARCH__tb__P0__PROC, &p0_rti, p);
  for (int k = 0; k < W; k++) direct_driver(r->trame_dcc[k], &p->drv_trame_dcc[k], &r->trame_dcc_value[k]);
  direct_driver(r->clk, &p->drv_clk, &r->clk_value);
  direct_driver(r->reset, &p->drv_reset, &r->reset_value);
  direct_driver(r->shift, &p->drv_shift, &r->shift_value);
  direct_driver(r->load, &p->drv_load, &r->load_value);
}
