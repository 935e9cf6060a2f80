// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/album_list_commands.h"

#include <QListView>

#include "app/album_tree_view.h"
#include "app/browse_controller.h"
#include "app/command_table.h"
#include "app/commands.h"
#include "app/contents_view.h"
#include "app/cover_display.h"
#include "app/main_window.h"
#include "app/status_panes.h"
#include "library/album_store.h"
#include "library/favorites.h"
#include "library/library_files.h"
#include "library/library_loader.h"
#include "playback/player.h"

namespace vellumix {

AlbumListCommands::AlbumListCommands(MainWindow* window, Clock* clock)
    : QObject(window),
      window_(window),
      clock_(clock),
      directory_(new AlbumDirectoryCache(window->album_store(), this)),
      search_(new TrackSearch(this)),
      draw_(new TrackDraw(this)) {
  connect(search_, &TrackSearch::finished, this,
          &AlbumListCommands::ShowSearchResult);
  // Another listing in the search's place stops it: its rows are freed
  // where they are made.
  ContentsModel* contents = window->contents_view()->contents();
  connect(contents, &QAbstractItemModel::modelReset, this, [this, contents] {
    if (contents->generation() != search_generation_) search_->Cancel();
  });
  // A start from the cache has its index now; a scan writes a new one later,
  // and reading the old one meanwhile would hold both at once. The albums'
  // directory is made ahead with the index, for the first search or
  // Favorites (after a scan, once the index writer no longer needs the
  // machine).
  connect(window, &MainWindow::libraryReady, this, [this](bool fresh_scan) {
    if (fresh_scan) return;
    directory_->Prepare();
    PrepareIndex();
  });
  // The old index is not kept through the scan that replaces it: a search
  // meanwhile reads the file again.
  connect(window, &MainWindow::libraryCleared, search_,
          &TrackSearch::DropIndex);
  connect(window->loader(), &LibraryLoader::trackIndexWritten, this,
          [this](bool written) {
            directory_->Prepare();
            if (written) PrepareIndex();
          });
  connect(draw_, &TrackDraw::finished, this,
          &AlbumListCommands::PlayRandomTracks);
}

void AlbumListCommands::RegisterCommands(CommandTable* table) {
  table->Register(kIncreaseTime, [this] { IncreaseTime(); });
  table->Register(kAddToFavorites, [this] { AddToFavorites(); });
  table->Register(kRemoveFavorites, [this] { RemoveFromFavorites(); });
  table->Register(kRandomAlbum, [this] { RandomAlbum(); });
  table->Register(kRandomTracks, [this] { RandomTracks(); });
}

// Callers follow this with a Reset to the matching form: kSortedAlbums after true, kUnsortedAlbums
// after false.
void AlbumListCommands::SetListForm(bool sorted) {
  // The album shown before is no longer the list's: its cover goes.
  window_->cover()->CloseCover();
  window_->contents_view()->SetContentsForm(sorted);
}

// Built anew on each call rather than kept, so a command works with the settings as they are when
// it runs.
EntryRules AlbumListCommands::Rules() const {
  return {window_->settings().scheme_album,
          window_->store().ReadList(SettingsList::kSpecial)};
}

void AlbumListCommands::ShowLatest() {
  window_->browse()->SetAlbumList(true, ListSource::kLatest);
  SetListForm(false);
  ContentsModel* contents = window_->contents_view()->contents();
  contents->Reset(ContentsForm::kUnsortedAlbums);
  contents->AddItems(latest_.ShowLatest(*window_->album_store(),
                                        HighPart(clock_->FileTimeNow())));
  window_->status_panes()->SetText(kListCountPart,
                                   tr("Albums : %1   (%2 weeks)")
                                       .arg(contents->size())
                                       .arg(latest_.weeks()));
}

// The number of weeks lives in latest_ between calls, so it has to change before the list is
// filled again and the caption is written.
void AlbumListCommands::IncreaseTime() {
  latest_.IncreaseTime();
  ShowLatest();
}

bool AlbumListCommands::FavoritesChanged(FavoritesResult result) {
  const char* problem = nullptr;
  switch (result) {
    case FavoritesResult::kDone:
      return true;
    case FavoritesResult::kFailed:
      problem = QT_TR_NOOP("Could not write the favorites file");
      break;
    case FavoritesResult::kNotRegular:
      problem = QT_TR_NOOP("The favorites file is not a regular file");
      break;
    case FavoritesResult::kBusy:
      problem = QT_TR_NOOP("The favorites file is locked by another program");
      break;
  }
  window_->status_panes()->SetText(kListCountPart, tr(problem));
  return false;
}

void AlbumListCommands::LoadFavorites() {
  window_->browse()->SetAlbumList(true, ListSource::kFavorites);
  SetListForm(true);
  ContentsModel* contents = window_->contents_view()->contents();
  contents->Reset(ContentsForm::kSortedAlbums);
  const Favorites favorites(FavoritesPath(window_->store().program_name()));
  FavoritesResult result;
  contents->AddItems(
      favorites.LoadFavorites(*directory_->Current(), Rules(), &result));
  // A file that cannot be read lists nothing; one that is no regular file
  // says so.
  if (result == FavoritesResult::kNotRegular) {
    FavoritesChanged(result);
    return;
  }
  window_->status_panes()->SetText(kListCountPart,
                                   tr("Files : %1").arg(contents->size()));
}

void AlbumListCommands::AddToFavorites() {
  const ContentsModel* contents = window_->contents_view()->contents();
  std::vector<std::string> entries;
  for (int row : window_->contents_view()->SelectedRows()) {
    entries.push_back(PlaylistEntry(contents->Item(row), contents->form(),
                                    window_->browse()->album_list_flag(),
                                    window_->settings().scheme_track));
  }
  if (entries.empty()) return;
  FavoritesChanged(Favorites(FavoritesPath(window_->store().program_name()))
                       .AddToFavorites(entries));
}

void AlbumListCommands::RemoveFromFavorites() {
  // Only the Favorites list names lines of the file.
  if (window_->browse()->list_source() != ListSource::kFavorites) return;
  ContentsModel* contents = window_->contents_view()->contents();
  const std::vector<int> rows = window_->contents_view()->SelectedRows();
  if (rows.empty()) return;
  std::vector<ContentsItem> removed;
  for (int row : rows) removed.push_back(contents->Item(row));
  // The list keeps what the file keeps.
  if (!FavoritesChanged(
          Favorites(FavoritesPath(window_->store().program_name()))
              .RemoveFromFavorites(removed, *directory_->Current(), Rules()))) {
    return;
  }
  contents->RemoveItems(rows);
  window_->status_panes()->SetText(kListCountPart,
                                   tr("Files : %1").arg(contents->size()));
}

std::string AlbumListCommands::IndexPath() const {
  // No index is read from a cache folder that is not safely ours.
  return window_->UsesTempFolder()
             ? TrackIndexPath(window_->store().program_name())
             : std::string();
}

void AlbumListCommands::Search(const QString& text) {
  std::vector<std::string> words = SearchWords(text);
  if (words.empty()) return;  // the list keeps what it shows
  window_->browse()->SetAlbumList(true, ListSource::kOther);
  SetListForm(true);
  ContentsModel* contents = window_->contents_view()->contents();
  contents->Reset(ContentsForm::kSortedAlbums);
  // Read after the Reset, so it stands for this still empty listing; ShowSearchResult compares it
  // with the generation current when the search ends.
  search_generation_ = contents->generation();
  search_->Start(
      {std::move(words), IndexPath(), directory_->Current(), Rules()});
}

void AlbumListCommands::ShowSearchResult() {
  ContentsModel* contents = window_->contents_view()->contents();
  // Something else was listed meanwhile: that listing stays.
  if (contents->generation() != search_generation_) return search_->Cancel();
  contents->AddPreparedRows(search_->TakeResult());
  window_->status_panes()->SetText(kListCountPart,
                                   tr("Files : %1").arg(contents->size()));
  Q_EMIT searchListed();
}

void AlbumListCommands::PrepareIndex() { search_->Prepare(IndexPath()); }

void AlbumListCommands::RandomAlbum() {
  // The album's listing below says what the list is; an empty library
  // lists nothing and changes nothing.
  BrowseController* browse = window_->browse();
  const int row =
      random_.RandomAlbum(window_->album_store()->size(), clock_->TickCount());
  if (row < 0) return;  // an empty library
  if (window_->settings().default_view == static_cast<int32_t>(View::kTree)) {
    AlbumTreeView* tree = window_->album_tree();
    const QModelIndex album = tree->tree_model()->AlbumIndex(row);
    if (!album.isValid()) return;
    tree->expand(album.parent());
    if (tree->currentIndex() == album) {
      browse->TreeSelectionChanged(album, false);  // listed anew
    } else {
      tree->SelectItem(album);
    }
    tree->scrollTo(album);
  } else {
    QListView* list = window_->album_list();
    const QModelIndex album = window_->album_store()->index(row);
    if (list->currentIndex() == album &&
        list->selectionModel()->isSelected(album)) {
      browse->StoreRowChanged(row, true);
    } else {
      list->selectionModel()->setCurrentIndex(
          album, QItemSelectionModel::ClearAndSelect);
    }
    list->scrollTo(album);
    list->setFocus();
  }
  if (window_->isMinimized()) {
    CoverDisplay* cover = window_->cover();
    cover->ClosePopup();
    if (cover->loading()) cover->PopUpNextCover();
  }
  window_->contents_view()->SelectAll();
  window_->PlaySelection(window_->settings().enqueue);
}

void AlbumListCommands::RandomTracks() {
  // Not a Favorites list any more, whatever the tree shows.
  window_->browse()->SetAlbumList(true, ListSource::kOther);
  SetListForm(false);
  ContentsModel* contents = window_->contents_view()->contents();
  contents->Reset(ContentsForm::kUnsortedAlbums);
  draw_generation_ = contents->generation();
  draw_->Start(
      {IndexPath(), clock_->TickCount(), directory_->Current(), Rules()});
}

void AlbumListCommands::PlayRandomTracks() {
  ContentsModel* contents = window_->contents_view()->contents();
  std::vector<ContentsItem> items = draw_->TakeResult();
  // Something else was listed meanwhile: that listing stays, unplayed.
  if (contents->generation() != draw_generation_) return;
  contents->AddItems(std::move(items));
  window_->status_panes()->SetText(kListCountPart,
                                   tr("Files : %1").arg(contents->size()));
  window_->contents_view()->SelectAll();
  window_->PlaySelection(window_->settings().enqueue);
  Q_EMIT randomTracksListed();
}

}  // namespace vellumix
