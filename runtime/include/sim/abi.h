/* The interface between design code and the simulation runtime.
 *
 * Design code (elaboration routines, process routines) includes this header
 * and nothing else of the runtime. Everything it creates through these calls
 * belongs to the runtime and lives until the program exits.
 *
 * Timing words used below:
 *   now         the effect is visible when the call returns;
 *   next delta  the effect is visible in the next delta cycle;
 *   at a time   the effect is scheduled for a later simulation time.
 *
 * Calls marked "current process" act on the process that is running (during
 * simulation) or on the process registered last (during elaboration).
 */
#ifndef SIM_ABI_H
#define SIM_ABI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Scalars ------------------------------------------------------------ */

/* Simulated time: a signed count of femtoseconds. */
typedef int64_t __sim_time;
#define SIM_TIME_MAX INT64_MAX /* stands for "no limit" */
#define SIM_FS(n) ((__sim_time)(n))
#define SIM_PS(n) ((__sim_time)(n) * 1000LL)
#define SIM_NS(n) ((__sim_time)(n) * 1000000LL)
#define SIM_US(n) ((__sim_time)(n) * 1000000000LL)
#define SIM_MS(n) ((__sim_time)(n) * 1000000000000LL)

/* IEEE 1164 std_ulogic, one byte, in the standard's order. */
enum {
  SIM_U = 0, SIM_X = 1, SIM_0 = 2, SIM_1 = 3, SIM_Z = 4,
  SIM_W = 5, SIM_L = 6, SIM_H = 7, SIM_DC = 8
};

/* Assertion severities. */
enum { SIM_NOTE = 0, SIM_WARNING = 1, SIM_ERROR = 2, SIM_FAILURE = 3 };

/* ---- Design information (read-only records supplied by the design) ------
 *
 * Every record starts with its kind. The runtime walks them to name the
 * hierarchy, the processes and the waveform signals. "loc" fields are byte
 * offsets into the instance record of the enclosing body (for ports: of the
 * block's record).
 */
typedef enum {
  SIM_RTI_LIBRARY,
  SIM_RTI_ENTITY,       /* design unit with ports */
  SIM_RTI_ARCHITECTURE, /* body of a design unit */
  SIM_RTI_PACKAGE,
  SIM_RTI_CONSTANT,
  SIM_RTI_SIGNAL,
  SIM_RTI_PORT,
  SIM_RTI_INSTANCE,
  SIM_RTI_PROCESS,
  SIM_RTI_TYPE_ENUM,    /* enumeration held in one byte (std_ulogic too) */
  SIM_RTI_TYPE_INTEGER, /* integer subtype held in 32 bits */
  SIM_RTI_TYPE_PHYSICAL,/* time, held in 64 bits */
  SIM_RTI_TYPE_ARRAY    /* one-dimensional constrained array */
} __sim_rti_kind;

typedef struct __sim_rti {
  __sim_rti_kind kind;
} __sim_rti;

typedef enum { SIM_DIR_TO = 0, SIM_DIR_DOWNTO = 1 } __sim_dir;

typedef struct __sim_rti_type {
  __sim_rti_kind kind;          /* one of the SIM_RTI_TYPE_* kinds */
  const char *name;             /* NULL for an anonymous subtype */
  /* enum: literal names in value order */
  uint32_t nlits;
  const char *const *lits;
  /* integer subtype and array index: range */
  int32_t left, right;
  __sim_dir dir;
  /* array: element type and length */
  const struct __sim_rti_type *element;
  uint32_t length;
  uint8_t resolved;             /* scalar signals of this type are resolved */
} __sim_rti_type;

typedef struct __sim_rti_library {
  __sim_rti_kind kind; /* SIM_RTI_LIBRARY */
  const char *name;
} __sim_rti_library;

/* Design unit, body or package. */
typedef struct __sim_rti_block {
  __sim_rti_kind kind;
  const char *name;
  int32_t line, col;
  const char *file;             /* source file the positions refer to */
  const __sim_rti *parent;      /* library for units, unit for bodies */
  uint32_t nchildren;
  const __sim_rti *const *children;
} __sim_rti_block;

typedef enum {
  SIM_MODE_NONE = 0, SIM_MODE_IN, SIM_MODE_OUT, SIM_MODE_INOUT, SIM_MODE_BUFFER
} __sim_mode;

/* Constant, signal or port.
 * signal: handles at loc (one per element), then the current values;
 * port:   handles at loc (one per element), then a pointer to the bound
 *         signal's current value (the first element's for a vector);
 * constant: the value at loc. */
typedef struct __sim_rti_object {
  __sim_rti_kind kind;
  const char *name;
  int32_t line, col;
  const __sim_rti_type *type;
  __sim_mode mode;
  uint8_t has_active;           /* activity mark: the signal's activity is wanted */
  size_t loc;                   /* the first handle (constant: the value) */
  size_t value_loc;             /* signal: the first current value;
                                   port: the pointer to the bound values */
} __sim_rti_object;

/* Component instance: the slot at loc holds the child record, then the
 * instance's own record. */
typedef struct __sim_rti_instance {
  __sim_rti_kind kind; /* SIM_RTI_INSTANCE */
  const char *name;
  int32_t line, col;
  const __sim_rti_block *parent; /* body holding the instance */
  const __sim_rti_block *unit;   /* instantiated design unit */
  size_t loc;
} __sim_rti_instance;

typedef struct __sim_rti_process {
  __sim_rti_kind kind; /* SIM_RTI_PROCESS */
  const char *name;              /* label: "P0", "P1", ... */
  int32_t line, col;
  const __sim_rti_block *parent; /* body */
  size_t loc;                    /* start of the process data */
} __sim_rti_process;

/* Instance records start with this header. */
typedef struct __sim_instance_head {
  const __sim_rti_block *rti;    /* the body */
  void *parent;                  /* parent's instance slot; NULL at the top */
} __sim_instance_head;

/* An instance slot in a parent's record. */
typedef struct __sim_instance_slot {
  void *record;
  const __sim_rti_instance *rti;
} __sim_instance_slot;

/* ---- Strings and locations --------------------------------------------- */

typedef struct __sim_bounds {
  int32_t left, right;
  __sim_dir dir;
  uint32_t length;
} __sim_bounds;

/* A string (or any byte array): base and bounds. */
typedef struct __sim_str {
  const char *base;
  const __sim_bounds *bounds;
} __sim_str;

typedef struct __sim_location {
  const char *file;
  int32_t line, col;
} __sim_location;

/* ---- Signals ------------------------------------------------------------
 *
 * A signal handle points to the runtime's signal record. Its first fields
 * are public: process routines read them directly on every assignment. */
typedef union __sim_value {
  uint8_t e8;
  int32_t i32;
} __sim_value;

typedef struct __sim_signal {
  __sim_value driving_value; /* value last computed from the drivers */
  uint8_t has_active;        /* an unchanged assignment still makes a transaction */
  __sim_value last_value;    /* value before the last event (at first: the
                                initial value, or __sim_signal_init_e8's) */
} __sim_signal;

/* True when sig has an event (its current value changed) in the current
 * simulation cycle; always false at initialisation, before the first cycle.
 * For the standard packages' edge and event tests. */
int __sim_signal_event(const __sim_signal *sig);

/* Resolution function: combines count driver values into *result. */
typedef void (*__sim_resolver)(void *instance, void *result,
                               const void *values, uint32_t count);

/* Announces the design information of the signals created next (one call
 * per declared signal; a vector's element signals follow it). Takes the
 * port mode and activity mark from sig. */
void __sim_signal_name_rti(const __sim_rti_object *sig,
                           const __sim_rti_block *body, void *record);

/* Creates a scalar signal whose current value lives at *value (the initial
 * value is read there now; the runtime keeps it up to date). resolver may
 * be NULL. Returns the handle, owned by the runtime. */
__sim_signal *__sim_create_signal_e8(uint8_t *value, __sim_resolver resolver,
                                     void *resolver_instance);
__sim_signal *__sim_create_signal_i32(int32_t *value, __sim_resolver resolver,
                                      void *resolver_instance);

/* Sets the driving value and the last value (not the current value). */
void __sim_signal_init_e8(__sim_signal *sig, uint8_t value);

/* Merges a port's design information into the bound signal: at the
 * default activity level, the port's activity mark sets has_active. */
void __sim_signal_merge_rti(__sim_signal *sig, const __sim_rti_object *port);

/* Direct driver of the current process: its value is read from *slot at
 * each update of sig. Set *slot to the initial driver value first. */
void __sim_signal_add_direct_driver(__sim_signal *sig, void *slot);

/* The current process has written its direct driver slot of sig: sig is
 * active in the next delta cycle. Call only when sig->has_active or the new
 * value differs from sig->driving_value (__sim_signal_assign_e8 below makes
 * that test). */
void __sim_signal_direct_assign(__sim_signal *sig);

/* Ordinary driver of the current process, starting at sig's current value. */
void __sim_process_add_driver(__sim_signal *sig);

/* Inertial assignment on the current process's ordinary driver of sig:
 * value at now + after, rejecting pulses shorter than reject. */
void __sim_signal_start_assign_e8(__sim_signal *sig, __sim_time reject,
                                  uint8_t value, __sim_time after);

/* ---- Zero-delay assignment ----------------------------------------------
 *
 * sig <= value, without delay, through the current process's direct driver
 * of sig, whose slot is *slot: writes value into the slot, then calls
 * __sim_signal_direct_assign only when sig->has_active is set or value
 * differs from sig->driving_value, so an unchanged value makes no
 * transaction. sig takes the value in the next delta cycle; a later
 * assignment in the same run overrides this one. Inline: process routines
 * make it on every assignment. */
static inline void __sim_signal_assign_e8(__sim_signal *sig, uint8_t *slot,
                                          uint8_t value) {
  *slot = value;
  if (sig->has_active || sig->driving_value.e8 != value)
    __sim_signal_direct_assign(sig);
}

static inline void __sim_signal_assign_i32(__sim_signal *sig, int32_t *slot,
                                           int32_t value) {
  *slot = value;
  if (sig->has_active || sig->driving_value.i32 != value)
    __sim_signal_direct_assign(sig);
}

/* ---- Processes ----------------------------------------------------------
 *
 * A process routine takes its instance record. A sensitized process runs
 * at initialisation and after each event on its sensitivity; a waiting
 * process runs at initialisation and then whenever its current wait
 * resumes it. */
typedef void (*__sim_process_fn)(void *record);

void __sim_process_register(void *record, __sim_process_fn routine,
                            const __sim_rti_process *rti, void *data);
void __sim_sensitized_process_register(void *record, __sim_process_fn routine,
                                       const __sim_rti_process *rti,
                                       void *data);

/* Static sensitivity of the current (sensitized) process. */
void __sim_process_add_sensitivity(__sim_signal *sig);

/* wait for t: resumes the current process at now + t; the wait ends by
 * itself. t = SIM_TIME_MAX is no time-out: the process never resumes.
 * file and line locate the wait statement. */
void __sim_process_wait_timeout(__sim_time t, const char *file, int32_t line);

/* The current process never runs again. */
void __sim_process_wait_exit(void);

/* wait on/until ... for t, built in steps: optional set_timeout, then one
 * add_sensitivity per signal, then suspend. While the wait is in force the
 * routine is called at each event on its signals and at its deadline; the
 * routine calls timed_out, tests its condition, and calls close when the
 * wait ends. A deadline due in the same cycle as an event wins. A
 * time-out of SIM_TIME_MAX sets no deadline. */
void __sim_process_wait_set_timeout(__sim_time t, const char *file,
                                    int32_t line);
void __sim_process_wait_add_sensitivity(__sim_signal *sig);
void __sim_process_wait_suspend(void);
int __sim_process_wait_timed_out(void);
void __sim_process_wait_close(void);

/* ---- Elaboration ------------------------------------------------------- */

/* Zero-filled memory, never freed. */
void *__sim_malloc0(size_t size);

/* Registers the top body with its instance record and a package list of
 * nslots entries, filled by __sim_rti_add_package in order. */
void __sim_rti_add_top(uint32_t nslots, const __sim_rti_block **packages,
                       const __sim_rti_block *top, void *record);
void __sim_rti_add_package(const __sim_rti_block *package);

/* Applies the -gNAME=VALUE overrides of the command line to the top unit. */
void __sim_init_top_generics(void);

/* ---- Reports and fatal errors ------------------------------------------ */

/* Prints the report line; at or above the assertion level, ends the run
 * with status 1. msg is not kept. */
void __sim_assert_failed(const __sim_str *msg, int severity,
                         const __sim_location *loc);
/* The same for assertions of the standard packages, which obey
 * --ieee-asserts=. */
void __sim_ieee_assert_failed(const __sim_str *msg, int severity,
                              const __sim_location *loc);

void __sim_bound_check_failed(const char *file, int32_t line)
    __attribute__((noreturn));
void __sim_program_error(const char *file, int32_t line, int32_t code)
    __attribute__((noreturn));

/* ---- Secondary stack and helpers --------------------------------------- */

/* Marks the secondary stack; release frees everything allocated since. */
void *__sim_stack2_mark(void);
void __sim_stack2_release(void *mark);

/* Decimal image of value on the secondary stack, bounds 1 to its length. */
void __sim_image_i32(__sim_str *result, int32_t value);

void __sim_memcpy(void *dst, const void *src, size_t n);

/* ---- Supplied by the design -------------------------------------------- */

/* "93iT-": checked before elaboration. */
extern const char __sim_flag_string[];

/* The elaboration entry, called once by the runtime. */
void __sim_ELABORATE(void);

#ifdef __cplusplus
}
#endif

#endif
