// The program's one top-level window. It wires the panes and the commands;
// what a command does lives with its subsystem.
#ifndef VELLUMIX_APP_MAIN_WINDOW_H_
#define VELLUMIX_APP_MAIN_WINDOW_H_

#include <QMainWindow>
#include <QRect>
#include <cstdint>
#include <optional>
#include <string>

#include "app/icons.h"
#include "app/menus.h"
#include "app/settings.h"
#include "library/library_files.h"

class QListView;
class QListWidget;
class QSplitter;

namespace vellumix {

class AlbumStore;
class AlbumTreeView;
class LibraryLoader;
class Prompter;
class Shell;
class StatusPanes;

// The seams the window reaches the desktop and the user through.
struct Services {
  Shell* shell = nullptr;
  Prompter* prompter = nullptr;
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
  MainWindow(SettingsStore store, Settings settings, Services services,
             std::string last_browse_folder);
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

  // False when `folder` has gone and the user chose to refresh, which then
  // follows once the current operation has returned.
  bool CheckAlbumFolder(const std::string& folder);

  const Settings& settings() const { return settings_; }
  const SettingsStore& store() const { return store_; }
  const MainMenu& main_menu() const { return menu_; }

  const std::string& current_album_folder() const {
    return current_album_folder_;
  }
  void set_current_album_folder(std::string folder) {
    current_album_folder_ = std::move(folder);
  }

  AlbumStore* album_store() const { return album_store_; }
  AlbumTreeView* album_tree() const { return album_tree_; }
  QListView* album_list() const { return album_list_; }
  QListWidget* contents_list() const { return contents_list_; }
  StatusPanes* status_panes() const { return status_; }
  QSplitter* splitter() const { return splitter_; }
  LibraryLoader* loader() const { return loader_; }

 Q_SIGNALS:
  // The window has shut down; the program ends with code 0.
  void quitRequested();
  // The library is complete and the tree built.
  void libraryReady(bool fresh_scan);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CreatePanes();
  void LayOut();
  void OnLibraryReady(bool fresh_scan);
  void OnScanFinished(bool found_albums);
  void ShowAlbumCount();
  void SwitchToTreeOrList(int view);
  void SwitchToJukebox();
  void CheckView(int view);
  void ExpandArtists(bool expand);
  void ShowOptions(int page);
  void ShowAbout();
  void Uninstall();
  void ShutDown();

  SettingsStore store_;
  Settings settings_;
  Services services_;
  std::string last_browse_folder_;
  std::string current_album_folder_;
  MainMenu menu_;
  SmallIcons icons_;
  AlbumStore* album_store_;
  LibraryLoader* loader_;
  QSplitter* splitter_ = nullptr;
  AlbumTreeView* album_tree_ = nullptr;
  QListView* album_list_ = nullptr;
  QListWidget* contents_list_ = nullptr;
  StatusPanes* status_ = nullptr;
  QRect wanted_outer_;
  bool shut_down_ = false;
};

}  // namespace vellumix

#endif  // VELLUMIX_APP_MAIN_WINDOW_H_
