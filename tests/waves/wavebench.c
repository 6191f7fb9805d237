/* wavebench(tb): signals of every kind the waveform files handle, changed
 * on a known timeline.
 *
 *   clk    std_logic, '0' at 0, toggled every 5 ns by P0
 *   nine   std_logic, takes the nine values 'U' .. '-' at 0, 10, .., 80 ns
 *   word   std_logic_vector(0 to 3), "UUUU" then word_at(k) at 10 k ns
 *   level  integer range -8 to 7, 3 - k at 10 k ns (negative from 40 ns)
 *   phase  enumeration (first, second, third), literal k mod 3 at 10 k ns
 *   blip   std_logic, '0'; at 40 ns '1' for one delta cycle only
 *   done   std_logic, '0'; '1' at 90 ns, in the delta cycle before the
 *          warning "wavebench done" at 90 ns
 *
 * With WAVEBENCH_FATAL, P1 then fails a bound check at 90 ns, in the same
 * time step. */
#include "sim/abi.h"

/* The shared header takes its file name from SRC, so this must be defined before that header is
   included. */
#define SRC "wavebench.vhdl"
#define STEPS 9

/* P1 returns at each wait, so what must survive a wait lives here and not in C locals. The drv_
   fields are registered with their signals as direct drivers during elaboration, so their
   addresses must stay put while the simulation runs. */
typedef struct work__wavebench__ARCH__tb__P1__DATA {
  int32_t state; /* resume point */
  int32_t k;
  uint8_t drv_nine, drv_word[4], drv_phase, drv_blip, drv_done;
  int32_t drv_level;
} p1_data;

/* Each signal is a handle paired with a field of the same name plus _value. The SIGNAL macro
   pastes that suffix to find the value's offset, so the two names must stay in step. The type must
   also be complete before fixture_bench.h, whose inline functions use it. */
typedef struct work__wavebench__ARCH__tb__INSTANCE {
  __sim_instance_head head;
  __sim_signal *clk;
  uint8_t clk_value;
  __sim_signal *nine;
  uint8_t nine_value;
  __sim_signal *word[4];
  uint8_t word_value[4];
  __sim_signal *level;
  int32_t level_value;
  __sim_signal *phase;
  uint8_t phase_value;
  __sim_signal *blip;
  uint8_t blip_value;
  __sim_signal *done;
  uint8_t done_value;
  p1_data p1;
} instance;

#include "../support/fixture_bench.h"

const __sim_rti_block work__wavebench__RTI = {
    SIM_RTI_ENTITY, "wavebench", 1, 8, SRC, (const __sim_rti *)&work__RTI, 0, NULL};

extern const __sim_rti_block work__wavebench__ARCH__tb__RTI;

/* The position of a literal is its value: phase 2 is "third". The type below states the count 3
   and the range 0 to 2, which must follow any change here. */
static const char *const phase_literals[] = {"first", "second", "third"};
const __sim_rti_type work__wavebench__ARCH__tb__phase_t__RTI = {
    SIM_RTI_TYPE_ENUM, "phase_t", 3, phase_literals, 0, 2, SIM_DIR_TO, NULL, 0, 0};
/* Bounds 0 to 3 ascending, which a waveform reader sees as the range [0:3]. */
static const __sim_rti_type word_subtype = {
    SIM_RTI_TYPE_ARRAY, NULL, 0, NULL, 0, 3, SIM_DIR_TO, &ieee__std_logic_1164__std_logic__RTI, 4, 0};
static const __sim_rti_type level_subtype = {
    SIM_RTI_TYPE_INTEGER, NULL, 0, NULL, -8, 7, SIM_DIR_TO, NULL, 0, 0};

#define SIGNAL(name, line, type)                                         \
  const __sim_rti_object work__wavebench__ARCH__tb__##name##__RTI = {    \
      SIM_RTI_SIGNAL, #name, line, 10, type, SIM_MODE_NONE, 0,           \
      offsetof(instance, name), offsetof(instance, name##_value)}
SIGNAL(clk, 4, &ieee__std_logic_1164__std_logic__RTI);
SIGNAL(nine, 5, &ieee__std_logic_1164__std_logic__RTI);
SIGNAL(word, 6, &word_subtype);
SIGNAL(level, 7, &level_subtype);
SIGNAL(phase, 8, &work__wavebench__ARCH__tb__phase_t__RTI);
SIGNAL(blip, 9, &ieee__std_logic_1164__std_logic__RTI);
SIGNAL(done, 10, &ieee__std_logic_1164__std_logic__RTI);
#undef SIGNAL

const __sim_rti_process work__wavebench__ARCH__tb__P0__RTI = {
    SIM_RTI_PROCESS, "P0", 12, 3, &work__wavebench__ARCH__tb__RTI, offsetof(instance, p1)};
const __sim_rti_process work__wavebench__ARCH__tb__P1__RTI = {
    SIM_RTI_PROCESS, "P1", 13, 3, &work__wavebench__ARCH__tb__RTI, offsetof(instance, p1)};

/* The enumeration type, the seven signals and the two processes: the block below gives their
   number, 10, by hand, so an added entry needs a new count too. */
static const __sim_rti *const tb_children[] = {
    (const __sim_rti *)&work__wavebench__ARCH__tb__phase_t__RTI,
    (const __sim_rti *)&work__wavebench__ARCH__tb__clk__RTI,
    (const __sim_rti *)&work__wavebench__ARCH__tb__nine__RTI,
    (const __sim_rti *)&work__wavebench__ARCH__tb__word__RTI,
    (const __sim_rti *)&work__wavebench__ARCH__tb__level__RTI,
    (const __sim_rti *)&work__wavebench__ARCH__tb__phase__RTI,
    (const __sim_rti *)&work__wavebench__ARCH__tb__blip__RTI,
    (const __sim_rti *)&work__wavebench__ARCH__tb__done__RTI,
    (const __sim_rti *)&work__wavebench__ARCH__tb__P0__RTI,
    (const __sim_rti *)&work__wavebench__ARCH__tb__P1__RTI};

const __sim_rti_block work__wavebench__ARCH__tb__RTI = {
    SIM_RTI_ARCHITECTURE, "tb", 3, 14, SRC, (const __sim_rti *)&work__wavebench__RTI, 10, tb_children};

/* word at step k: the element i is value (k + i) mod 9. */
static uint8_t word_at(int32_t k, int i) { return (uint8_t)((k + i) % 9); }

/* clk <= not clk after 5 ns */
void work__wavebench__ARCH__tb__P0__PROC(void *record) {
  instance *r = record;
  /* P0 is sensitive to clk, so each toggle runs it again and schedules the next one 5 ns later:
     '0' at 0, '1' at 5 ns, '0' at 10 ns. Nothing in the process ends this, so the run needs a stop
     time or another event to finish. */
  __sim_signal_start_assign_e8(r->clk, SIM_NS(5), ieee__std_logic_1164__notO1(r->clk_value), SIM_NS(5));
}

void work__wavebench__ARCH__tb__P1__PROC(void *record) {
  static const char text[] = "wavebench done";
  static const __sim_bounds bounds = {1, sizeof text - 1, SIM_DIR_TO, sizeof text - 1};
  static const __sim_str message = {text, &bounds};
  static const __sim_location where = {SRC, 30, 5};
  instance *r = record;
  p1_data *p = &r->p1;

  /* The process is a resumable function: state says which wait it is coming back from. 0 is the
     first run, given by the zeroed record, 1 follows a 10 ns wait, 2 the delta wait of blip and 3
     the delta wait of done. State must be set before each return. */
  switch (p->state) {
    case 0: p->k = 0; break;
    case 1: goto next_step;
    case 2: goto blip_back;
    case 3: goto report;
    default: __sim_program_error(SRC, 13, 6);
  }

step:
  /* k runs from 0 to 8 here and serves directly as the position of a std_logic value, 'U' to '-'. */
  __sim_signal_assign_e8(r->nine, &p->drv_nine, (uint8_t)p->k);
  for (int i = 0; i < 4; i++) __sim_signal_assign_e8(r->word[i], &p->drv_word[i], word_at(p->k, i));
  /* The last step, k = 8, gives -5, still inside the range -8 to 7. */
  __sim_signal_assign_i32(r->level, &p->drv_level, 3 - p->k);
  __sim_signal_assign_e8(r->phase, &p->drv_phase, (uint8_t)(p->k % 3));
  if (p->k == 4) {
    __sim_signal_assign_e8(r->blip, &p->drv_blip, SIM_1);
    /* A wait of zero time ends in the next delta cycle, so blip is '1' for that one cycle while
       the time stays at 40 ns. */
    __sim_process_wait_timeout(0, SRC, 20);
    p->state = 2;
    return;
  }
  __sim_process_wait_timeout(SIM_NS(10), SRC, 22);
  p->state = 1;
  return;

blip_back:
  __sim_signal_assign_e8(r->blip, &p->drv_blip, SIM_0);
  /* The delta wait took no simulated time, so a full 10 ns from here still puts step 5 at 50 ns. */
  __sim_process_wait_timeout(SIM_NS(10), SRC, 24);
  p->state = 1;
  return;

next_step:
  /* At 90 ns k becomes 9 and the steps end, falling through to done. */
  if (++p->k < STEPS) goto step;
  __sim_signal_assign_e8(r->done, &p->drv_done, SIM_1);
  /* One delta cycle lets done become '1' before the warning is issued, so a run stopped by that
     warning already has the change in its last time step. */
  __sim_process_wait_timeout(0, SRC, 28);
  p->state = 3;
  return;

report:
  __sim_assert_failed(&message, SIM_WARNING, &where);
#ifdef WAVEBENCH_FATAL
  __sim_bound_check_failed(SRC, 31);
#endif
  __sim_process_wait_exit();
  /* No case handles 4: were the process resumed after its final wait, the default branch would
     report a program error. */
  p->state = 4;
}

/* Builds the design in a fixed order: the record and packages, then the signals, then the
   processes, whose drivers and sensitivity need the signal handles to exist. */
void __sim_ELABORATE(void) {
  instance *r = elaborate_top(&work__wavebench__ARCH__tb__RTI);
  r->clk = declare(r, &work__wavebench__ARCH__tb__clk__RTI, &work__wavebench__ARCH__tb__RTI, &r->clk_value, SIM_0);
  r->nine = declare(r, &work__wavebench__ARCH__tb__nine__RTI, &work__wavebench__ARCH__tb__RTI, &r->nine_value, SIM_U);
  /* One name covers the four element signals created after it, since the RTI describes word as a
     single array. */
  __sim_signal_name_rti(&work__wavebench__ARCH__tb__word__RTI, &work__wavebench__ARCH__tb__RTI, r);
  for (int i = 0; i < 4; i++) {
    r->word_value[i] = SIM_U;
    r->word[i] = __sim_create_signal_e8(&r->word_value[i], ieee__std_logic_1164__resolved_RESOLV, NULL);
  }
  __sim_signal_name_rti(&work__wavebench__ARCH__tb__level__RTI, &work__wavebench__ARCH__tb__RTI, r);
  r->level_value = 0;
  /* level and phase have P1 as their single driver, so they are created without a resolution
     function, unlike the std_logic signals. */
  r->level = __sim_create_signal_i32(&r->level_value, NULL, NULL);
  __sim_signal_name_rti(&work__wavebench__ARCH__tb__phase__RTI, &work__wavebench__ARCH__tb__RTI, r);
  r->phase_value = 0;
  r->phase = __sim_create_signal_e8(&r->phase_value, NULL, NULL);
  r->blip = declare(r, &work__wavebench__ARCH__tb__blip__RTI, &work__wavebench__ARCH__tb__RTI, &r->blip_value, SIM_0);
  r->done = declare(r, &work__wavebench__ARCH__tb__done__RTI, &work__wavebench__ARCH__tb__RTI, &r->done_value, SIM_0);

  __sim_sensitized_process_register(r, work__wavebench__ARCH__tb__P0__PROC, &work__wavebench__ARCH__tb__P0__RTI,
                                    &r->p1);
  /* These two calls name only the signal, not the process, so they stay directly after P0's
     registration and before P1's. */
  __sim_process_add_driver(r->clk);
  __sim_process_add_sensitivity(r->clk);

  p1_data *p = &r->p1;
  __sim_process_register(r, work__wavebench__ARCH__tb__P1__PROC, &work__wavebench__ARCH__tb__P1__RTI, p);
  /* Each driver field takes the signal's initial value before it is registered, so that driver and
     signal agree until P1 first assigns: nine starts as 'U' in both. */
  p->drv_nine = r->nine_value;
  __sim_signal_add_direct_driver(r->nine, &p->drv_nine);
  for (int i = 0; i < 4; i++) {
    p->drv_word[i] = r->word_value[i];
    __sim_signal_add_direct_driver(r->word[i], &p->drv_word[i]);
  }
  p->drv_level = r->level_value;
  __sim_signal_add_direct_driver(r->level, &p->drv_level);
  p->drv_phase = r->phase_value;
  __sim_signal_add_direct_driver(r->phase, &p->drv_phase);
  p->drv_blip = r->blip_value;
  __sim_signal_add_direct_driver(r->blip, &p->drv_blip);
  p->drv_done = r->done_value;
  __sim_signal_add_direct_driver(r->done, &p->drv_done);
}
