// SPDX-License-Identifier: GPL-3.0-or-later
// A Clock that answers what the test set.
#ifndef VELLUMIX_TESTS_SUPPORT_FAKE_CLOCK_H_
#define VELLUMIX_TESTS_SUPPORT_FAKE_CLOCK_H_

#include <cstdint>

#include "common/clock.h"

namespace vellumix::testing {

class FakeClock : public Clock {
 public:
  uint64_t FileTimeNow() override { return file_time; }
  uint32_t TickCount() override { return tick; }

  // The time whose high 32 bits are `high`, plus `low` ticks.
  void SetHighPart(uint32_t high, uint32_t low = 0) {
    file_time = (static_cast<uint64_t>(high) << 32) | low;
  }

  uint64_t file_time = 0;
  uint32_t tick = 0;
};

}  // namespace vellumix::testing

#endif  // VELLUMIX_TESTS_SUPPORT_FAKE_CLOCK_H_
