// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the settings at start, the first-run set-up, and the window
// placement kept between runs.
#ifndef VELLUMIX_APP_SETTINGS_LOAD_H_
#define VELLUMIX_APP_SETTINGS_LOAD_H_

#include <QRect>
#include <QSize>
#include <functional>
#include <future>

#include "settings/settings.h"

namespace vellumix {

// Result of the Configuration dialog; stored nowhere, but callers branch on
// these exact values.
enum class DialogResult : int { kOk = 0, kCancel = 1, kUninstall = 2 };

enum class LoadResult {
  kContinue,
  kExit,  // the first run was cancelled: end the program with code 0
};

// Shows the Configuration dialog of the first run, without an owner, at its
// first page. It may change `settings`.
using FirstRunDialog = std::function<DialogResult(Settings* settings)>;

// The outer rectangle of a first-run window: 75 % x 70 % of the screen,
// centred.
QRect FirstRunPlacement(QSize screen);

// Fits every number of `settings` to what its control can give: an option
// outside its choices is its default ("TrayAction" other than 0 and 1 is
// random tracks), a thumbnail edge 50..500, a cover edge from kPicSizeMin
// to the screen's larger extent. Nothing is written back.
void FitToControls(QSize screen, Settings* settings);

// A splitter position that fits the screen's width; 0 (or less) becomes a
// quarter of it.
int32_t FitSplitterPosition(int32_t position, QSize screen);

// The longest edge a window may have on `screen`, with a generous bound
// when the screen's size is not known.
int32_t ScreenExtent(QSize screen);

// Reads every number and PicName into `settings`, fitted by FitToControls:
// the reading part of LoadSettings, which neither writes nor runs a first
// run.
void ReadSettings(const SettingsStore& store, QSize screen, Settings* settings);

// Reads every setting into `settings`, fitted by FitToControls. Without a
// "Version" value, runs the first-run set-up first: writes the placement and
// the defaults, shows the dialog, and on Cancel or Uninstall deletes all
// settings and returns kExit. Then applies the Startup guard. With
// `guard_written`, the guard's write runs on a thread of its own, done when
// that future is: the caller waits for it before the library loads.
LoadResult LoadSettings(const SettingsStore& store, QSize screen,
                        const FirstRunDialog& run_dialog, Settings* settings,
                        std::future<void>* guard_written = nullptr);

// The saved outer rectangle of the MainWindow, or the first-run placement
// when any part of it is missing. Its size is cut to the screen, its corner
// kept within a few screens of it. Also reads "xSep" into the splitter
// position, fitted by FitSplitterPosition.
QRect ReadWindowPlacement(const SettingsStore& store, QSize screen,
                          Settings* settings);

// Which of "Xpos", "Ypos", "Xsize" and "Ysize" an exit replaces.
enum class PlacementParts {
  kAll,
  kSizeOnly,  // the platform tells no window position: the stored one stays
  kNone,      // the window stands where the start put it instead of the
              // saved placement, which no screen showed: that one stays
};

// Saves `parts` of the outer rectangle and, outside jukebox view, the
// splitter position, when "SavePos" is 1 and the window is not minimised.
void SaveWindowPlacement(const SettingsStore& store, const Settings& settings,
                         const QRect& outer, bool minimised,
                         PlacementParts parts = PlacementParts::kAll);

}  // namespace vellumix

#endif  // VELLUMIX_APP_SETTINGS_LOAD_H_
