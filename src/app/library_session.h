// SPDX-License-Identifier: GPL-3.0-or-later
// The library-load sequence: the start from the album cache or by a scan,
// the scan's end with its two prompts, the album count and the library
// ready. It knows the loader and the store, not the panes: what the window
// and the tree must do in answer goes out as a signal.
#ifndef VELLUMIX_APP_LIBRARY_SESSION_H_
#define VELLUMIX_APP_LIBRARY_SESSION_H_

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <thread>

#include "library/album_store.h"
#include "library/album_tree_model.h"
#include "library/library_files.h"
#include "library/library_loader.h"
#include "library/temp_folder.h"
#include "settings/settings.h"

namespace vellumix {

class BrowseController;
class CommandTable;

class LibrarySession : public QObject {
  Q_OBJECT

 public:
  struct Context {
    LibraryLoader* loader = nullptr;
    AlbumStore* store = nullptr;
    // Told that what it shows is gone at a Refresh.
    BrowseController* browse = nullptr;
    const SettingsStore* settings_store = nullptr;
    const Settings* settings = nullptr;
    // What the start-up found of the temp folder; the cache and the track
    // index are kept there only when usable.
    TempFolderState temp_folder = TempFolderState::kUsable;
    // Whether the store is on the screen while it fills.
    std::function<bool()> store_drawn;
  };

  explicit LibrarySession(Context context, QObject* parent = nullptr);
  // Waits for the library-ready mark.
  ~LibrarySession() override;

  // Fills the library, from the album cache when `use_cache` and it holds
  // albums (then libraryLoaded comes before this returns), else by a scan.
  // `prepared` is the cache already read, when the caller read it ahead.
  void Start(bool use_cache, std::optional<PreparedCache> prepared = {});

  // Refresh: the library is emptied and scanned anew; nothing is shown
  // until the new one is.
  void Refresh();
  void RegisterCommands(CommandTable* table);

  // The tree of the library just loaded: the one planned with it, or made
  // from the store now.
  AlbumTreeModel::TreeNodes TakeTree();

  // The window is going: the library-ready mark is on disk when this
  // returns, the album cache is written where the temp folder is usable,
  // and a scan that ends later changes nothing.
  void ShutDown();

  // The track index file; empty when the temp folder is not used.
  std::string IndexPath() const;

  bool UsesTempFolder() const {
    return context_.temp_folder == TempFolderState::kUsable;
  }

 Q_SIGNALS:
  // The album count for the status bar, and its tool tip (empty: the text).
  void albumsCounted(const QString& text, const QString& tool_tip);
  // The user must name the root folders, or check the formats: `message`
  // says why, then the Options dialog opens at that page.
  void pathsWanted(const QString& message);
  void formatsWanted(const QString& message);
  // A Refresh emptied the library: the ContentsList is to show empty
  // thumbnails, and no cover.
  void libraryCleared();
  // The store holds the new library: the tree is to be built (TakeTree)
  // and the default view shown.
  void libraryLoaded(bool fresh_scan);
  // Why the temp folder is not used, once the library is shown.
  void tempFolderUnusable(const QString& why);
  // The library is complete and the tree built.
  void libraryReady(bool fresh_scan);

 private:
  void OnScanFinished(bool found_albums);
  void CountAlbums();
  // Says so, in the album count's place, when the load found the album
  // cache damaged and scans instead.
  void SayWhenTheCacheIsDamaged();
  void Ready(bool fresh_scan);

  Context context_;
  bool shut_down_ = false;
  std::jthread ready_mark_;  // "Startup" set once the library is ready
};

}  // namespace vellumix

#endif  // VELLUMIX_APP_LIBRARY_SESSION_H_
