// std.standard, ieee.numeric_std and ieee.math_real as far as the designs use them.
#include <cstdint>

#include "ieee/packages.h"
#include "logic.hpp"

using namespace sim::logic;

extern "C" {

// Describes std.standard, numeric_std and math_real to the runtime, and converts unsigned vectors
// to integers. The package records point up to a library record, and the one for standard also
// lists its two types. The elaboration bodies of the two ieee packages each add their record to
// the runtime's package list, so __sim_rti_add_top must have supplied that list first.
static const __sim_rti_library std_library = {SIM_RTI_LIBRARY, "std"};
static const __sim_rti_library ieee_library = {SIM_RTI_LIBRARY, "ieee"};

const __sim_rti_type std__standard__integer__RTI = {
    SIM_RTI_TYPE_INTEGER, "integer", 0, nullptr, INT32_MIN, INT32_MAX, SIM_DIR_TO, nullptr, 0, 0};
const __sim_rti_type std__standard__time__RTI = {
    SIM_RTI_TYPE_PHYSICAL, "time", 0, nullptr, 0, 0, SIM_DIR_TO, nullptr, 0, 0};

static const __sim_rti *const standard_children[] = {
    reinterpret_cast<const __sim_rti *>(&std__standard__integer__RTI),
    reinterpret_cast<const __sim_rti *>(&std__standard__time__RTI)};

const __sim_rti_block std__standard__RTI = {
    SIM_RTI_PACKAGE, "standard", 0, 0, "standard.vhdl", reinterpret_cast<const __sim_rti *>(&std_library),
    2, standard_children};

uint8_t ieee__numeric_std__ELABORATED = 0;
uint8_t ieee__math_real__ELABORATED = 0;

const __sim_rti_block ieee__numeric_std__RTI = {
    SIM_RTI_PACKAGE, "numeric_std", 0, 0, "numeric_std-body.vhdl",
    reinterpret_cast<const __sim_rti *>(&ieee_library), 0, nullptr};
const __sim_rti_block ieee__math_real__RTI = {
    SIM_RTI_PACKAGE, "math_real", 0, 0, "math_real-body.vhdl",
    reinterpret_cast<const __sim_rti *>(&ieee_library), 0, nullptr};

void ieee__numeric_std__ELAB_BODY(void) {
  // A second call must not add the package again, since every entry uses up one of the list's
  // fixed slots.
  if (ieee__numeric_std__ELABORATED) return;
  ieee__numeric_std__ELABORATED = 1;
  // Elaborating std_logic_1164 first also puts it ahead of numeric_std in the package list.
  if (!ieee__std_logic_1164__ELABORATED) ieee__std_logic_1164__ELAB_BODY();
  __sim_rti_add_package(&ieee__numeric_std__RTI);
}

void ieee__math_real__ELAB_BODY(void) {
  if (ieee__math_real__ELABORATED) return;
  ieee__math_real__ELABORATED = 1;
  __sim_rti_add_package(&ieee__math_real__RTI);
}

int32_t ieee__numeric_std__to_integerO1(const uint8_t *base, const __sim_bounds *bounds) {
  static const char text[] = "NUMERIC_STD.TO_INTEGER: metavalue detected, returning 0";
  static const __sim_bounds text_bounds = {1, sizeof text - 1, SIM_DIR_TO, sizeof text - 1};
  static const __sim_str message = {text, &text_bounds};
  static const __sim_location where = {"numeric_std-body.vhdl", 2098, 7};
  // Held in 64 bits so that doubling a value near INT32_MAX cannot overflow before the range test.
  // An empty vector leaves it at 0.
  int64_t result = 0;
  for (uint32_t i = 0; i < bounds->length; ++i) {
    // 'L' and 'H' count as 0 and 1; a byte above 8 is taken as 'X' instead of indexing past the
    // table.
    uint8_t bit = base[i] < 9 ? kToX01[base[i]] : uint8_t{X};
    if (bit == X) {
      __sim_ieee_assert_failed(&message, SIM_WARNING, &where);
      return 0;
    }
    // The first element is the most significant bit: '1', '0', '1' gives 1, 2, then 5.
    result = result * 2 + (bit == F1);
    // Testing the value, not the length, lets a long vector with leading zeros pass.
    if (result > INT32_MAX) __sim_bound_check_failed("numeric_std-body.vhdl", 2100);
  }
  return static_cast<int32_t>(result);
}

}  // extern "C"
