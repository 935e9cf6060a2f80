// SPDX-License-Identifier: GPL-3.0-or-later
#include "readdir_walker.h"

#include <dirent.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vellumix::bench {
namespace {

// Walks a folder tree with several threads that run the same loop over one shared stack. Each
// takes a folder, lists it without holding the lock, and pushes the subfolders it found. The mutex
// guards the stack and the busy count, which together tell when the walk is over.
class Walk {
 public:
  explicit Walk(std::string root) { folders_.push_back(std::move(root)); }

  void Run() {
    while (true) {
      std::string folder;
      {
        std::unique_lock lock(mutex_);
        // An empty stack alone is not the end: a busy thread may still push subfolders.
        wanted_.wait(lock, [this] { return !folders_.empty() || busy_ == 0; });
        if (folders_.empty()) return;
        folder = std::move(folders_.back());
        folders_.pop_back();
        ++busy_;
      }
      List(folder);
      std::lock_guard lock(mutex_);
      // Lowered only after List has pushed its finds, so waiting threads cannot leave too early.
      // The last one wakes them to finish.
      if (--busy_ == 0 && folders_.empty()) wanted_.notify_all();
    }
  }

  long listed() const { return listed_; }

 private:
  void List(const std::string& folder) {
    std::vector<std::string> found;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = readdir(dir)) {
      // Symbolic links have a type of their own and are not followed, so they cannot cause loops.
      if (entry->d_type != DT_DIR || std::strcmp(entry->d_name, ".") == 0 ||
          std::strcmp(entry->d_name, "..") == 0) {
        continue;
      }
      found.push_back(folder + "/" + entry->d_name);
    }
    closedir(dir);
    ++listed_;
    if (found.empty()) return;
    {
      std::lock_guard lock(mutex_);
      for (std::string& path : found) folders_.push_back(std::move(path));
    }
    wanted_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable wanted_;
  std::vector<std::string> folders_;
  int busy_ = 0;
  std::atomic<long> listed_{0};
};

}  // namespace

long WalkFolders(const std::string& root, int threads) {
  Walk walk(root);
  std::vector<std::thread> helpers;
  // The calling thread walks too: 8 threads means seven helpers.
  for (int i = 1; i < threads; ++i) helpers.emplace_back([&] { walk.Run(); });
  walk.Run();
  for (std::thread& helper : helpers) helper.join();
  return walk.listed();
}

}  // namespace vellumix::bench
