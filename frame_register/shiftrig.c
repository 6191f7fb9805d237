/* shiftrig(tb): the bench of registre_dcc. It loads one fixed frame, shifts
 * it out over 61 shift pulses and checks sout before each pulse against its
 * own shifted copy trame_dcc_tb. */
#include "registre_dcc.h"

/* Drives the register through reset, load and shifting, and reports a mismatch without stopping
   the sequence itself. __sim_ELABORATE builds the bench record, creates its signals, then the
   register instance bound to them, and last registers the two bench processes. clk_gen toggles clk
   for ever, while stimulus_process is a state machine that sets a time-out, notes its resume point
   and returns. The two sides meet in the signals alone: the stimulus writes reset, load, trame_dcc
   and shift, the register answers on sout, and trame_dcc_tb holds the expected frame. */
#define SRC "shiftrig.vhdl"
#define W REGISTRE_DCC_WIDTH
#define AT REGISTRE_DCC_AT

/* The data of stimulus_process (P1). */
struct stimulus {
  /* The process function returns at each wait, so its C locals are lost; whatever must outlive a
     wait is kept in this struct. */
  int32_t resume;      /* where the next resumption continues */
  int32_t bit_nr;      /* loop variable */
  int32_t bit_nr_last; /* loop bound, taken when the loop starts */
  /* One slot per driven element, which the assignments in stimulus_process fill with the next
     value. */
  uint8_t trame_dcc_tb[W], reset, load, trame_dcc[W], shift; /* driver slots */
};

/* Resume points of stimulus_process; the registration sets AT_START. */
enum { AT_START, AFTER_RESET, AFTER_LOAD, SHIFT_HIGH, SHIFT_LOW, AFTER_END };

/* The bench record. */
struct bench {
  __sim_instance_head head;
  struct dcc_frame_signal trame_dcc;
  struct dcc_signal clk, reset, shift, load, sout;
  struct dcc_frame_signal trame_dcc_tb;
  /* clk_gen (P0) keeps no data: its place is the end of trame_dcc_tb's values */
  __sim_instance_slot dcc;
  struct stimulus stimulus_process;
};

/* An offset is still needed for the process record and the registration, though clk_gen itself
   reads and writes nothing there. */
#define CLK_GEN_DATA (offsetof(struct bench, trame_dcc_tb.value) + W)

/* The three arrays share one element order, position 0 being index 50. The current values change
   later, not during this loop. */
static void assign_vector(__sim_signal *const *sigs, uint8_t *slots, const uint8_t *v) {
  for (int p = 0; p < W; p++) __sim_signal_assign_e8(sigs[p], &slots[p], v[p]);
}

const char __sim_flag_string[] = "93iT-";

/* Its 4 entries match the count passed with it in __sim_ELABORATE. */
const __sim_rti_block *__sim_top_RTIARRAY[4];

const __sim_rti_library work__RTI = {SIM_RTI_LIBRARY, "work"};

/* ---- Design information ------------------------------------------------- */

const __sim_rti_block work__shiftrig__RTI = {
    SIM_RTI_ENTITY, "shiftrig", 6, 8, SRC, RTI_REF(work__RTI), 0, NULL};

/* Declared ahead because the signal, process and instance records refer to this block and it
   refers back to them. */
extern const __sim_rti_block work__shiftrig__ARCH__tb__RTI;

static const __sim_rti_type work__shiftrig__ARCH__tb__trame_dcc__ST__RTI = {
    SIM_RTI_TYPE_ARRAY, NULL, 0, NULL, 50, 0, SIM_DIR_DOWNTO,
    &ieee__std_logic_1164__std_logic__RTI, W, 0};
static const __sim_rti_type work__shiftrig__ARCH__tb__trame_dcc_tb__ST__RTI = {
    SIM_RTI_TYPE_ARRAY, NULL, 0, NULL, 50, 0, SIM_DIR_DOWNTO,
    &ieee__std_logic_1164__std_logic__RTI, W, 0};

#define BENCH_SIGNAL(name, line, col, type)                                 \
  const __sim_rti_object work__shiftrig__ARCH__tb__##name##__RTI =            \
      SIGNAL_RTI(struct bench, name, #name, line, col, type)
BENCH_SIGNAL(trame_dcc, 10, 15, &work__shiftrig__ARCH__tb__trame_dcc__ST__RTI);
BENCH_SIGNAL(clk, 11, 15, &ieee__std_logic_1164__std_logic__RTI);
BENCH_SIGNAL(reset, 12, 15, &ieee__std_logic_1164__std_logic__RTI);
BENCH_SIGNAL(shift, 12, 22, &ieee__std_logic_1164__std_logic__RTI);
BENCH_SIGNAL(load, 12, 29, &ieee__std_logic_1164__std_logic__RTI);
BENCH_SIGNAL(sout, 13, 15, &ieee__std_logic_1164__std_logic__RTI);
BENCH_SIGNAL(trame_dcc_tb, 14, 15, &work__shiftrig__ARCH__tb__trame_dcc_tb__ST__RTI);
#undef BENCH_SIGNAL

const __sim_rti_process work__shiftrig__ARCH__tb__P0__RTI = {
    SIM_RTI_PROCESS, "P0", 16, 8, &work__shiftrig__ARCH__tb__RTI, CLK_GEN_DATA};
/* Ties the instance to the register's entity record and to the slot in the bench record that
   COMP_ELAB fills in. */
const __sim_rti_instance work__shiftrig__ARCH__tb__dcc__RTI = {
    SIM_RTI_INSTANCE, "dcc", 18, 8, &work__shiftrig__ARCH__tb__RTI,
    &work__registre_dcc__RTI, offsetof(struct bench, dcc)};
const __sim_rti_process work__shiftrig__ARCH__tb__P1__RTI = {
    SIM_RTI_PROCESS, "P1", 28, 8, &work__shiftrig__ARCH__tb__RTI,
    offsetof(struct bench, stimulus_process)};

static const __sim_rti *const work__shiftrig__ARCH__tb__children[] = {
    RTI_REF(work__shiftrig__ARCH__tb__trame_dcc__RTI), RTI_REF(work__shiftrig__ARCH__tb__clk__RTI),
    RTI_REF(work__shiftrig__ARCH__tb__reset__RTI),     RTI_REF(work__shiftrig__ARCH__tb__shift__RTI),
    RTI_REF(work__shiftrig__ARCH__tb__load__RTI),      RTI_REF(work__shiftrig__ARCH__tb__sout__RTI),
    RTI_REF(work__shiftrig__ARCH__tb__trame_dcc_tb__RTI), RTI_REF(work__shiftrig__ARCH__tb__P0__RTI),
    RTI_REF(work__shiftrig__ARCH__tb__dcc__RTI),       RTI_REF(work__shiftrig__ARCH__tb__P1__RTI)};

/* The 10 counts the children above: seven signals, two processes and one instance. */
const __sim_rti_block work__shiftrig__ARCH__tb__RTI = {
    SIM_RTI_ARCHITECTURE, "tb", 9, 14, SRC, RTI_REF(work__shiftrig__RTI),
    10, work__shiftrig__ARCH__tb__children};

const size_t work__shiftrig__ARCH__tb__INSTSIZE = sizeof(struct bench);
const size_t work__shiftrig__LASTARCH__INSTSIZE = sizeof(struct bench);

/* ---- Processes ---------------------------------------------------------- */

/* clk_gen: clk <= not clk after 2 ns. */
void work__shiftrig__ARCH__tb__P0__PROC(void *record) {
  struct bench *b = record;
  /* clk starts at '0', so it rises at 2, 6, 10 ns and so on, a period of 4 ns. Each change of clk
     wakes the process again, which keeps the clock running. */
  uint8_t v = ieee__std_logic_1164__notO1(b->clk.value);
  __sim_signal_start_assign_e8(b->clk.sig, SIM_NS(2), v, SIM_NS(2));
}

/* 111011111111110110010010001110110010010111011101001, index 50 first. */
#define O SIM_0
#define I SIM_1
/* The leading '1' is what the load check expects on sout, and the 51 values come out in this order
   during the shifts. */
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
/* The bounds leave out the terminating NUL that sizeof counts. */
static const __sim_bounds end_bounds = {1, sizeof end_text - 1, SIM_DIR_TO, sizeof end_text - 1};
static const __sim_str end_message = {end_text, &end_bounds};

/* V: to_integer(unsigned'(0 => sout)). */
static int32_t sout_level(const struct bench *b) {
  /* to_integer takes a vector, hence the array of one element. It yields 0 for a value such as
     'U', so a failed reset check that prints 0 means that sout was neither '0' nor '1'. */
  uint8_t v[1] = {b->sout.value};
  static const __sim_bounds bounds = {0, 0, SIM_DIR_TO, 1};
  return ieee__numeric_std__to_integerO1(v, &bounds);
}

/* Appends n bytes and advances the caller's position. It checks no limit: the caller must have
   sized buf for the sum of its pieces. */
static void put(char *buf, uint32_t *at, const char *piece, uint32_t n) {
  __sim_memcpy(buf + *at, piece, n);
  *at += n;
}

/* The reset and load checks: prefix, image of V, ")". */
static void report_level(const struct bench *b, const char *prefix, uint32_t prefix_len,
                         int32_t bound_line, const __sim_location *loc) {
  /* The image text lives on the kernel's secondary stack, so the release has to wait until the
     message has been built and reported. */
  void *mark = __sim_stack2_mark();
  __sim_str v_image;
  __sim_image_i32(&v_image, sout_level(b));
  /* The final 1 is for the closing bracket. The reset prefix has 37 characters, so a level of 0 or
     1 gives 37 + 1 + 1 = 39. */
  uint32_t len = prefix_len + v_image.bounds->length + 1;
  if (len < 1) __sim_bound_check_failed(SRC, bound_line);
  char buf[len];
  uint32_t at = 0;
  put(buf, &at, prefix, prefix_len);
  put(buf, &at, v_image.base, v_image.bounds->length);
  put(buf, &at, ")", 1);
  __sim_bounds bounds = {1, (int32_t)len, SIM_DIR_TO, len};
  __sim_str msg = {buf, &bounds};
  __sim_assert_failed(&msg, SIM_ERROR, loc);
  __sim_stack2_release(mark);
}

/* The bit check: prefix, image of bit_nr, "on a : ", image of V, ")". */
static void report_bit(const struct bench *b, int32_t bit_nr) {
  static const char prefix[] = "sout != sout_tb pour le bit ";
  static const char middle[] = "on a : ";
  void *mark = __sim_stack2_mark();
  __sim_str nr_image, v_image;
  __sim_image_i32(&nr_image, bit_nr);
  __sim_image_i32(&v_image, sout_level(b));
  /* For bit 12 and a level of 0 this is 28 + 2 + 7 + 1 + 1 = 39. The put calls below must add
     exactly these pieces. */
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
  __sim_bounds bounds = {1, (int32_t)len, SIM_DIR_TO, len};
  __sim_str msg = {buf, &bounds};
  __sim_assert_failed(&msg, SIM_ERROR, &bit_check_loc);
  __sim_stack2_release(mark);
}

/* stimulus_process: resumed only by its own time-outs. Resets and loads the
 * register, then for bit_nr from 0 to 60 checks sout against element 50 of
 * the copy, shifts the copy and pulses shift. */
void work__shiftrig__ARCH__tb__P1__PROC(void *record) {
  static const char reset_prefix[] = "invalid sout value at reset (we have ";
  static const char load_prefix[] = "invalid sout value at load (we have ";
  struct bench *b = record;
  struct stimulus *p = &b->stimulus_process;

  /* Continues behind the wait that ended the previous call. SHIFT_HIGH and SHIFT_LOW jump into the
     middle of the loop body, which works because the loop state is in p and not in locals. */
  switch (p->resume) {
  case AT_START: break;
  case AFTER_RESET: goto after_reset;
  case AFTER_LOAD: goto after_load;
  case SHIFT_HIGH: goto shift_high;
  case SHIFT_LOW: goto shift_low;
  /* The process has ended by then, so being resumed again is a program error. */
  case AFTER_END: __sim_program_error(SRC, 64, 6);
  default: __sim_program_error(SRC, 28, 6);
  }

  /* The copy takes this value after the process has suspended; the step after the reset wait
     relies on that when it loads from the copy. */
  assign_vector(b->trame_dcc_tb.sig, p->trame_dcc_tb, test_frame);
  __sim_signal_assign_e8(b->reset.sig, &p->reset, SIM_1);
  /* Only sets the time-out. The process is suspended by the return below, with p->resume telling
     the next call where to go on. */
  __sim_process_wait_timeout(SIM_NS(10), SRC, 33);
  p->resume = AFTER_RESET;
  return;
after_reset:

  /* Does not disturb the check that follows: sout still shows the result of the reset, since
     assignments made in this run have not taken effect yet. */
  __sim_signal_assign_e8(b->reset.sig, &p->reset, SIM_0);
  if (b->sout.value != SIM_0)
    report_level(b, reset_prefix, sizeof reset_prefix - 1, 36, &reset_check_loc);
  /* load and the frame change together at 10 ns, just after the rising edge of that instant has
     been handled, so the register takes the frame at 14 ns. */
  __sim_signal_assign_e8(b->load.sig, &p->load, SIM_1);
  {
    uint8_t frame[W];
    __sim_memcpy(frame, b->trame_dcc_tb.value, W);
    assign_vector(b->trame_dcc.sig, p->trame_dcc, frame);
  }
  __sim_process_wait_timeout(SIM_NS(10), SRC, 42);
  p->resume = AFTER_LOAD;
  return;
after_load:

  __sim_signal_assign_e8(b->load.sig, &p->load, SIM_0);
  /* Element 50 of the test frame is '1', so sout must show it without any shift. */
  if (b->sout.value != SIM_1)
    report_level(b, load_prefix, sizeof load_prefix - 1, 45, &load_check_loc);
  p->bit_nr = 0;
  /* The bound is included, which gives 61 checks: bits 0 to 50 are frame elements 50 down to 0,
     and bits 51 to 60 are the zeros shifted in behind them. */
  p->bit_nr_last = 60;
  for (;;) {
    /* Bit n is checked at 20 + 30 n ns, before its own pulse, when both sides have made n shifts. */
    if (b->sout.value != b->trame_dcc_tb.value[AT(50)]) report_bit(b, p->bit_nr);
    {
      /* trame_dcc_tb <= trame_dcc_tb(49 downto 0) & '0' */
      uint8_t next[W];
      const int32_t length = (49 - 0 + 1) + 1;
      /* The same move as in the register: index 49 at position 1 goes to position 0, and a '0'
         enters at the end. */
      __sim_memcpy(next, &b->trame_dcc_tb.value[AT(49)], 50);
      next[50] = SIM_0;
      if (length != W) __sim_bound_check_failed(SRC, 56);
      assign_vector(b->trame_dcc_tb.sig, p->trame_dcc_tb, next);
    }
    /* The copy moves at once but the register waits for the next rising edge. The two agree again
       well before the next check, 30 ns later. */
    __sim_signal_assign_e8(b->shift.sig, &p->shift, SIM_1);
    /* 15 ns spans at least three rising edges of the 4 ns clock, so the pulse is seen and its
       extra edges test that it shifts just once. */
    __sim_process_wait_timeout(SIM_NS(15), SRC, 58);
    p->resume = SHIFT_HIGH;
    return;
  shift_high:
    __sim_signal_assign_e8(b->shift.sig, &p->shift, SIM_0);
    /* The low phase must also contain a rising edge, or the register would not arm for the next
       pulse. */
    __sim_process_wait_timeout(SIM_NS(15), SRC, 60);
    p->resume = SHIFT_LOW;
    return;
  shift_low:
    /* Tested before the increment, so bit_nr never goes past its bound. */
    if (p->bit_nr == p->bit_nr_last) break;
    p->bit_nr++;
  }

  /* Issued whether or not checks failed, at 20 + 61 * 30 = 1850 ns; it marks the end, not success. */
  __sim_assert_failed(&end_message, SIM_WARNING, &end_report_loc);
  __sim_process_wait_exit();
  p->resume = AFTER_END;
}

/* ---- Elaboration -------------------------------------------------------- */

void work__shiftrig__PKG_ELAB(void) {
  /* The flags let several units ask for the same package while its body is elaborated once; the
     register asks for std_logic_1164 again later. */
  elaborate_std_logic_1164();
  if (ieee__math_real__ELABORATED != 1) ieee__math_real__ELAB_BODY();
  if (ieee__numeric_std__ELABORATED != 1) ieee__numeric_std__ELAB_BODY();
}

void work__shiftrig__DECL_ELAB(void *record) { (void)record; }
void work__shiftrig__STMT_ELAB(void *record) { (void)record; }

void work__shiftrig__ARCH__tb__dcc__COMP_ELAB(void *record) {
  struct bench *b = record;
  struct registre_dcc_ports *u;

  b->dcc.rti = &work__shiftrig__ARCH__tb__dcc__RTI;
  /* Sized by the register's own constant because its record goes on past the ports that u can see. */
  u = __sim_malloc0(work__registre_dcc__LASTARCH__INSTSIZE);
  b->dcc.record = u;
  u->head.parent = &b->dcc;
  work__registre_dcc__PKG_ELAB();

  /* The out port starts from 'U', its default value. */
  bind_frame_port(&u->trame_dcc, &b->trame_dcc);
  /* Binding copies handles, so the bench signals must exist already, and it must precede the
     register's declaration step, which uses the bound handles. */
  bind_port(&u->clk, &b->clk);
  bind_port(&u->reset, &b->reset);
  bind_port(&u->shift, &b->shift);
  bind_port(&u->load, &b->load);
  bind_port(&u->sout, &b->sout);
  __sim_signal_init_e8(u->sout.sig, SIM_U);

  work__registre_dcc__LASTARCH__DECL_ELAB(u);
  work__registre_dcc__LASTARCH__STMT_ELAB(u);
  work__registre_dcc__LASTARCH__DEFAULT_CONFIG(u);
}

static void declare_signal(struct bench *b, struct dcc_signal *s, const __sim_rti_object *rti,
                           uint8_t init) {
  /* The announcement comes before the creation it describes, and the initial value is in place
     before the signal is created over it. */
  __sim_signal_name_rti(rti, &work__shiftrig__ARCH__tb__RTI, b);
  s->value = init;
  s->sig = __sim_create_signal_e8(&s->value, ieee__std_logic_1164__resolved_RESOLV, NULL);
}

/* A frame signal: one announcement, then its elements from index 50, all 'U'. */
static void declare_frame(struct bench *b, struct dcc_frame_signal *s, const __sim_rti_object *rti) {
  __sim_signal_name_rti(rti, &work__shiftrig__ARCH__tb__RTI, b);
  for (int p = 0; p < W; p++) {
    s->value[p] = SIM_U;
    s->sig[p] = __sim_create_signal_e8(&s->value[p], ieee__std_logic_1164__resolved_RESOLV, NULL);
  }
}

void work__shiftrig__ARCH__tb__DECL_ELAB(void *record) {
  struct bench *b = record;
  b->head.rti = &work__shiftrig__ARCH__tb__RTI;
  work__shiftrig__DECL_ELAB(b);
  declare_frame(b, &b->trame_dcc, &work__shiftrig__ARCH__tb__trame_dcc__RTI);
  /* Needs a real level: the inverse of 'U' is 'U', so from there the clock would never start. */
  declare_signal(b, &b->clk, &work__shiftrig__ARCH__tb__clk__RTI, SIM_0);
  declare_signal(b, &b->reset, &work__shiftrig__ARCH__tb__reset__RTI, SIM_U);
  declare_signal(b, &b->shift, &work__shiftrig__ARCH__tb__shift__RTI, SIM_U);
  declare_signal(b, &b->load, &work__shiftrig__ARCH__tb__load__RTI, SIM_U);
  declare_signal(b, &b->sout, &work__shiftrig__ARCH__tb__sout__RTI, SIM_U);
  declare_frame(b, &b->trame_dcc_tb, &work__shiftrig__ARCH__tb__trame_dcc_tb__RTI);
  /* Comes last because the ports are bound to the signals created above. */
  work__shiftrig__ARCH__tb__dcc__COMP_ELAB(b);
}

/* Direct drivers of a frame, each first taking its element's current value. */
static void add_frame_drivers(struct dcc_frame_signal *s, uint8_t *slots) {
  /* The slots are filled first, so that becoming a driver does not change the signal. */
  __sim_memcpy(slots, s->value, W);
  for (int p = 0; p < W; p++) __sim_signal_add_direct_driver(s->sig[p], &slots[p]);
}

/* Registers clk_gen, the only driver of clk and sensitive to it, then
 * stimulus_process with its direct drivers. */
void work__shiftrig__ARCH__tb__STMT_ELAB(void *record) {
  struct bench *b = record;
  struct stimulus *p = &b->stimulus_process;
  work__shiftrig__STMT_ELAB(b);

  __sim_sensitized_process_register(b, work__shiftrig__ARCH__tb__P0__PROC,
                                    &work__shiftrig__ARCH__tb__P0__RTI, (char *)b + CLK_GEN_DATA);
  /* An ordinary driver without a slot, as clk_gen assigns with a delay through the signal's
     handle. */
  __sim_process_add_driver(b->clk.sig);
  __sim_process_add_sensitivity(b->clk.sig);

  /* Registered without a sensitivity list, unlike clk_gen, because it wakes on its time-outs. The
     driver calls that follow belong to this process. */
  __sim_process_register(b, work__shiftrig__ARCH__tb__P1__PROC, &work__shiftrig__ARCH__tb__P1__RTI, p);
  add_frame_drivers(&b->trame_dcc_tb, p->trame_dcc_tb);
  add_direct_driver_e8(b->reset.sig, &p->reset, b->reset.value);
  add_direct_driver_e8(b->load.sig, &p->load, b->load.value);
  add_frame_drivers(&b->trame_dcc, p->trame_dcc);
  add_direct_driver_e8(b->shift.sig, &p->shift, b->shift.value);
  p->resume = AT_START;
}

void work__shiftrig__ARCH__tb__DEFAULT_CONFIG(void *record) { (void)record; }

void work__shiftrig__LASTARCH__DECL_ELAB(void *record) { work__shiftrig__ARCH__tb__DECL_ELAB(record); }
void work__shiftrig__LASTARCH__STMT_ELAB(void *record) { work__shiftrig__ARCH__tb__STMT_ELAB(record); }
void work__shiftrig__LASTARCH__DEFAULT_CONFIG(void *record) {
  work__shiftrig__ARCH__tb__DEFAULT_CONFIG(record);
}

void __sim_ELABORATE(void) {
  struct bench *b = __sim_malloc0(sizeof *b);
  b->head.parent = NULL;
  /* Makes the bench the root of the design; the NULL parent above goes with that. */
  __sim_rti_add_top(4, __sim_top_RTIARRAY, &work__shiftrig__ARCH__tb__RTI, b);
  __sim_rti_add_package(&std__standard__RTI);
  work__shiftrig__PKG_ELAB();
  __sim_init_top_generics();
  /* The declaration step must come first: it creates the signals and the instance, and the
     statement step then attaches drivers and sensitivities to those signals. */
  work__shiftrig__ARCH__tb__DECL_ELAB(b);
  work__shiftrig__ARCH__tb__STMT_ELAB(b);
  work__shiftrig__ARCH__tb__DEFAULT_CONFIG(b);
}
