// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/background_work.h"

#include <utility>

namespace vellumix {

BackgroundWork::BackgroundWork(QObject* parent) : QObject(parent) {}

BackgroundWork::~BackgroundWork() {
  if (thread_.joinable()) {
    thread_.request_stop();
    thread_.join();
  }
}

bool BackgroundWork::Start(Task task) {
  if (busy_) return false;
  if (thread_.joinable()) thread_.join();  // ended, its report not yet read
  busy_ = true;
  done_ = 0;
  step_posted_ = false;
  thread_ = std::jthread(
      [this, task = std::move(task)](std::stop_token stop) mutable {
        const bool completed = task({stop, [this](int done) { Step(done); }});
        // What the task holds (a whole library's names, say) is freed here: the
        // window thread joins this thread when the report comes.
        task = nullptr;
        QMetaObject::invokeMethod(
            this,
            [this, completed] {
              if (thread_.joinable()) thread_.join();
              busy_ = false;
              Q_EMIT progressed(done_);
              Q_EMIT finished(completed);
            },
            Qt::QueuedConnection);
      });
  return true;
}

void BackgroundWork::RequestStop() {
  if (busy_) thread_.request_stop();
}

void BackgroundWork::Wait() {
  if (thread_.joinable()) thread_.join();
}

void BackgroundWork::Step(int done) {
  // Stored even when a report is already waiting: steps 1, 2 and 3 may arrive as one
  // progressed(3).
  done_ = done;
  // One report waits at a time, so a fast worker cannot flood the window.
  if (step_posted_.exchange(true)) return;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before done_ is read, so a step landing in between posts a new report.
        step_posted_ = false;
        Q_EMIT progressed(done_);
      },
      Qt::QueuedConnection);
}

}  // namespace vellumix
