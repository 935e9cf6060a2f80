// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_load.h"

#include <algorithm>
#include <system_error>

#include "common/numbers.h"
#include "common/text.h"

namespace vellumix {
namespace {

// Brings the stored settings into memory at start and keeps the window's placement between runs.
// LoadSettings looks for "Version"; without it, defaults and a placement are written and the
// dialog is shown, after which the values are read back just as on a later start. What was read is
// then fitted to the ranges of the controls, in memory only. "Startup" is set to 0 during loading,
// and finding it still 0 turns the cache off for that run. ReadWindowPlacement and
// SaveWindowPlacement share the placement keys that the first run fills.
constexpr int32_t kFirstRunSplitter = 200;
// When no screen is known: far beyond any window, far from overflowing.
constexpr int32_t kUnknownScreenExtent = 8192;
// A saved corner may lie this many screens away: room for a desktop of
// several monitors around the primary one.
constexpr int32_t kScreensAround = 4;

// Each side is replaced on its own: 0 x 1080 becomes 8192 x 1080. Both results are positive, which
// the clamps that use them as bounds rely on.
QSize KnownScreen(QSize screen) {
  return QSize(screen.width() > 0 ? screen.width() : kUnknownScreenExtent,
               screen.height() > 0 ? screen.height() : kUnknownScreenExtent);
}

// An option number outside 0..last was never written by its control.
void FitOption(int32_t Settings::*member, int32_t last, Settings* settings) {
  int32_t& value = settings->*member;
  // A bad option falls back to its default, not to the nearest choice: `enqueue` at 7 becomes 0,
  // not 1. The member pointer picks the same field from a fresh Settings, so defaults are kept in
  // one place.
  if (value < 0 || value > last) value = Settings().*member;
}

// Leaves "Version" unwritten, so a first run that ends before the dialog is accepted starts over
// next time.
void RunFirstTimeSetup(const SettingsStore& store, QSize screen) {
  const QRect placement = FirstRunPlacement(screen);
  store.WriteNumber("Xpos", placement.x());
  store.WriteNumber("Ypos", placement.y());
  store.WriteNumber("Xsize", placement.width());
  store.WriteNumber("Ysize", placement.height());
  store.WriteNumber("xSep", kFirstRunSplitter);
  store.WriteNumber("SavePos", 1);
  const Settings defaults;
  for (const NumberSetting& setting : kNumberSettings) {
    store.WriteNumber(setting.name, defaults.*setting.member);
  }
  // SettingAccess takes a non-const pointer even for a write, hence the copy.
  std::string pic_name = defaults.pic_name;
  store.SettingAccess(Access::kWrite, "PicName", &pic_name);
}

// A number that cannot be read keeps what `settings` already holds, whereas an unreadable PicName
// is set to its default.
void ReadAll(const SettingsStore& store, Settings* settings) {
  const SettingsReader reader(store);
  for (const NumberSetting& setting : kNumberSettings) {
    reader.Read(setting.name, &(settings->*setting.member));
  }
  std::string pic_name;
  if (reader.Read("PicName", &pic_name)) {
    settings->pic_name = CutText(pic_name, kPicNameMaxBytes);
  } else {
    settings->pic_name = Settings().pic_name;
  }
}

// On a screen 1920 wide, corners from -7680 to 7680 pass unchanged. Negative ones must pass, as a
// monitor may stand to the left of the primary one or above it.
int32_t FitCorner(int32_t corner, int32_t extent) {
  return std::clamp(corner, -kScreensAround * extent, kScreensAround * extent);
}

}  // namespace

int32_t ScreenExtent(QSize screen) {
  const QSize known = KnownScreen(screen);
  return std::max(known.width(), known.height());
}

void FitToControls(QSize screen, Settings* settings) {
  for (int32_t Settings::*check :
       {&Settings::scheme_track, &Settings::scheme_album, &Settings::remove_the,
        &Settings::thumb_show, &Settings::thumb_click, &Settings::enqueue,
        &Settings::min_tray, &Settings::pic_show, &Settings::cache}) {
    FitOption(check, 1, settings);
  }
  FitOption(&Settings::default_view, static_cast<int32_t>(View::kJukebox),
            settings);
  // Any value but the first two already meant random tracks.
  if (settings->tray_action != static_cast<int32_t>(TrayAction::kPopupMenu) &&
      settings->tray_action != static_cast<int32_t>(TrayAction::kRandomAlbum)) {
    settings->tray_action = static_cast<int32_t>(TrayAction::kRandomTracks);
  }
  // Sizes move to the nearest bound instead of the default: 10 becomes 50 and 900 becomes 500.
  settings->thumb_size =
      std::clamp(settings->thumb_size, kThumbSizeMin, kThumbSizeMax);
  settings->pic_size =
      std::clamp(settings->pic_size, kPicSizeMin, ScreenExtent(screen));
}

int32_t FitSplitterPosition(int32_t position, QSize screen) {
  // A width of 1920 gives 480. An unknown screen may report -1, which is raised to 0 first, so the
  // result is then 0.
  if (position <= 0) return std::max(screen.width(), 0) >> 2;
  return std::min(position, KnownScreen(screen).width());
}

void ReadSettings(const SettingsStore& store, QSize screen,
                  Settings* settings) {
  ReadAll(store, settings);
  FitToControls(screen, settings);
}

QRect FirstRunPlacement(QSize screen) {
  const int32_t width = PercentOf(screen.width(), 75);
  const int32_t height = PercentOf(screen.height(), 70);
  return QRect(CenterOffset(width, screen.width()),
               CenterOffset(height, screen.height()), width, height);
}

LoadResult LoadSettings(const SettingsStore& store, QSize screen,
                        const FirstRunDialog& run_dialog, Settings* settings,
                        std::future<void>* guard_written) {
  int32_t version = 0;
  // Only whether a number can be read matters here; its value is not compared with
  // kSettingsVersion.
  if (!store.SettingAccess(Access::kRead, "Version", &version)) {
    RunFirstTimeSetup(store, screen);
    if (run_dialog(settings) != DialogResult::kOk) {
      DeleteSettingsTree(store);
      return LoadResult::kExit;
    }
    // Written only after the dialog's OK, since its presence is what marks the first run as done.
    store.WriteNumber("Version", kSettingsVersion);
  }
  ReadSettings(store, screen, settings);

  // A run that never reached library-ready leaves "Startup" 0 behind: the
  // cache may be what broke it, so this run scans instead.
  int32_t startup = 1;
  if (store.SettingAccess(Access::kRead, "Startup", &startup) && startup == 0) {
    // Changes this run only; the stored "Cache" keeps the user's choice. "Startup" is already 0,
    // so the guard needs no new write.
    settings->cache = 0;
  } else {
    // Captures a copy of the store, because the write may still be running after this function has
    // returned.
    const auto arm = [store] { store.WriteNumber("Startup", 0); };
    try {
      // A synced write: the window is built meanwhile.
      if (guard_written != nullptr) {
        *guard_written = std::async(std::launch::async, arm);
        return LoadResult::kContinue;
      }
    } catch (const std::system_error&) {
      // No thread to be had: written here.
    }
    arm();
  }
  return LoadResult::kContinue;
}

QRect ReadWindowPlacement(const SettingsStore& store, QSize screen,
                          Settings* settings) {
  const SettingsReader reader(store);
  int32_t x = 0, y = 0, width = 0, height = 0;
  // Reading stops at the first missing value, leaving the later ones 0; `complete` is then false
  // and none of them is used.
  const bool complete = reader.Read("Xpos", &x) && reader.Read("Ypos", &y) &&
                        reader.Read("Xsize", &width) &&
                        reader.Read("Ysize", &height);
  // Kept out of the chain above so that the splitter is restored even when the placement is
  // incomplete.
  reader.Read("xSep", &settings->splitter_position);
  settings->splitter_position =
      FitSplitterPosition(settings->splitter_position, screen);
  // A window without area cannot be used; treat it like a missing value.
  if (!complete || width <= 0 || height <= 0) return FirstRunPlacement(screen);
  const QSize known = KnownScreen(screen);
  return QRect(FitCorner(x, known.width()), FitCorner(y, known.height()),
               std::min(width, known.width()),
               std::min(height, known.height()));
}

void SaveWindowPlacement(const SettingsStore& store, const Settings& settings,
                         const QRect& outer, bool minimised,
                         PlacementParts parts) {
  int32_t save_position = 0;
  // A missing "SavePos" counts as off. A minimised window is skipped so that its rectangle does
  // not replace the usable one.
  if (!store.SettingAccess(Access::kRead, "SavePos", &save_position) ||
      save_position != 1 || minimised) {
    return;
  }
  if (parts == PlacementParts::kAll) {
    store.WriteNumber("Xpos", outer.x());
    store.WriteNumber("Ypos", outer.y());
  }
  // kSizeOnly enters here but not above; kNone skips both, though the splitter below is still
  // saved.
  if (parts != PlacementParts::kNone) {
    store.WriteNumber("Xsize", outer.width());
    store.WriteNumber("Ysize", outer.height());
  }
  if (settings.default_view != static_cast<int32_t>(View::kJukebox)) {
    store.WriteNumber("xSep", settings.splitter_position);
  }
}

}  // namespace vellumix
