// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/browse_controller.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "common/program_info.h"

namespace vellumix {

// Turns a choice of tree node, store row or list item into new list contents and the state that
// describes them. A valid tree choice leads to the Favorites or Latest signal, a thumbnail grid or
// a track listing, while a store row goes straight to the tracks. Both listings set the album list
// flag and ask for their form before they fill the model and send the count. Clicks read that flag
// and the model's form later, so both must match the rows shown.
QString WindowTitle(const std::string& current_album_folder) {
  if (current_album_folder.empty()) return QString::fromUtf8(kProgramTitle);
  return QString::fromUtf8(current_album_folder.data(),
                           static_cast<qsizetype>(current_album_folder.size()));
}

BrowseController::BrowseController(Context context, QObject* parent)
    : QObject(parent), context_(std::move(context)) {}

void BrowseController::TreeSelectionChanged(const QModelIndex& item, bool add) {
  // A removed selection lists nothing: the list, and what it is, stay.
  if (!item.isValid()) return;
  const AlbumTreeModel* model = context_.tree;
  if (item == model->FavoritesRoot()) {
    SetAlbumList(true, ListSource::kFavorites);
    Q_EMIT favoritesChosen();
    return;
  }
  if (item == model->LatestRoot()) {
    SetAlbumList(true, ListSource::kLatest);
    Q_EMIT latestChosen();
    return;
  }
  const int row = AlbumTreeModel::StoreRowOf(item);
  if (context_.settings->thumb_show == 1 && model->rowCount(item) > 0) {
    // Compared before back_item_ is overwritten below. It stays true just for this call, so the
    // grid scrolls to the thumbnail clicked last only when the same node is shown twice running.
    back_returning_ = item == back_item_;
    ListAlbumThumbnails(model->index(0, 0, item), row);
    back_returning_ = false;
    back_item_ = item;
    return;
  }
  ListAlbumTracks(row, !add);
}

void BrowseController::StoreRowChanged(int row, bool selected_and_focused) {
  // A row that only loses its selection or its focus lists nothing.
  if (selected_and_focused) ListAlbumTracks(row, true);
}

void BrowseController::ThumbnailChosen(int row) {
  ContentsModel* contents = context_.contents;
  if (contents->form() != ContentsForm::kThumbnails || row < 0 ||
      row >= contents->size()) {
    return;
  }
  const std::string& folder = contents->Item(row).record->folder_path;
  // Moving within the current album sends no second currentAlbumChanged.
  if (folder != current_album_folder_) SetCurrentAlbum(folder);
}

void BrowseController::ListEmptied() {
  SetAlbumList(false, ListSource::kOther);
  Q_EMIT listCounted(QString());
}

void BrowseController::ContentsClicked(int row) {
  ContentsModel* contents = context_.contents;
  if (row < 0 || row >= contents->size()) return;
  const AlbumRef record = contents->Item(row).record;
  if (album_list_flag_) {
    // In an album list, a further click on the same album sends no signals, so the cover and the
    // left pane are left alone.
    if (record->folder_path == current_album_folder_) return;
    SetCurrentAlbum(record->folder_path);
    Q_EMIT coverWanted();
    Q_EMIT albumRevealed(context_.store->RowOf(record.get()));
    return;
  }
  if (contents->form() == ContentsForm::kThumbnails &&
      context_.settings->thumb_click == 1) {
    // Stored before the signal, because selecting the album in the tree replaces this grid; a
    // return to the node scrolls back to this row.
    last_clicked_thumbnail_ = row;
    Q_EMIT treeItemWanted(
        context_.tree->AlbumIndex(context_.store->RowOf(record.get())));
  }
}

// With no back item, the next thumbnail listing cannot count as a return, since a valid node never
// equals an invalid index.
void BrowseController::TreeRebuilt() { back_item_ = QPersistentModelIndex(); }

void BrowseController::SetCurrentAlbum(const std::string& folder) {
  current_album_folder_ = folder;
  Q_EMIT currentAlbumChanged(current_album_folder_);
}

void BrowseController::ListAlbumTracks(int row, bool clear) {
  const AlbumStore* store = context_.store;
  if (row < 0 || row >= store->size()) return;
  ContentsModel* contents = context_.contents;
  // Tracks are added only to tracks: items of an album list or thumbnails
  // would be read as tracks of their album once the list is no album list.
  if (clear || album_list_flag_ || contents->form() != ContentsForm::kTracks) {
    contents->Reset(ContentsForm::kTracks);
  }
  SetAlbumList(false, ListSource::kOther);
  Q_EMIT tracksFormWanted();
  const std::string& name = store->DisplayName(row);
  const AlbumRef& record = store->Record(row);
  SetCurrentAlbum(record->folder_path);
  // By now the form and the current folder have changed; on false no rows are added and neither
  // count nor cover is signalled.
  if (!context_.check_album_folder(record->folder_path)) return;
  const std::vector<std::string> formats =
      context_.settings_store->ReadList(SettingsList::kFormats);
  // An index past the configured formats, such as 3 with three formats, gives an empty mask
  // instead of reading out of range.
  const std::string mask = record->format_index < formats.size()
                               ? formats[record->format_index]
                               : std::string();
  AlbumTracks tracks =
      ListTrackItems(record, name, mask, context_.settings->scheme_track);
  if (!tracks.first_track.empty()) Q_EMIT firstTrackFound(tracks.first_track);
  contents->AddItems(std::move(tracks.items));
  // Counts the whole list, so adding 12 tracks to 10 shows 22.
  Q_EMIT listCounted(tr("Files : %1").arg(contents->size()));
  Q_EMIT coverWanted();
}

void BrowseController::ListAlbumThumbnails(const QModelIndex& first_child,
                                           int row) {
  Q_EMIT thumbnailFormWanted();
  SetAlbumList(false, ListSource::kOther);
  const AlbumTreeModel* model = context_.tree;
  const AlbumStore* store = context_.store;
  const QModelIndex node = first_child.parent();
  int albums = 0;
  // Grandchildren mean the node holds artists: three with 2, 3 and 1 albums give 6.
  if (model->rowCount(first_child) > 0) {  // Music: artists, then albums
    for (int artist = 0; artist < model->rowCount(node); ++artist) {
      albums += model->rowCount(model->index(artist, 0, node));
    }
  } else {
    albums = model->rowCount(node);
  }
  // The end is exclusive and capped at the store: row 10 with 5 albums in a store of 12 ends at
  // 12.
  const int end = std::min(row + albums, store->size());
  if (row >= 0 && row < end) SetCurrentAlbum(store->Record(row)->folder_path);
  ContentsModel* contents = context_.contents;
  contents->AddStoreAlbums(*store, row, end, kFolderImage);
  // Checked after filling, as the remembered row may lie beyond a shorter grid.
  if (back_returning_ && last_clicked_thumbnail_ >= 0 &&
      last_clicked_thumbnail_ < contents->size()) {
    Q_EMIT contentsRowRevealed(last_clicked_thumbnail_);
  }
  Q_EMIT listCounted(tr("Albums : %1").arg(contents->size()));
}

}  // namespace vellumix
