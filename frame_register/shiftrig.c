/* shiftrig(tb): the bench of registre_dcc. It loads one fixed frame, shifts
 * it out over 61 shift pulses and checks sout before each pulse against its
 * own shifted copy trame_dcc_tb. */
#include "registre_dcc.h"

#define SRC "shiftrig.vhdl"
#define W REGISTRE_DCC_WIDTH
#define AT REGISTRE_DCC_AT

/* Data of stimulus_process (P1). */
typedef struct work__shiftrig__ARCH__tb__P1__DATA {
  int32_t state;       /* resume point */
  int32_t bit_nr;      /* loop variable */
  int32_t bit_nr_last; /* loop bound, taken when the loop starts */
  uint8_t drv_trame_dcc_tb[W];
  uint8_t drv_reset;
  uint8_t drv_load;
  uint8_t drv_trame_dcc[W];
  uint8_t drv_shift;
} stimulus_data;

/* Instance record of the body tb. */
typedef struct work__shiftrig__ARCH__tb__INSTANCE {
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
  __sim_signal *trame_dcc_tb[W];
  uint8_t trame_dcc_tb_value[W];
  /* clk_gen (P0) keeps no data: its place is the end of trame_dcc_tb */
  __sim_instance_slot dcc;
  stimulus_data p1;
} instance;

typedef work__registre_dcc__ARCH__behaviour__INSTANCE block;

#define CLK_GEN_DATA (offsetof(instance, trame_dcc_tb_value) + W)

/* Zero-delay assignment through a direct driver. */
static inline void assign_e8(__sim_signal *sig, uint8_t *slot, uint8_t v) {
  *slot = v;
  if (sig->has_active || sig->driving_value.e8 != v) __sim_signal_direct_assign(sig);
}

static void assign_vector(__sim_signal *const *sigs, uint8_t *slots, const uint8_t *v) {
  for (int p = 0; p < W; p++) assign_e8(sigs[p], &slots[p], v[p]);
}

const char __sim_flag_string[] = "93iT-";

const __sim_rti_block *__sim_top_RTIARRAY[4];

const __sim_rti_library work__RTI = {SIM_RTI_LIBRARY, "work"};

/* ---- Design information ------------------------------------------------- */

const __sim_rti_block work__shiftrig__RTI = {
    SIM_RTI_ENTITY, "shiftrig", 6, 8, SRC, (const __sim_rti *)&work__RTI, 0, NULL};

extern const __sim_rti_block work__shiftrig__ARCH__tb__RTI;

static const __sim_rti_type work__shiftrig__ARCH__tb__trame_dcc__ST__RTI = {
    SIM_RTI_TYPE_ARRAY, NULL, 0, NULL, 50, 0, SIM_DIR_DOWNTO,
    &ieee__std_logic_1164__std_logic__RTI, W, 0};
static const __sim_rti_type work__shiftrig__ARCH__tb__trame_dcc_tb__ST__RTI = {
    SIM_RTI_TYPE_ARRAY, NULL, 0, NULL, 50, 0, SIM_DIR_DOWNTO,
    &ieee__std_logic_1164__std_logic__RTI, W, 0};

#define SIGNAL(name, line, col, type)                                     \
  const __sim_rti_object work__shiftrig__ARCH__tb__##name##__RTI = {      \
      SIM_RTI_SIGNAL, #name, line, col, type, SIM_MODE_NONE, 0,           \
      offsetof(instance, name), offsetof(instance, name##_value)}
SIGNAL(trame_dcc, 10, 15, &work__shiftrig__ARCH__tb__trame_dcc__ST__RTI);
SIGNAL(clk, 11, 15, &ieee__std_logic_1164__std_logic__RTI);
SIGNAL(reset, 12, 15, &ieee__std_logic_1164__std_logic__RTI);
SIGNAL(shift, 12, 22, &ieee__std_logic_1164__std_logic__RTI);
SIGNAL(load, 12, 29, &ieee__std_logic_1164__std_logic__RTI);
SIGNAL(sout, 13, 15, &ieee__std_logic_1164__std_logic__RTI);
SIGNAL(trame_dcc_tb, 14, 15, &work__shiftrig__ARCH__tb__trame_dcc_tb__ST__RTI);
#undef SIGNAL

const __sim_rti_process work__shiftrig__ARCH__tb__P0__RTI = {
    SIM_RTI_PROCESS, "P0", 16, 8, &work__shiftrig__ARCH__tb__RTI, CLK_GEN_DATA};
const __sim_rti_instance work__shiftrig__ARCH__tb__dcc__RTI = {
    SIM_RTI_INSTANCE, "dcc", 18, 8, &work__shiftrig__ARCH__tb__RTI,
    &work__registre_dcc__RTI, offsetof(instance, dcc)};
const __sim_rti_process work__shiftrig__ARCH__tb__P1__RTI = {
    SIM_RTI_PROCESS, "P1", 28, 8, &work__shiftrig__ARCH__tb__RTI, offsetof(instance, p1)};

static const __sim_rti *const work__shiftrig__ARCH__tb__children[] = {
    (const __sim_rti *)&work__shiftrig__ARCH__tb__trame_dcc__RTI,
    (const __sim_rti *)&work__shiftrig__ARCH__tb__clk__RTI,
    (const __sim_rti *)&work__shiftrig__ARCH__tb__reset__RTI,
    (const __sim_rti *)&work__shiftrig__ARCH__tb__shift__RTI,
    (const __sim_rti *)&work__shiftrig__ARCH__tb__load__RTI,
    (const __sim_rti *)&work__shiftrig__ARCH__tb__sout__RTI,
    (const __sim_rti *)&work__shiftrig__ARCH__tb__trame_dcc_tb__RTI,
    (const __sim_rti *)&work__shiftrig__ARCH__tb__P0__RTI,
    (const __sim_rti *)&work__shiftrig__ARCH__tb__dcc__RTI,
    (const __sim_rti *)&work__shiftrig__ARCH__tb__P1__RTI};

const __sim_rti_block work__shiftrig__ARCH__tb__RTI = {
    SIM_RTI_ARCHITECTURE, "tb", 9, 14, SRC, (const __sim_rti *)&work__shiftrig__RTI,
    10, work__shiftrig__ARCH__tb__children};

const size_t work__shiftrig__ARCH__tb__INSTSIZE = sizeof(instance);
const size_t work__shiftrig__LASTARCH__INSTSIZE = sizeof(instance);

/* ---- Processes ---------------------------------------------------------- */

/* clk_gen: clk <= not clk after 2 ns. */
void work__shiftrig__ARCH__tb__P0__PROC(void *record) {
  instance *r = record;
  uint8_t v = ieee__std_logic_1164__notO1(r->clk_value);
  __sim_signal_start_assign_e8(r->clk, SIM_NS(2), v, SIM_NS(2));
}

/* 111011111111110110010010001110110010010111011101001, index 50 first. */
#define O SIM_0
#define I SIM_1
static const uint8_t test_frame[W] = {
    I, I, I, O, I, I, I, I, I, I, I, I, I, I, O, I, I, O, O, I, O, O, I, O, O, O,
    I, I, I, O, I, I, O, O, I, O, O, I, O, I, I, I, O, I, I, I, O, I, O, O, I};
#undef O
#undef I

static const __sim_location reset_check_loc = {SRC, 35, 16};
static const __sim_location load_check_loc = {SRC, 44, 16};
static const __sim_location bit_check_loc = {SRC, 50, 24};
static const __sim_location end_report_loc = {SRC, 63, 16};

static const char end_text[] = "Test Register_DCC terminé";
static const __sim_bounds end_bounds = {1, sizeof end_text - 1, SIM_DIR_TO, sizeof end_text - 1};
static const __sim_str end_message = {end_text, &end_bounds};

/* V: to_integer(unsigned'(0 => sout)). */
static int32_t sout_level(const instance *r) {
  uint8_t v[1] = {r->sout_value};
  static const __sim_bounds b = {0, 0, SIM_DIR_TO, 1};
  return ieee__numeric_std__to_integerO1(v, &b);
}

static void put(char *buf, uint32_t *at, const char *piece, uint32_t n) {
  __sim_memcpy(buf + *at, piece, n);
  *at += n;
}

/* The reset and load checks: prefix, image of V, ")". */
static void report_level(const instance *r, const char *prefix, uint32_t prefix_len,
                         int32_t bound_line, const __sim_location *loc) {
  void *mark = __sim_stack2_mark();
  __sim_str v_image;
  __sim_image_i32(&v_image, sout_level(r));
  uint32_t len = prefix_len + v_image.bounds->length + 1;
  if (len < 1) __sim_bound_check_failed(SRC, bound_line);
  char buf[len];
  uint32_t at = 0;
  put(buf, &at, prefix, prefix_len);
  put(buf, &at, v_image.base, v_image.bounds->length);
  put(buf, &at, ")", 1);
  __sim_bounds b = {1, (int32_t)len, SIM_DIR_TO, len};
  __sim_str msg = {buf, &b};
  __sim_assert_failed(&msg, SIM_ERROR, loc);
  __sim_stack2_release(mark);
}

/* The bit check: prefix, image of bit_nr, "on a : ", image of V, ")". */
static void report_bit(const instance *r, int32_t bit_nr) {
  static const char prefix[] = "sout != sout_tb pour le bit ";
  static const char middle[] = "on a : ";
  void *mark = __sim_stack2_mark();
  __sim_str nr_image, v_image;
  __sim_image_i32(&nr_image, bit_nr);
  __sim_image_i32(&v_image, sout_level(r));
  uint32_t len = (sizeof prefix - 1) + nr_image.bounds->length + (sizeof middle - 1) +
                 v_image.bounds->length + 1;
  if (len < 1) __sim_bound_check_failed(SRC, 53);
  char buf[len];
  uint32_t at = 0;
  put(buf, &at, prefix, sizeof prefix - 1);
  put(buf, &at, nr_image.base, nr_image.bounds->length);
  put(buf, &at, middle, sizeof middle - 1);
  put(buf, &at, v_image.base, v_image.bounds->length);
  put(buf, &at, ")", 1);
  __sim_bounds b = {1, (int32_t)len, SIM_DIR_TO, len};
  __sim_str msg = {buf, &b};
  __sim_assert_failed(&msg, SIM_ERROR, &bit_check_loc);
  __sim_stack2_release(mark);
}

/* stimulus_process: resumed only by its own time-outs. */
void work__shiftrig__ARCH__tb__P1__PROC(void *record) {
  static const char reset_prefix[] = "invalid sout value at reset (we have ";
  static const char load_prefix[] = "invalid sout value at load (we have ";
  instance *r = record;
  stimulus_data *p = &r->p1;

  switch (p->state) {
    case 0: break;
    case 1: goto after_reset;
    case 2: goto after_load;
    case 3: goto shift_high;
    case 4: goto shift_low;
    case 5: __sim_program_error(SRC, 64, 6);
    default: __sim_program_error(SRC, 28, 6);
  }

  assign_vector(r->trame_dcc_tb, p->drv_trame_dcc_tb, test_frame);
  assign_e8(r->reset, &p->drv_reset, SIM_1);
  __sim_process_wait_timeout(SIM_NS(10), SRC, 33);
  p->state = 1;
  return;

after_reset:
  assign_e8(r->reset, &p->drv_reset, SIM_0);
  if (r->sout_value != SIM_0)
    report_level(r, reset_prefix, sizeof reset_prefix - 1, 36, &reset_check_loc);
  assign_e8(r->load, &p->drv_load, SIM_1);
  {
    uint8_t frame[W];
    __sim_memcpy(frame, r->trame_dcc_tb_value, W);
    assign_vector(r->trame_dcc, p->drv_trame_dcc, frame);
  }
  __sim_process_wait_timeout(SIM_NS(10), SRC, 42);
  p->state = 2;
  return;

after_load:
  assign_e8(r->load, &p->drv_load, SIM_0);
  if (r->sout_value != SIM_1)
    report_level(r, load_prefix, sizeof load_prefix - 1, 45, &load_check_loc);
  p->bit_nr = 0;
  p->bit_nr_last = 60;
  for (;;) {
    if (r->sout_value != r->trame_dcc_tb_value[AT(50)]) report_bit(r, p->bit_nr);
    {
      /* trame_dcc_tb <= trame_dcc_tb(49 downto 0) & '0' */
      uint8_t next[W];
      const int32_t length = (49 - 0 + 1) + 1;
      __sim_memcpy(next, &r->trame_dcc_tb_value[AT(49)], 50);
      next[50] = SIM_0;
      if (length != W) __sim_bound_check_failed(SRC, 56);
      assign_vector(r->trame_dcc_tb, p->drv_trame_dcc_tb, next);
    }
    assign_e8(r->shift, &p->drv_shift, SIM_1);
    __sim_process_wait_timeout(SIM_NS(15), SRC, 58);
    p->state = 3;
    return;
  shift_high:
    assign_e8(r->shift, &p->drv_shift, SIM_0);
    __sim_process_wait_timeout(SIM_NS(15), SRC, 60);
    p->state = 4;
    return;
  shift_low:
    if (p->bit_nr == p->bit_nr_last) break;
    p->bit_nr++;
  }

  __sim_assert_failed(&end_message, SIM_WARNING, &end_report_loc);
  __sim_process_wait_exit();
  p->state = 5;
}

/* ---- Elaboration -------------------------------------------------------- */

void work__shiftrig__PKG_ELAB(void) {
  if (ieee__std_logic_1164__ELABORATED != 1) ieee__std_logic_1164__ELAB_BODY();
  if (ieee__math_real__ELABORATED != 1) ieee__math_real__ELAB_BODY();
  if (ieee__numeric_std__ELABORATED != 1) ieee__numeric_std__ELAB_BODY();
}

void work__shiftrig__DECL_ELAB(void *record) { (void)record; }
void work__shiftrig__STMT_ELAB(void *record) { (void)record; }

static void declare_scalar(const __sim_rti_object *rti, void *record, __sim_signal **sig,
                           uint8_t *value, uint8_t init) {
  __sim_signal_name_rti(rti, &work__shiftrig__ARCH__tb__RTI, record);
  *value = init;
  *sig = __sim_create_signal_e8(value, ieee__std_logic_1164__resolved_RESOLV, NULL);
}

static void declare_vector(const __sim_rti_object *rti, void *record, __sim_signal **sigs,
                           uint8_t *values) {
  __sim_signal_name_rti(rti, &work__shiftrig__ARCH__tb__RTI, record);
  for (int p = 0; p < W; p++) {
    values[p] = SIM_U;
    sigs[p] = __sim_create_signal_e8(&values[p], ieee__std_logic_1164__resolved_RESOLV, NULL);
  }
}

void work__shiftrig__ARCH__tb__dcc__COMP_ELAB(void *record) {
  instance *r = record;
  r->dcc.rti = &work__shiftrig__ARCH__tb__dcc__RTI;
  block *b = __sim_malloc0(work__registre_dcc__LASTARCH__INSTSIZE);
  r->dcc.record = b;
  b->head.parent = &r->dcc;
  work__registre_dcc__PKG_ELAB();

  b->trame_dcc_value = r->trame_dcc_value;
  for (int p = 0; p < W; p++) b->trame_dcc[p] = r->trame_dcc[p];
  b->clk_value = &r->clk_value;
  b->clk = r->clk;
  b->reset_value = &r->reset_value;
  b->reset = r->reset;
  b->shift_value = &r->shift_value;
  b->shift = r->shift;
  b->load_value = &r->load_value;
  b->load = r->load;
  b->sout_value = &r->sout_value;
  b->sout = r->sout;
  __sim_signal_init_e8(r->sout, SIM_U);

  work__registre_dcc__LASTARCH__DECL_ELAB(b);
  work__registre_dcc__LASTARCH__STMT_ELAB(b);
  work__registre_dcc__LASTARCH__DEFAULT_CONFIG(b);
}

void work__shiftrig__ARCH__tb__DECL_ELAB(void *record) {
  instance *r = record;
  r->head.rti = &work__shiftrig__ARCH__tb__RTI;
  work__shiftrig__DECL_ELAB(record);
  declare_vector(&work__shiftrig__ARCH__tb__trame_dcc__RTI, record, r->trame_dcc, r->trame_dcc_value);
  declare_scalar(&work__shiftrig__ARCH__tb__clk__RTI, record, &r->clk, &r->clk_value, SIM_0);
  declare_scalar(&work__shiftrig__ARCH__tb__reset__RTI, record, &r->reset, &r->reset_value, SIM_U);
  declare_scalar(&work__shiftrig__ARCH__tb__shift__RTI, record, &r->shift, &r->shift_value, SIM_U);
  declare_scalar(&work__shiftrig__ARCH__tb__load__RTI, record, &r->load, &r->load_value, SIM_U);
  declare_scalar(&work__shiftrig__ARCH__tb__sout__RTI, record, &r->sout, &r->sout_value, SIM_U);
  declare_vector(&work__shiftrig__ARCH__tb__trame_dcc_tb__RTI, record, r->trame_dcc_tb,
                 r->trame_dcc_tb_value);
  work__shiftrig__ARCH__tb__dcc__COMP_ELAB(record);
}

static void add_direct_drivers(__sim_signal *const *sigs, uint8_t *slots, const uint8_t *values) {
  __sim_memcpy(slots, values, W);
  for (int p = 0; p < W; p++) __sim_signal_add_direct_driver(sigs[p], &slots[p]);
}

void work__shiftrig__ARCH__tb__STMT_ELAB(void *record) {
  instance *r = record;
  stimulus_data *p = &r->p1;
  work__shiftrig__STMT_ELAB(record);

  __sim_sensitized_process_register(record, work__shiftrig__ARCH__tb__P0__PROC,
                                    &work__shiftrig__ARCH__tb__P0__RTI, (char *)record + CLK_GEN_DATA);
  __sim_process_add_driver(r->clk);
  __sim_process_add_sensitivity(r->clk);

  __sim_process_register(record, work__shiftrig__ARCH__tb__P1__PROC,
                         &work__shiftrig__ARCH__tb__P1__RTI, p);
  add_direct_drivers(r->trame_dcc_tb, p->drv_trame_dcc_tb, r->trame_dcc_tb_value);
  p->drv_reset = r->reset_value;
  __sim_signal_add_direct_driver(r->reset, &p->drv_reset);
  p->drv_load = r->load_value;
  __sim_signal_add_direct_driver(r->load, &p->drv_load);
  add_direct_drivers(r->trame_dcc, p->drv_trame_dcc, r->trame_dcc_value);
  p->drv_shift = r->shift_value;
  __sim_signal_add_direct_driver(r->shift, &p->drv_shift);
  p->state = 0;
}

void work__shiftrig__ARCH__tb__DEFAULT_CONFIG(void *record) { (void)record; }

void work__shiftrig__LASTARCH__DECL_ELAB(void *record) { work__shiftrig__ARCH__tb__DECL_ELAB(record); }
void work__shiftrig__LASTARCH__STMT_ELAB(void *record) { work__shiftrig__ARCH__tb__STMT_ELAB(record); }
void work__shiftrig__LASTARCH__DEFAULT_CONFIG(void *record) {
  work__shiftrig__ARCH__tb__DEFAULT_CONFIG(record);
}

void __sim_ELABORATE(void) {
  instance *r = __sim_malloc0(sizeof(instance));
  r->head.parent = NULL;
  __sim_rti_add_top(4, __sim_top_RTIARRAY, &work__shiftrig__ARCH__tb__RTI, r);
  __sim_rti_add_package(&std__standard__RTI);
  work__shiftrig__PKG_ELAB();
  __sim_init_top_generics();
  work__shiftrig__ARCH__tb__DECL_ELAB(r);
  work__shiftrig__ARCH__tb__STMT_ELAB(r);
  work__shiftrig__ARCH__tb__DEFAULT_CONFIG(r);
}
