// SPDX-License-Identifier: GPL-3.0-or-later
// The seam to time: the wall clock and the tick count. One real
// implementation reads the system; tests fix both.
#ifndef VELLUMIX_COMMON_CLOCK_H_
#define VELLUMIX_COMMON_CLOCK_H_

#include <cstdint>

namespace vellumix {

class Clock {
 public:
  virtual ~Clock() = default;

  // The current UTC time in 100-ns ticks since 1601-01-01, the unit of
  // folder times.
  virtual uint64_t FileTimeNow() = 0;

  // Milliseconds of a monotonic clock, wrapping at 2^32.
  virtual uint32_t TickCount() = 0;
};

class SystemClock final : public Clock {
 public:
  uint64_t FileTimeNow() override;
  uint32_t TickCount() override;
};

// The high 32 bits of a file time: units of about 429.5 seconds.
inline uint32_t HighPart(uint64_t file_time) {
  return static_cast<uint32_t>(file_time >> 32);
}

}  // namespace vellumix

#endif  // VELLUMIX_COMMON_CLOCK_H_
