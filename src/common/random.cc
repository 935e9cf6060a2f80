// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/random.h"

namespace vellumix {

uint32_t RandomGenerator::RandomBelow(uint32_t n) {
  // Schrage's factorisation of 16807 * state mod (2^31 - 1).
  const int64_t hi = state_ / 127773u;
  const int64_t lo = state_ % 127773u;
  int64_t next = 16807 * lo - 2836 * hi;
  // The difference can fall to 0 or below; adding the modulus brings it back into range.
  if (next <= 0) next += 2147483647;
  state_ = static_cast<uint32_t>(next);
  return n == 0 ? 0 : state_ % n;
}

}  // namespace vellumix
