// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/latest.h"

#include <algorithm>

namespace vellumix {
namespace {

// The threshold for `weeks`, reaching 0 instead of wrapping below it.
uint32_t Threshold(uint32_t now_high, uint32_t weeks) {
  const uint64_t period = static_cast<uint64_t>(weeks) * kUnitsPerWeek;
  return period >= now_high ? 0 : now_high - static_cast<uint32_t>(period);
}

}  // namespace

std::vector<ContentsItem> LatestList::ShowLatest(const AlbumStore& store,
                                                 uint32_t now_high) {
  uint32_t newest = 0;
  for (int row = 0; row < store.size(); ++row) {
    newest = std::max(newest, store.Record(row)->folder_time);
  }
  // One pass finds the newest album; the weeks it needs follow from it
  // instead of a pass over the store per week.
  if (newest <= Threshold(now_high, weeks_)) {
    const uint32_t threshold = Threshold(now_high, weeks_);
    if (threshold == 0) {
      // Nothing can qualify any more.
    } else if (newest == 0) {
      weeks_ += (threshold + kUnitsPerWeek - 1) / kUnitsPerWeek;
    } else {
      // The fewest more weeks w with newest > threshold - w * week.
      weeks_ += (threshold - newest) / kUnitsPerWeek + 1;
    }
  }
  const uint32_t threshold = Threshold(now_high, weeks_);
  std::vector<ContentsItem> items;
  for (int row = 0; row < store.size(); ++row) {
    const AlbumRef& record = store.Record(row);
    if (record->folder_time > threshold) {
      items.push_back({store.DisplayName(row), record, kLatestImage});
    }
  }
  std::stable_sort(items.begin(), items.end(),
                   [](const ContentsItem& a, const ContentsItem& b) {
                     return CompareNewestFirst(*a.record, *b.record) < 0;
                   });
  return items;
}

}  // namespace vellumix
