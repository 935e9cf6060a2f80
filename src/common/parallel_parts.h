// SPDX-License-Identifier: GPL-3.0-or-later
// Work over many rows split into a few parts that run at once.
#ifndef VELLUMIX_COMMON_PARALLEL_PARTS_H_
#define VELLUMIX_COMMON_PARALLEL_PARTS_H_

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace vellumix {

constexpr size_t kMaxParts = 8;
// Fewer rows than this are not worth a thread.
constexpr size_t kRowsPerPart = 4096;

// Runs `task(i)` for each i of [0, count) at once, the first on the calling
// thread, and returns when all have ended. A task whose thread the system
// refuses runs on the calling thread.
template <typename Task>
void RunTasks(size_t count, const Task& task) {
  std::vector<std::jthread> helpers;
  helpers.reserve(count);
  std::vector<size_t> refused;
  for (size_t i = 1; i < count; ++i) {
    try {
      helpers.emplace_back(task, i);
    } catch (const std::system_error&) {
      refused.push_back(i);
    }
  }
  if (count > 0) task(size_t{0});
  for (size_t i : refused) task(i);
}

// How many parts `n` units make at `per_part` or more each: at least one,
// at most as many as the machine runs at once and kMaxParts.
inline size_t PartCount(size_t n, size_t per_part) {
  return std::clamp<size_t>(
      std::min<size_t>(n / per_part, std::thread::hardware_concurrency()), 1,
      kMaxParts);
}

// Where the parts of RunInParts over [0, n) begin: up to kMaxParts, fewer
// than a few thousand rows in one part.
inline std::vector<size_t> PartStarts(size_t n) {
  const size_t parts = PartCount(n, kRowsPerPart);
  std::vector<size_t> starts;
  for (size_t i = 0; i < parts; ++i) starts.push_back(n * i / parts);
  return starts;
}

// Runs `part(i, from, to)` for the i-th part of [0, n) of PartStarts, all
// at once, the first on the calling thread. Returns where the parts begin.
template <typename Part>
std::vector<size_t> RunInParts(size_t n, const Part& part) {
  std::vector<size_t> starts = PartStarts(n);
  RunTasks(starts.size(), [&](size_t i) {
    part(i, starts[i], i + 1 < starts.size() ? starts[i + 1] : n);
  });
  return starts;
}

// Puts `items` in order as std::stable_sort would, when they are runs each
// in order already, beginning at `starts` (the first at 0): the merge
// rounds of StableSortInParts.
template <typename T, typename Less>
void MergeRunsInParts(std::vector<T>* items, std::vector<size_t> starts,
                      const Less& less) {
  const size_t n = items->size();
  if (starts.size() < 2) return;
  // As many pieces in a round as the parts of RunInParts.
  const size_t piece_size =
      std::max(kRowsPerPart, n / PartCount(n, kRowsPerPart));
  starts.push_back(n);
  std::vector<T> merged(n);
  struct Piece {
    size_t a, a_end, b, b_end, out;
  };
  while (starts.size() > 2) {
    std::vector<Piece> pieces;
    std::vector<size_t> next_starts;
    for (size_t r = 0; r + 1 < starts.size(); r += 2) {
      const size_t first = starts[r], middle = starts[r + 1];
      const size_t last = r + 2 < starts.size() ? starts[r + 2] : middle;
      next_starts.push_back(first);
      // Where the first `taken` items of the merge end in each run: equal
      // items come from the first run first.
      const auto split = [&](size_t taken) {
        size_t low = taken > last - middle ? taken - (last - middle) : 0;
        size_t high = std::min(taken, middle - first);
        while (low < high) {
          const size_t i = (low + high) / 2;
          const size_t j = taken - i;
          if (j > 0 && !less((*items)[middle + j - 1], (*items)[first + i])) {
            low = i + 1;
          } else {
            high = i;
          }
        }
        return low;
      };
      const size_t total = last - first;
      const size_t count = std::max<size_t>(1, total / piece_size);
      size_t a = first, b = middle;
      for (size_t k = 1; k <= count; ++k) {
        const size_t taken = total * k / count;
        const size_t i = split(taken);
        pieces.push_back({a, first + i, b, middle + (taken - i),
                          (a - first) + (b - middle) + first});
        a = first + i;
        b = middle + (taken - i);
      }
    }
    next_starts.push_back(n);
    RunTasks(pieces.size(), [&](size_t p) {
      const Piece& piece = pieces[p];
      const auto at = [items](size_t i) {
        return std::make_move_iterator(items->begin() +
                                       static_cast<std::ptrdiff_t>(i));
      };
      std::merge(at(piece.a), at(piece.a_end), at(piece.b), at(piece.b_end),
                 merged.begin() + static_cast<std::ptrdiff_t>(piece.out), less);
    });
    items->swap(merged);
    starts = std::move(next_starts);
  }
}

// Sorts `items` as std::stable_sort does: its parts at once, then rounds
// that merge neighbouring runs pairwise into a second vector. Each merge is
// cut where its output is cut into pieces of about equal size, so that even
// the last round, one merge of every item, runs in parts.
template <typename T, typename Less>
void StableSortInParts(std::vector<T>* items, const Less& less) {
  const size_t n = items->size();
  std::vector<size_t> starts = RunInParts(n, [&](size_t, size_t from,
                                                 size_t to) {
    std::stable_sort(items->begin() + static_cast<std::ptrdiff_t>(from),
                     items->begin() + static_cast<std::ptrdiff_t>(to), less);
  });
  MergeRunsInParts(items, std::move(starts), less);
}

}  // namespace vellumix

#endif  // VELLUMIX_COMMON_PARALLEL_PARTS_H_
