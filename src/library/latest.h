// SPDX-License-Identifier: GPL-3.0-or-later
// The Latest list: the albums whose folders were created in the last weeks,
// newest first. The period starts at no weeks for the run and widens a week
// at a time until something is found.
#ifndef VELLUMIX_LIBRARY_LATEST_H_
#define VELLUMIX_LIBRARY_LATEST_H_

#include <cstdint>
#include <vector>

#include "library/album_store.h"
#include "library/contents.h"

namespace vellumix {

// A week in units of folder times (2^32 x 100 ns, about 429.5 s): about 6.96
// days.
inline constexpr uint32_t kUnitsPerWeek = 1400;

class LatestList {
 public:
  // The items of the albums newer than the period before `now_high` (the
  // high 32 bits of the current time), newest first; widens the period
  // until one is found or no older album could qualify.
  std::vector<ContentsItem> ShowLatest(const AlbumStore& store,
                                       uint32_t now_high);

  // "Increase time": one week more for this and every later Latest.
  void IncreaseTime() { ++weeks_; }

  // LatestWeeks: never lowered during the run.
  uint32_t weeks() const { return weeks_; }

 private:
  uint32_t weeks_ = 0;
};

}  // namespace vellumix

#endif  // VELLUMIX_LIBRARY_LATEST_H_
