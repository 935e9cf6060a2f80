// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace vellumix {
namespace {

// A title bar can be taken hold of while a strip at the top of the outer
// rectangle, as high as a small title bar (most are 20 to 40 pixels) and
// wide enough to grab beside the window manager's buttons (or as wide as
// the window), shows whole in height inside one screen's available area.
constexpr int kTitleBarHeight = 24;
constexpr int kTitleBarGrabWidth = 160;

}  // namespace

bool CanPlaceWindows(QStringView platform_name) {
  return !platform_name.startsWith(u"wayland");
}

bool PlatformPlacesWindows() {
  return CanPlaceWindows(QGuiApplication::platformName());
}

QRect FitToScreens(const QRect& saved, const QList<QRect>& screens,
                   const QRect& primary) {
  const QRect title_bar(saved.x(), saved.y(), saved.width(),
                        std::min(kTitleBarHeight, saved.height()));
  const int grab_width = std::min(kTitleBarGrabWidth, saved.width());
  for (const QRect& screen : screens) {
    const QRect shown = title_bar & screen;
    if (shown.height() == title_bar.height() && shown.width() >= grab_width) {
      return saved;
    }
  }
  if (primary.isEmpty()) return saved;
  const QSize size = saved.size().boundedTo(primary.size());
  return QRect(primary.x() + (primary.width() - size.width()) / 2,
               primary.y() + (primary.height() - size.height()) / 2,
               size.width(), size.height());
}

PlacementParts PlacementPartsToSave(QStringView platform_name,
                                    const QRect& substitute,
                                    const QRect& outer) {
  if (!CanPlaceWindows(platform_name)) return PlacementParts::kSizeOnly;
  // Not moved nor resized since: the saved placement waits for its screen.
  if (!substitute.isNull() && outer == substitute) return PlacementParts::kNone;
  return PlacementParts::kAll;
}

WindowPlacement::WindowPlacement(QWidget* window)
    : QObject(window),
      window_(window),
      places_windows_(PlatformPlacesWindows()) {}

void WindowPlacement::Place(const QRect& outer) {
  if (!places_windows_) {
    wanted_outer_ = outer;
    window_->resize(outer.size());
    return;
  }
  QList<QRect> screens;
  for (const QScreen* screen : QGuiApplication::screens()) {
    screens.append(screen->availableGeometry());
  }
  const QScreen* primary = QGuiApplication::primaryScreen();
  wanted_outer_ =
      FitToScreens(outer, screens,
                   primary != nullptr ? primary->availableGeometry() : QRect());
  substitute_ = wanted_outer_ != outer ? wanted_outer_ : QRect();
  window_->move(wanted_outer_.topLeft());  // a top-level moves by its frame
  window_->resize(wanted_outer_.size());
}

PlacementParts WindowPlacement::PartsToSave() const {
  return PlacementPartsToSave(QGuiApplication::platformName(), substitute_,
                              window_->frameGeometry());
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
  if (places_windows_) window_->move(outer.topLeft());
}

}  // namespace vellumix
