// SPDX-License-Identifier: GPL-3.0-or-later
// Puts a top-level window where its saved placement says, frame included.
// The frame is known only once the window manager has framed the window,
// which may take a while after the show: the size is fitted then.
#ifndef VELLUMIX_APP_WINDOW_PLACEMENT_H_
#define VELLUMIX_APP_WINDOW_PLACEMENT_H_

#include <QObject>
#include <QRect>

class QWidget;

namespace vellumix {

class WindowPlacement : public QObject {
  Q_OBJECT

 public:
  // `window` is the parent too.
  explicit WindowPlacement(QWidget* window);

  // Places the window so that its outer rectangle, frame included, is
  // `outer`.
  void Place(const QRect& outer);
  // The window was shown, or restored: the size is fitted to its frame once
  // the event loop turns, if a placement still waits.
  void FitSoon();

 private:
  void FitToFrame();

  QWidget* window_;
  QRect wanted_outer_;
  int frame_tries_ = 0;
};

}  // namespace vellumix

#endif  // VELLUMIX_APP_WINDOW_PLACEMENT_H_
