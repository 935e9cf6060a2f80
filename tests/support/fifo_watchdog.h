// SPDX-License-Identifier: GPL-3.0-or-later
// FIFOs named like pictures, and a watchdog that frees a reader blocked in
// their open (by opening their write end) once `patience` has passed, so
// that a test of code that would block fails instead of hanging.
#ifndef VELLUMIX_TESTS_SUPPORT_FIFO_WATCHDOG_H_
#define VELLUMIX_TESTS_SUPPORT_FIFO_WATCHDOG_H_

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace vellumix::testing {

class FifoWatchdog {
 public:
  explicit FifoWatchdog(std::chrono::milliseconds patience)
      : patience_(patience) {}
  ~FifoWatchdog() { Stop(); }

  // Makes a FIFO at `path` (its folder must exist) and watches it.
  bool Add(const std::string& path) {
    if (mkfifo(path.c_str(), 0600) != 0) return false;
    paths_.push_back(path);
    return true;
  }

  void Start() {
    thread_ = std::thread([this] {
      const auto deadline = std::chrono::steady_clock::now() + patience_;
      while (!stop_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (std::chrono::steady_clock::now() < deadline) continue;
        for (const std::string& path : paths_) {
          // Succeeds only while a reader waits in its open.
          const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
          if (fd < 0) continue;
          fired_ = true;
          close(fd);
        }
      }
    });
  }

  // Whether a reader ever had to be freed.
  bool fired() const { return fired_; }

  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::chrono::milliseconds patience_;
  std::vector<std::string> paths_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> fired_{false};
};

}  // namespace vellumix::testing

#endif  // VELLUMIX_TESTS_SUPPORT_FIFO_WATCHDOG_H_
