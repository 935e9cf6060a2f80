// Work over many rows split into a few parts that run at once.
#ifndef VELLUMIX_LIBRARY_PARALLEL_PARTS_H_
#define VELLUMIX_LIBRARY_PARALLEL_PARTS_H_

#include <QRunnable>
#include <QThreadPool>
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vellumix {

constexpr size_t kMaxParts = 8;
// Fewer rows than this are not worth a thread.
constexpr size_t kRowsPerPart = 4096;

// One part, run by a thread of Qt's pool, whose threads outlive it: a start
// that splits several steps into parts starts its threads once.
class PartTask : public QRunnable {
 public:
  explicit PartTask(std::function<void()> work) : work_(std::move(work)) {
    setAutoDelete(false);
  }
  void run() override { work_(); }

 private:
  std::function<void()> work_;
};

// Runs `part(i, from, to)` for the i-th part of [0, n), up to kMaxParts at
// once, the first on the calling thread; fewer than a few thousand rows stay
// in one part. Returns where the parts begin.
template <typename Part>
std::vector<size_t> RunInParts(size_t n, const Part& part) {
  const size_t parts = std::clamp<size_t>(
      std::min<size_t>(n / kRowsPerPart, std::thread::hardware_concurrency()),
      1, kMaxParts);
  std::vector<size_t> starts;
  for (size_t i = 0; i < parts; ++i) starts.push_back(n * i / parts);
  if (parts == 1) {
    part(size_t{0}, size_t{0}, n);
    return starts;
  }
  // Counted under a lock, so that this frame may end as soon as the count
  // is seen at zero.
  std::mutex mutex;
  std::condition_variable finished;
  size_t running = parts - 1;
  std::vector<std::unique_ptr<PartTask>> helpers;
  QThreadPool* const pool = QThreadPool::globalInstance();
  for (size_t i = 1; i < parts; ++i) {
    helpers.push_back(std::make_unique<PartTask>([&, i] {
      part(i, n * i / parts, n * (i + 1) / parts);
      std::lock_guard lock(mutex);
      if (--running == 0) finished.notify_all();
    }));
    pool->start(helpers.back().get());
  }
  part(size_t{0}, size_t{0}, n / parts);
  // A part that no thread has taken yet, with the pool busy elsewhere, runs
  // here: the caller never waits on work queued behind others'.
  for (const std::unique_ptr<PartTask>& helper : helpers) {
    if (pool->tryTake(helper.get())) helper->run();
  }
  std::unique_lock lock(mutex);
  finished.wait(lock, [&] { return running == 0; });
  return starts;
}

// Sorts `items` as std::stable_sort does: its parts at once, then the
// neighbouring runs merged pairwise, the pairs of each round at once.
template <typename T, typename Less>
void StableSortInParts(std::vector<T>* items, const Less& less) {
  const auto at = [items](size_t i) {
    return items->begin() + static_cast<std::ptrdiff_t>(i);
  };
  std::vector<size_t> starts =
      RunInParts(items->size(), [&](size_t, size_t from, size_t to) {
        std::stable_sort(at(from), at(to), less);
      });
  starts.push_back(items->size());
  while (starts.size() > 2) {
    std::vector<size_t> merged;
    std::vector<std::thread> helpers;
    for (size_t i = 0; i + 1 < starts.size(); i += 2) {
      merged.push_back(starts[i]);
      if (i + 2 < starts.size()) {
        helpers.emplace_back([&at, &less, from = starts[i],
                              middle = starts[i + 1], to = starts[i + 2]] {
          std::inplace_merge(at(from), at(middle), at(to), less);
        });
      }
    }
    for (std::thread& helper : helpers) helper.join();
    merged.push_back(items->size());
    starts = std::move(merged);
  }
}

}  // namespace vellumix

#endif  // VELLUMIX_LIBRARY_PARALLEL_PARTS_H_
