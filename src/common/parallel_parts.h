// Work over many rows split into a few parts that run at once.
#ifndef VELLUMIX_COMMON_PARALLEL_PARTS_H_
#define VELLUMIX_COMMON_PARALLEL_PARTS_H_

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

namespace vellumix {

constexpr size_t kMaxParts = 4;
// Fewer rows than this are not worth a thread.
constexpr size_t kRowsPerPart = 4096;

// Runs `part(i, from, to)` for the i-th part of [0, n), up to kMaxParts at
// once, the first on the calling thread; fewer than a few thousand rows stay
// in one part. Returns where
// the parts begin.
template <typename Part>
std::vector<size_t> RunInParts(size_t n, const Part& part) {
  const size_t parts = std::clamp<size_t>(
      std::min<size_t>(n / kRowsPerPart, std::thread::hardware_concurrency()),
      1, kMaxParts);
  std::vector<size_t> starts;
  std::vector<std::thread> helpers;
  for (size_t i = 0; i < parts; ++i) {
    starts.push_back(n * i / parts);
    if (i > 0) {
      helpers.emplace_back(part, i, n * i / parts, n * (i + 1) / parts);
    }
  }
  part(size_t{0}, size_t{0}, n / parts);
  for (std::thread& helper : helpers) helper.join();
  return starts;
}

}  // namespace vellumix

#endif  // VELLUMIX_COMMON_PARALLEL_PARTS_H_
