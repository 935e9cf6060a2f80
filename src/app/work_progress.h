// SPDX-License-Identifier: GPL-3.0-or-later
// What the window shows while file work runs off its thread: the small
// progress bar in the status bar and the wait cursor; input waits, except
// Escape, which asks the work to stop.
#ifndef VELLUMIX_APP_WORK_PROGRESS_H_
#define VELLUMIX_APP_WORK_PROGRESS_H_

#include <QObject>
#include <QPointer>
#include <QProgressBar>
#include <functional>

class QWidget;

namespace vellumix {

// The progress bar at x = `x_sep` + 4, y = 2, 148 x 18 in the status bar's
// coordinates, with the range 0 to `count`; `status_bar` is the widget that
// shows the status bar's parts, `left` where it starts in the window.
QProgressBar* CreateProgressBar(QWidget* status_bar, int x_sep, int left,
                                int count);

class WorkProgress : public QObject {
  Q_OBJECT

 public:
  explicit WorkProgress(QObject* parent = nullptr);
  ~WorkProgress() override;

  // Holds input and shows the wait cursor; `bar`, when not null, is owned
  // from now on. `stop` runs when Escape is pressed.
  void Begin(QProgressBar* bar, std::function<void()> stop);
  void Step(int done);
  // Destroys the bar, clears the cursor and lets input through again.
  void End();

  bool active() const { return active_; }
  QProgressBar* bar() const { return bar_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool active_ = false;
  QPointer<QProgressBar> bar_;
  std::function<void()> stop_;
};

}  // namespace vellumix

#endif  // VELLUMIX_APP_WORK_PROGRESS_H_
