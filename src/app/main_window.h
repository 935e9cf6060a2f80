// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one top-level window. It makes the panes, lays them out,
// owns the feature classes and connects them; what a command does lives
// with its feature, which registers it in the command table.
#ifndef VELLUMIX_APP_MAIN_WINDOW_H_
#define VELLUMIX_APP_MAIN_WINDOW_H_

#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QRect>
#include <QSystemTrayIcon>
#include <cstdint>
#include <optional>
#include <string>

#include "app/command_table.h"
#include "app/icons.h"
#include "app/menus.h"
#include "common/clock.h"
#include "library/contents.h"
#include "library/library_files.h"
#include "library/temp_folder.h"
#include "settings/settings.h"

class QListView;
class QSplitter;

namespace vellumix {

class AlbumListCommands;
class AlbumStore;
class AlbumTreeView;
class BrowseController;
class ContentsView;
class CoverCommands;
class CoverDisplay;
class ExportCommands;
class KeyRouter;
class LibraryLoader;
class LibrarySession;
class OptionsCommands;
class PaneMenus;
class PlaybackCommands;
class Prompter;
class Shell;
class StatusPanes;
class TrayIcon;
class ViewSwitcher;
class WindowPlacement;

// The seams the window reaches the desktop and the user through.
struct Services {
  Shell* shell = nullptr;
  Prompter* prompter = nullptr;
  Clock* clock = nullptr;  // the system's when null
};

// The status bar's parts.
enum StatusPart : int {
  kAlbumCountPart = 0,
  kListCountPart = 1,
  kSearchPart = 2,
  kCoverPart = 3,
};

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // `temp_folder` is what the start-up found of the temp folder; the cache,
  // the track index and the play queue are kept there only when usable.
  MainWindow(SettingsStore store, Settings settings, Services services,
             std::string last_browse_folder, TempFolderState temp_folder);
  ~MainWindow() override;

  // Carries out command `id`; `param` is what the sender passed with it
  // (the page for Options).
  void RunCommand(int id, intptr_t param = 0);

  // Places the window so that its outer rectangle, frame included, is
  // `outer`.
  void PlaceWindow(const QRect& outer);

  // Fills the library, from the album cache when `use_cache` and it holds
  // albums (then the tree is built before this returns), else by a scan.
  // `prepared` is the cache already read, when the caller read it ahead.
  void StartLibraryLoad(bool use_cache,
                        std::optional<PreparedCache> prepared = {});

  // After a cover was saved into the current album's folder: that album's
  // thumbnails are loaded anew, or outside the thumbnails the cover is shown
  // again.
  void CoverSaved();

  // What a click on the tray icon does.
  void TrayActivated(QSystemTrayIcon::ActivationReason reason);
  QSystemTrayIcon* tray_icon() const;
  QMenu* tray_menu() const;

  // The context menu of `pane` as it would show now; the caller owns it.
  QMenu* ComposeContextMenu(MenuPane pane);

  // Looks up the default player off the window thread; the Play menu is
  // named after it when the answer arrives.
  void DetectPlayer();

  // Writes the selected ContentsList items as a playlist (`target`, or the
  // play queue when empty) and hands it to the player: 0 plays, 1 enqueues.
  // Nothing is handed over when the file could not be written. The writing
  // may end after this returns: PlaybackCommands::handOverDone follows.
  void PlaySelection(int action, const std::string& target = {});
  void OpenAlbumFolder();

  // False when `folder` has gone and the user chose to refresh, which then
  // follows once the current operation has returned.
  bool CheckAlbumFolder(const std::string& folder);

  const Settings& settings() const { return settings_; }
  // Whether the cache, the track index and the play queue may be kept in
  // the temp folder.
  bool UsesTempFolder() const {
    return temp_folder_ == TempFolderState::kUsable;
  }
  const SettingsStore& store() const { return store_; }
  const MainMenu& main_menu() const { return menu_; }
  // What each command id does.
  CommandTable* commands() { return &commands_; }

  AlbumStore* album_store() const { return album_store_; }
  AlbumTreeView* album_tree() const { return album_tree_; }
  QListView* album_list() const { return album_list_; }
  ContentsView* contents_view() const { return contents_view_; }

  // What the ContentsList shows and how the user got there.
  BrowseController* browse() const { return browse_; }
  StatusPanes* status_panes() const { return status_; }
  // The Tree, List or Jukebox view.
  ViewSwitcher* views() const { return views_; }
  CoverDisplay* cover() const { return cover_; }
  QSplitter* splitter() const { return splitter_; }
  LibraryLoader* loader() const { return loader_; }
  ExportCommands* exports() const { return exports_; }
  // Latest, Favorites, the search and the random picks.
  AlbumListCommands* album_lists() const { return album_lists_; }
  // Play, Enqueue, Open folder and the player's detection.
  PlaybackCommands* playback() const { return playback_; }
  // True once the window has written its state and asked to quit.
  bool has_shut_down() const { return shut_down_; }

 Q_SIGNALS:
  // The window has shut down; the program ends with code 0.
  void quitRequested();
  // The library is complete and the tree built.
  void libraryReady(bool fresh_scan);
  // A Refresh has emptied the store; the old tree shows until the new one.
  void libraryCleared();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void CreatePanes();
  void CreatePlayback();
  bool eventFilter(QObject* watched, QEvent* event) override;
  void WireBrowse();
  void LayOut();
  void CreateViewSwitcher();
  void CreateSession();
  void RegisterCommands();
  // Builds the tree of the library just loaded and shows the default view.
  void ShowLibrary();
  void ShutDown();

  SettingsStore store_;
  Settings settings_;
  Services services_;
  SystemClock system_clock_;
  std::string last_browse_folder_;
  TempFolderState temp_folder_;
  CommandTable commands_;
  MainMenu menu_;
  SmallIcons icons_;
  AlbumStore* album_store_;
  LibraryLoader* loader_;
  LibrarySession* session_ = nullptr;
  WindowPlacement* placement_;
  QSplitter* splitter_ = nullptr;
  AlbumTreeView* album_tree_ = nullptr;
  QListView* album_list_ = nullptr;
  ContentsView* contents_view_ = nullptr;
  BrowseController* browse_ = nullptr;
  ViewSwitcher* views_ = nullptr;
  KeyRouter* keys_ = nullptr;
  PaneMenus* menus_ = nullptr;
  StatusPanes* status_ = nullptr;
  CoverDisplay* cover_ = nullptr;
  CoverCommands* covers_ = nullptr;
  OptionsCommands* options_ = nullptr;
  ExportCommands* exports_ = nullptr;
  AlbumListCommands* album_lists_ = nullptr;
  PlaybackCommands* playback_ = nullptr;
  TrayIcon* tray_ = nullptr;
  bool shut_down_ = false;
};

}  // namespace vellumix

#endif  // VELLUMIX_APP_MAIN_WINDOW_H_
