// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_placement.h"

#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace vellumix {

WindowPlacement::WindowPlacement(QWidget* window)
    : QObject(window), window_(window) {}

void WindowPlacement::Place(const QRect& outer) {
  wanted_outer_ = outer;
  window_->move(outer.topLeft());  // a top-level window moves by its frame
  window_->resize(outer.size());
}

void WindowPlacement::FitSoon() {
  frame_tries_ = 0;
  QTimer::singleShot(0, this, &WindowPlacement::FitToFrame);
}

void WindowPlacement::FitToFrame() {
  if (wanted_outer_.isNull() || window_->windowHandle() == nullptr) return;
  // A minimised or hidden window is framed when it is shown again.
  if (window_->isMinimized() || !window_->isVisible()) return;
  constexpr int kTries = 200, kTryInterval = 25;  // five seconds
  const QMargins frame = window_->windowHandle()->frameMargins();
  if (frame.isNull()) {
    if (++frame_tries_ < kTries) {
      QTimer::singleShot(kTryInterval, this, &WindowPlacement::FitToFrame);
    }
    return;
  }
  const QRect outer = wanted_outer_;
  wanted_outer_ = QRect();
  if (window_->isMaximized() || window_->isFullScreen()) return;
  window_->resize(outer.width() - frame.left() - frame.right(),
                  outer.height() - frame.top() - frame.bottom());
  window_->move(outer.topLeft());
}

}  // namespace vellumix
