// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/numbers.h"

#include <cmath>
#include <limits>

namespace vellumix {

// Converts between decimal text and integers and does percentage and centring arithmetic, without
// state or error results.
uint32_t TextToNumber(std::string_view text) {
  uint32_t value = 0;
  for (char c : text) {
    value = value * 10u +
            static_cast<uint32_t>(static_cast<unsigned char>(c) - 48u);
  }
  return value;
}

std::string NumberToText(int32_t value) { return std::to_string(value); }

int32_t PercentOf(int32_t value, int32_t percent) {
  // Halves go to the even neighbour in the default rounding mode: 25 percent of 50 is 12.5 and
  // gives 12.
  const double result =
      std::nearbyint(static_cast<double>(value) / 100.0 * percent);
  // Converting a double outside the type's range is undefined; saturate.
  if (result >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
    return std::numeric_limits<int32_t>::max();
  }
  if (result <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
    return std::numeric_limits<int32_t>::min();
  }
  return static_cast<int32_t>(result);
}

int32_t CenterOffset(int32_t a, int32_t b) {
  // Halving first matters for odd lengths: 5 in 10 gives 5 - 2 = 3. A longer `a` gives a negative
  // offset.
  const uint32_t half_a = static_cast<uint32_t>(a) >> 1;
  const uint32_t half_b = static_cast<uint32_t>(b) >> 1;
  return static_cast<int32_t>(half_b - half_a);
}

}  // namespace vellumix
