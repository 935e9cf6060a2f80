// SPDX-License-Identifier: GPL-3.0-or-later
// The browse handling: what the ContentsList shows after a choice in the
// AlbumTree, the List view or the ContentsList itself, and the state the
// other features read (album list flag, list source, current album folder,
// the Back item). It knows the models, not the widgets: what a pane must do
// in answer goes out as a signal.
#ifndef VELLUMIX_APP_BROWSE_CONTROLLER_H_
#define VELLUMIX_APP_BROWSE_CONTROLLER_H_

#include <QObject>
#include <QPersistentModelIndex>
#include <QString>
#include <functional>
#include <string>

#include "library/album_store.h"
#include "library/album_tree_model.h"
#include "library/contents.h"
#include "settings/settings.h"

namespace vellumix {

// The MainWindow's title: the current album's folder, or the program's own
// title while no album is current.
QString WindowTitle(const std::string& current_album_folder);

class BrowseController : public QObject {
  Q_OBJECT

 public:
  struct Context {
    const AlbumStore* store = nullptr;
    const AlbumTreeModel* tree = nullptr;
    ContentsModel* contents = nullptr;
    const SettingsStore* settings_store = nullptr;
    const Settings* settings = nullptr;
    // False when `folder` has gone and a refresh follows instead.
    std::function<bool(const std::string& folder)> check_album_folder;
  };

  explicit BrowseController(Context context, QObject* parent = nullptr);

  // The tree's selection moved to `item` (invalid when it was removed);
  // `add` keeps what the list shows and adds an album's tracks to it.
  void TreeSelectionChanged(const QModelIndex& item, bool add);
  // A row of the List view changed; one that became selected and focused
  // lists its tracks.
  void StoreRowChanged(int row, bool selected_and_focused);
  // A click on ContentsList item `row`.
  void ContentsClicked(int row);
  // Thumbnail `row` became the grid's current item, by a click or a key:
  // its album becomes the current album.
  void ThumbnailChosen(int row);
  // The list was emptied with nothing in its place: it is no album list,
  // and its count goes.
  void ListEmptied();
  // The tree node for Back to select: the last one whose thumbnails were
  // shown, or none.
  QModelIndex back_item() const { return back_item_; }
  // The tree is being rebuilt: its old nodes name nothing any more.
  void TreeRebuilt();

  // Lists the tracks of store row `row`, first emptying the list when
  // `clear`.
  void ListAlbumTracks(int row, bool clear);
  // Lists as thumbnails the albums below the tree node whose first child is
  // `first_child`, taking store rows from `row` on.
  void ListAlbumThumbnails(const QModelIndex& first_child, int row);

  // What the ContentsList shows: an album list (items of several albums),
  // and which one. They change only with the list they describe.
  bool album_list_flag() const { return album_list_flag_; }
  ListSource list_source() const { return list_source_; }
  void SetAlbumList(bool album_list, ListSource source) {
    album_list_flag_ = album_list;
    list_source_ = source;
  }

  // The folder of the album shown last. Setting it through SetCurrentAlbum
  // also shows it as the window's title.
  const std::string& current_album_folder() const {
    return current_album_folder_;
  }
  void set_current_album_folder(std::string folder) {
    current_album_folder_ = std::move(folder);
  }
  void SetCurrentAlbum(const std::string& folder);

  int last_clicked_thumbnail() const { return last_clicked_thumbnail_; }

 Q_SIGNALS:
  // The ContentsList is to show tracks (keeping its items) or to be emptied
  // into thumbnails; either closes the cover.
  void tracksFormWanted();
  void thumbnailFormWanted();
  // The current album changed; the title shows `folder`.
  void currentAlbumChanged(const std::string& folder);
  // The current album's cover is to be shown.
  void coverWanted();
  // The text of the list count in the status bar.
  void listCounted(const QString& text);
  // The first track file of a listing, for the icon every track shows.
  void firstTrackFound(const std::string& path);
  // The tree is to select `item`, which lists it in turn.
  void treeItemWanted(const QModelIndex& item);
  // The album of store row `row` is to be revealed in the left pane without
  // being selected.
  void albumRevealed(int row);
  // ContentsList row `row` is to be scrolled into view.
  void contentsRowRevealed(int row);
  // The Favorites or the Latest root was chosen.
  void favoritesChosen();
  void latestChosen();

 private:
  Context context_;
  bool album_list_flag_ = false;
  ListSource list_source_ = ListSource::kOther;
  std::string current_album_folder_;
  // The last node whose thumbnails were shown, and whether a Back return to
  // it is under way; the thumbnail clicked last.
  QPersistentModelIndex back_item_;
  bool back_returning_ = false;
  int last_clicked_thumbnail_ = -1;
};

}  // namespace vellumix

#endif  // VELLUMIX_APP_BROWSE_CONTROLLER_H_
