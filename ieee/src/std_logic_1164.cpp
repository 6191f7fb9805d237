// ieee.std_logic_1164: resolution, edges and "not" of the nine-valued logic.
#include <cstdint>

#include "ieee/packages.h"
#include "logic.hpp"

using namespace sim::logic;

extern "C" {

// Describes std_ulogic and std_logic to the runtime and does resolution, edge tests and "not" by
// lookup in the shared logic tables. Both types use one list of literals and differ in name and in
// the resolved mark. The flag here lets other packages' elaboration bodies see whether this one
// has already been added.
uint8_t ieee__std_logic_1164__ELABORATED = 0;

static const __sim_rti_library ieee_library = {SIM_RTI_LIBRARY, "ieee"};

// The order must follow the SIM_U to SIM_DC values, because a literal's position is its value.
static const char *const std_ulogic_lits[] = {"'U'", "'X'", "'0'", "'1'", "'Z'", "'W'", "'L'", "'H'", "'-'"};

const __sim_rti_type ieee__std_logic_1164__std_ulogic__RTI = {
    SIM_RTI_TYPE_ENUM, "std_ulogic", 9, std_ulogic_lits, 0, 8, SIM_DIR_TO, nullptr, 0, 0};
const __sim_rti_type ieee__std_logic_1164__std_logic__RTI = {
    SIM_RTI_TYPE_ENUM, "std_logic", 9, std_ulogic_lits, 0, 8, SIM_DIR_TO, nullptr, 0, 1};

static const __sim_rti *const std_logic_1164_children[] = {
    reinterpret_cast<const __sim_rti *>(&ieee__std_logic_1164__std_ulogic__RTI),
    reinterpret_cast<const __sim_rti *>(&ieee__std_logic_1164__std_logic__RTI)};

const __sim_rti_block ieee__std_logic_1164__RTI = {
    SIM_RTI_PACKAGE, "std_logic_1164", 0, 0, "std_logic_1164.vhdl",
    reinterpret_cast<const __sim_rti *>(&ieee_library), 2, std_logic_1164_children};

void ieee__std_logic_1164__ELAB_BODY(void) {
  if (ieee__std_logic_1164__ELABORATED) return;
  ieee__std_logic_1164__ELABORATED = 1;
  __sim_rti_add_package(&ieee__std_logic_1164__RTI);
}

// No drivers give 'Z', the fold's starting value. A lone '-' stays '-', though folding it would
// give 'X'.
void ieee__std_logic_1164__resolved_RESOLV(void *, void *result, const void *values, uint32_t count) {
  *static_cast<uint8_t *>(result) = resolve(static_cast<const uint8_t *>(values), count);
}

// 'L' to 'H' is an edge, but 'X' to '1' and 'H' to '1' are not. The event test is needed because
// last_value still holds the old value in later cycles. value indexes the table unchecked, so it
// must be below 9.
int ieee__std_logic_1164__rising_edge(uint8_t value, __sim_signal *s) {
  return kToX01[value] == SIM_1 && __sim_signal_event(s) && kToX01[s->last_value.e8] == SIM_0;
}

int ieee__std_logic_1164__falling_edge(uint8_t value, __sim_signal *s) {
  return kToX01[value] == SIM_0 && __sim_signal_event(s) && kToX01[s->last_value.e8] == SIM_1;
}

uint8_t ieee__std_logic_1164__notO1(uint8_t value) { return kNot[value]; }

}  // extern "C"
