/* registre_rules(tb): a bench that drives every input of registre_dcc from a
 * table, clock included, and after each row checks sout, lc_shift and sr
 * (read through the design information of the block's body). A mismatch is
 * an assertion of severity error; the end is a note giving the number of
 * rows. */
#include <stdio.h>
#include <string.h>

#include "registre_dcc_body.h"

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

/* The data of the table's process P0. */
struct stimulus {
  int32_t resume; /* where the next resumption continues */
  int32_t row;
  uint8_t trame_dcc[W], clk, reset, shift, load; /* driver slots */
};

/* Resume points of P0. */
enum { AT_START, AFTER_ROW, AFTER_END };

/* The bench record. */
struct bench {
  __sim_instance_head head;
  struct dcc_frame_signal trame_dcc;
  struct dcc_signal clk, reset, shift, load, sout;
  __sim_instance_slot dcc;
  struct stimulus p0;
};

const char __sim_flag_string[] = "93iT-";
const __sim_rti_block *__sim_top_RTIARRAY[2];
const __sim_rti_library work__RTI = {SIM_RTI_LIBRARY, "work"};

const __sim_rti_block work__registre_rules__RTI = {
    SIM_RTI_ENTITY, "registre_rules", 1, 8, SRC, RTI_REF(work__RTI), 0, NULL};
extern const __sim_rti_block work__registre_rules__ARCH__tb__RTI;

static const __sim_rti_type frame_type = {
    SIM_RTI_TYPE_ARRAY, NULL, 0, NULL, 50, 0, SIM_DIR_DOWNTO, &ieee__std_logic_1164__std_logic__RTI, W, 0};

#define SIGNAL(name, line, type) \
  static const __sim_rti_object name##_rti = SIGNAL_RTI(struct bench, name, #name, line, 15, type)
SIGNAL(trame_dcc, 3, &frame_type);
SIGNAL(clk, 4, &ieee__std_logic_1164__std_logic__RTI);
SIGNAL(reset, 5, &ieee__std_logic_1164__std_logic__RTI);
SIGNAL(shift, 6, &ieee__std_logic_1164__std_logic__RTI);
SIGNAL(load, 7, &ieee__std_logic_1164__std_logic__RTI);
SIGNAL(sout, 8, &ieee__std_logic_1164__std_logic__RTI);
#undef SIGNAL

static const __sim_rti_instance dcc_rti = {SIM_RTI_INSTANCE, "dcc", 10, 8, &work__registre_rules__ARCH__tb__RTI,
                                           &work__registre_dcc__RTI, offsetof(struct bench, dcc)};
static const __sim_rti_process p0_rti = {SIM_RTI_PROCESS, "P0", 12, 8, &work__registre_rules__ARCH__tb__RTI,
                                         offsetof(struct bench, p0)};

static const __sim_rti *const tb_children[] = {
    RTI_REF(trame_dcc_rti), RTI_REF(clk_rti), RTI_REF(reset_rti), RTI_REF(shift_rti),
    RTI_REF(load_rti),      RTI_REF(sout_rti), RTI_REF(dcc_rti),  RTI_REF(p0_rti)};

const __sim_rti_block work__registre_rules__ARCH__tb__RTI = {
    SIM_RTI_ARCHITECTURE, "tb", 2, 14, SRC, RTI_REF(work__registre_rules__RTI), 8, tb_children};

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

static void check_row(const struct bench *b, int32_t n) {
  const row *w = &rows[n];
  const void *block = b->dcc.record;
  expect(n, "sout", b->sout.value, w->sout);
  expect(n, "lc_shift", *body_values(block, &work__registre_dcc__ARCH__behaviour__lc_shift__RTI),
         w->lc_shift);
  if (w->sr == '.') return;
  const char *frame = frame_text(w->sr);
  const uint8_t *sr = body_values(block, &work__registre_dcc__ARCH__behaviour__sr__RTI);
  for (int p = 0; p < W; p++) {
    char what[16];
    snprintf(what, sizeof what, "sr(%d)", 50 - p);
    expect(n, what, sr[p], p + w->shifts < W ? frame[p + w->shifts] : '0');
  }
}

static void drive(struct dcc_signal *s, uint8_t *slot, char c) {
  if (c != '.') __sim_signal_assign_e8(s->sig, slot, logic_value(c));
}

static void work__registre_rules__ARCH__tb__P0__PROC(void *record) {
  struct bench *b = record;
  struct stimulus *p = &b->p0;
  if (p->resume == AFTER_ROW) {
    check_row(b, p->row);
    p->row++;
  }
  if (p->row == NROWS) {
    char text[32];
    snprintf(text, sizeof text, "%d rows checked", (int)NROWS);
    report(text, SIM_NOTE, &end_loc);
    __sim_process_wait_exit();
    p->resume = AFTER_END;
    return;
  }
  const row *w = &rows[p->row];
  drive(&b->clk, &p->clk, w->clk);
  drive(&b->reset, &p->reset, w->reset);
  drive(&b->shift, &p->shift, w->shift);
  drive(&b->load, &p->load, w->load);
  if (w->frame != '.') {
    const char *frame = frame_text(w->frame);
    for (int k = 0; k < W; k++)
      __sim_signal_assign_e8(b->trame_dcc.sig[k], &p->trame_dcc[k], logic_value(frame[k]));
  }
  __sim_process_wait_timeout(SIM_NS(1), SRC, 21);
  p->resume = AFTER_ROW;
}

/* Every signal of the bench starts at 'U'. */
static void declare(const __sim_rti_object *rti, struct bench *b, __sim_signal **sigs, uint8_t *values,
                    int n) {
  __sim_signal_name_rti(rti, &work__registre_rules__ARCH__tb__RTI, b);
  for (int k = 0; k < n; k++) {
    values[k] = SIM_U;
    sigs[k] = __sim_create_signal_e8(&values[k], ieee__std_logic_1164__resolved_RESOLV, NULL);
  }
}

void __sim_ELABORATE(void) {
  struct bench *b = __sim_malloc0(sizeof *b);
  __sim_rti_add_top(2, __sim_top_RTIARRAY, &work__registre_rules__ARCH__tb__RTI, b);
  __sim_rti_add_package(&std__standard__RTI);
  elaborate_std_logic_1164();
  __sim_init_top_generics();

  b->head.rti = &work__registre_rules__ARCH__tb__RTI;
  declare(&trame_dcc_rti, b, b->trame_dcc.sig, b->trame_dcc.value, W);
  declare(&clk_rti, b, &b->clk.sig, &b->clk.value, 1);
  declare(&reset_rti, b, &b->reset.sig, &b->reset.value, 1);
  declare(&shift_rti, b, &b->shift.sig, &b->shift.value, 1);
  declare(&load_rti, b, &b->load.sig, &b->load.value, 1);
  declare(&sout_rti, b, &b->sout.sig, &b->sout.value, 1);

  b->dcc.rti = &dcc_rti;
  struct registre_dcc_ports *u = __sim_malloc0(work__registre_dcc__LASTARCH__INSTSIZE);
  b->dcc.record = u;
  u->head.parent = &b->dcc;
  work__registre_dcc__PKG_ELAB();
  bind_frame_port(&u->trame_dcc, &b->trame_dcc);
  bind_port(&u->clk, &b->clk);
  bind_port(&u->reset, &b->reset);
  bind_port(&u->shift, &b->shift);
  bind_port(&u->load, &b->load);
  bind_port(&u->sout, &b->sout);
  __sim_signal_init_e8(u->sout.sig, SIM_U);
  work__registre_dcc__LASTARCH__DECL_ELAB(u);
  work__registre_dcc__LASTARCH__STMT_ELAB(u);
  work__registre_dcc__LASTARCH__DEFAULT_CONFIG(u);

  struct stimulus *p = &b->p0;
  __sim_process_register(b, work__registre_rules__ARCH__tb__P0__PROC, &p0_rti, p);
  for (int k = 0; k < W; k++) add_direct_driver_e8(b->trame_dcc.sig[k], &p->trame_dcc[k], b->trame_dcc.value[k]);
  add_direct_driver_e8(b->clk.sig, &p->clk, b->clk.value);
  add_direct_driver_e8(b->reset.sig, &p->reset, b->reset.value);
  add_direct_driver_e8(b->shift.sig, &p->shift, b->shift.value);
  add_direct_driver_e8(b->load.sig, &p->load, b->load.value);
}
