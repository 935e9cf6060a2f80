// SPDX-License-Identifier: GPL-3.0-or-later
// Puts a top-level window where its saved placement says, frame included.
// The frame is known only once the window manager has framed the window,
// which may take a while after the show: the size is fitted then.
#ifndef VELLUMIX_APP_WINDOW_PLACEMENT_H_
#define VELLUMIX_APP_WINDOW_PLACEMENT_H_

#include <QList>
#include <QObject>
#include <QRect>
#include <QStringView>

#include "settings/settings_load.h"

class QWidget;

namespace vellumix {

// Whether the platform named `platform_name` (as QGuiApplication names it)
// lets a program move its windows and tells where they stand. Wayland does
// neither: the compositor places every window.
bool CanPlaceWindows(QStringView platform_name);
// The same of the platform the program runs on.
bool PlatformPlacesWindows();

// Where a window saved at the outer rectangle `saved` goes on screens with
// the available areas `screens`: where it was saved while a useful part of
// its title bar shows on one of them, else centred on the `primary` area
// with its size cut to that area.
QRect FitToScreens(const QRect& saved, const QList<QRect>& screens,
                   const QRect& primary);

// What an exit saves of the window standing at `outer` on `platform_name`,
// when the start put it at `substitute` (null when it put the window where
// it was saved).
PlacementParts PlacementPartsToSave(QStringView platform_name,
                                    const QRect& substitute,
                                    const QRect& outer);

class WindowPlacement : public QObject {
  Q_OBJECT

 public:
  // `window` is the parent too.
  explicit WindowPlacement(QWidget* window);

  // Places the window so that its outer rectangle, frame included, is
  // `outer`, or on the primary screen when no screen shows it. Where the
  // platform places windows itself, only the size is set.
  void Place(const QRect& outer);
  // The window was shown, or restored: the size is fitted to its frame once
  // the event loop turns, if a placement still waits.
  void FitSoon();
  // What the exit saves of the window's placement.
  PlacementParts PartsToSave() const;

 private:
  void FitToFrame();

  QWidget* window_;
  const bool places_windows_;
  QRect wanted_outer_;
  QRect substitute_;  // where the window went instead of its saved place
  int frame_tries_ = 0;
};

}  // namespace vellumix

#endif  // VELLUMIX_APP_WINDOW_PLACEMENT_H_
