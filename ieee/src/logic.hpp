// The tables of IEEE 1164 nine-valued logic. Rows and columns are in the
// standard's order: U X 0 1 Z W L H -.
#pragma once

#include <cstdint>

#include "sim/abi.h"

namespace sim::logic {

enum Value : uint8_t { U = SIM_U, X = SIM_X, F0 = SIM_0, F1 = SIM_1, Z = SIM_Z, W = SIM_W, L = SIM_L, H = SIM_H, D = SIM_DC };

inline constexpr uint8_t kResolution[9][9] = {
    //  U  X  0   1   Z  W  L  H  -
    {U, U, U, U, U, U, U, U, U},        // U
    {U, X, X, X, X, X, X, X, X},        // X
    {U, X, F0, X, F0, F0, F0, F0, X},   // 0
    {U, X, X, F1, F1, F1, F1, F1, X},   // 1
    {U, X, F0, F1, Z, W, L, H, X},      // Z
    {U, X, F0, F1, W, W, W, W, X},      // W
    {U, X, F0, F1, L, W, L, W, X},      // L
    {U, X, F0, F1, H, W, W, H, X},      // H
    {U, X, X, X, X, X, X, X, X},        // -
};

//                                  U  X  0   1   Z  W  L   H   -
inline constexpr uint8_t kNot[9] = {U, X, F1, F0, X, X, F1, F0, X};
inline constexpr uint8_t kToX01[9] = {X, X, F0, F1, X, X, F0, F1, X};

// The resolved value of count drivers: a lone driver is its own value;
// otherwise the table folds the values starting from 'Z'.
inline uint8_t resolve(const uint8_t *values, uint32_t count) {
  if (count == 1) return values[0];
  uint8_t r = Z;
  for (uint32_t i = 0; i < count; ++i) r = values[i] < 9 ? kResolution[r][values[i]] : uint8_t{X};
  return r;
}

}  // namespace sim::logic
