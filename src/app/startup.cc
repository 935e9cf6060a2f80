// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include <malloc.h>

#include <QThreadPool>
#include <QTimer>
#include <future>

#include "app/browse_controller.h"
#include "common/command_line.h"
#include "common/idle_threads.h"
#include "dialogs/configuration_dialog.h"
#include "library/favorites.h"
#include "library/library_files.h"
#include "settings/settings_load.h"

namespace vellumix {
namespace {

constexpr int kStartupTopPad = 8 << 20;
constexpr int kDefaultTopPad = 128 << 10;  // glibc's own
constexpr int kTrimDelayMs = 1000;

}  // namespace

StartupHeapGrowth::StartupHeapGrowth() { mallopt(M_TOP_PAD, kStartupTopPad); }

StartupHeapGrowth::~StartupHeapGrowth() { mallopt(M_TOP_PAD, kDefaultTopPad); }

std::unique_ptr<MainWindow> StartUp(const StartupOptions& options) {
  // Qt's own helpers, such as its picture conversions, too.
  QThreadPool::globalInstance()->setExpiryTimeout(kIdleThreadMs);
  SettingsStore store(options.program_name);
  Settings settings;
  std::string last_browse_folder;
  const auto first_run_dialog = [&](Settings* loaded) {
    return RunConfigurationDialog(
        nullptr, static_cast<int>(ConfigurationPageId::kFormats),
        {&store, loaded, options.services.prompter, &last_browse_folder, {}});
  };
  std::future<void> guard_written;
  if (LoadSettings(store, options.screen, first_run_dialog, &settings,
                   &guard_written) == LoadResult::kExit) {
    return nullptr;
  }
  const QRect placement = ReadWindowPlacement(store, options.screen, &settings);
  // The album cache is read and planned while the window is being built.
  const TempFolderState temp_folder = PrepareTempFolder(options.program_name);
  RemoveStaleFavoritesTemporaries(options.program_name);
  std::shared_future<void> guard;
  if (guard_written.valid()) guard = guard_written.share();
  std::future<PreparedCache> prepared;
  if (settings.cache == 1 && temp_folder == TempFolderState::kUsable) {
    prepared = std::async(
        std::launch::async,
        [ahead = options.album_cache_ahead,
         path = AlbumCachePath(options.program_name),
         remove_the = settings.remove_the == 1, guard, store] {
          // A record's format number must name an entry of Formats.
          const size_t formats = store.ReadList(SettingsList::kFormats).size();
          // Nothing of the cache is parsed before the guard is on disk.
          if (guard.valid()) guard.wait();
          return PrepareAlbumCache(path, remove_the, formats, ahead.get());
        });
  } else if (options.album_cache_ahead) {
    options.album_cache_ahead->Drop();
  }

  auto window =
      std::make_unique<MainWindow>(store, std::move(settings), options.services,
                                   last_browse_folder, temp_folder);
  window->PlaceWindow(placement);
  if (guard.valid()) guard.get();  // before the cache is used
  window->StartLibraryLoad(window->settings().cache == 1,
                           prepared.valid()
                               ? std::optional<PreparedCache>(prepared.get())
                               : std::nullopt);
  // Uninstall in the Options dialog that a library without roots opens
  // ends the program here, before anything listens for its quit request.
  if (window->has_shut_down()) return nullptr;
  window->DetectPlayer();

  std::string album_folder;
  const ArgumentResult argument =
      CommandLineArgument(options.arguments, 1, &album_folder);
  window->browse()->set_current_album_folder(album_folder);
  if (argument == ArgumentResult::kPresent) {
    window->showMinimized();
  } else {
    window->show();
  }
  // What the load and the set-up freed goes back to the system once the
  // window is up: trimming a large heap takes milliseconds.
  QTimer::singleShot(kTrimDelayMs, window.get(), [] { malloc_trim(0); });
  return window;
}

}  // namespace vellumix
