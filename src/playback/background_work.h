// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one piece of file work (a transfer, an export) off the window thread
// and reports back to it: how far the work has come and when it ended.
#ifndef VELLUMIX_PLAYBACK_BACKGROUND_WORK_H_
#define VELLUMIX_PLAYBACK_BACKGROUND_WORK_H_

#include <QObject>
#include <atomic>
#include <functional>
#include <stop_token>
#include <thread>

namespace vellumix {

class BackgroundWork : public QObject {
  Q_OBJECT

 public:
  // The work gets the means to report each item done (a count from 1) and
  // to see whether it is to stop; it returns true when it ran to its end.
  struct Control {
    std::stop_token stop;
    std::function<void(int done)> step;
  };
  using Task = std::function<bool(const Control&)>;

  explicit BackgroundWork(QObject* parent = nullptr);
  // Asks running work to stop and waits for it.
  ~BackgroundWork() override;

  // False, starting nothing, while other work runs.
  bool Start(Task task);
  // The work stops between two items.
  void RequestStop();
  bool busy() const { return busy_; }
  // Blocks until running work has ended; its finished() still follows.
  void Wait();

 Q_SIGNALS:
  // On the window thread; several steps may come as one.
  void progressed(int done);
  void finished(bool completed);

 private:
  void Step(int done);

  std::jthread thread_;
  bool busy_ = false;
  std::atomic<int> done_{0};
  std::atomic<bool> step_posted_{false};
};

}  // namespace vellumix

#endif  // VELLUMIX_PLAYBACK_BACKGROUND_WORK_H_
