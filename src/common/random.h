// SPDX-License-Identifier: GPL-3.0-or-later
// The minimal standard generator of Park and Miller. Its state is an object,
// owned by whoever draws.
#ifndef VELLUMIX_COMMON_RANDOM_H_
#define VELLUMIX_COMMON_RANDOM_H_

#include <cstdint>

namespace vellumix {

class RandomGenerator {
 public:
  static constexpr uint32_t kInitialState = 12345678;

  // Sets the 32-bit state.
  void RandomSeed(uint32_t value) { state_ = value; }

  // Advances the state and returns it modulo `n`. `n` = 0 advances and gives 0.
  uint32_t RandomBelow(uint32_t n);

 private:
  uint32_t state_ = kInitialState;
};

}  // namespace vellumix

#endif  // VELLUMIX_COMMON_RANDOM_H_
