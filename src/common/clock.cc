// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/clock.h"

#include <chrono>

namespace vellumix {
namespace {

// 100-ns ticks from 1601-01-01 to 1970-01-01.
constexpr uint64_t kEpochDifference = 116444736000000000ULL;

}  // namespace

uint64_t SystemClock::FileTimeNow() {
  const auto since_1970 = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  const int64_t ticks = since_1970.count() / 100;
  // A wall clock set before 1970 gives 0; one second after 1970 began gives 116444736010000000.
  return ticks < 0 ? 0 : kEpochDifference + static_cast<uint64_t>(ticks);
}

uint32_t SystemClock::TickCount() {
  const auto since_start =
      std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::steady_clock::now().time_since_epoch());
  // The cast keeps the low 32 bits, so the count restarts at 0 about every 49.7 days.
  return static_cast<uint32_t>(since_start.count());
}

}  // namespace vellumix
