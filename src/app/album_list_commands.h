// SPDX-License-Identifier: GPL-3.0-or-later
// Finding music without walking the tree: the Latest and Favorites lists,
// the SearchBox and the random picks. Their rules live in library and
// playback; this takes what the window shows, fills the ContentsList and
// hands picks to the player.
#ifndef VELLUMIX_APP_ALBUM_LIST_COMMANDS_H_
#define VELLUMIX_APP_ALBUM_LIST_COMMANDS_H_

#include <QObject>
#include <QString>

#include "common/clock.h"
#include "library/favorites.h"
#include "library/latest.h"
#include "library/list_entry.h"
#include "library/search.h"
#include "playback/random_picks.h"

namespace vellumix {

class CommandTable;
class MainWindow;

class AlbumListCommands : public QObject {
  Q_OBJECT

 public:
  AlbumListCommands(MainWindow* window, Clock* clock);

  // The Latest root was chosen; "Increase time" widens it by a week first.
  void ShowLatest();
  void IncreaseTime();
  // The Favorites root was chosen, and its two commands.
  void LoadFavorites();
  void AddToFavorites();
  void RemoveFromFavorites();
  // Enter in the SearchBox: the list fills when the search has run.
  void Search(const QString& text);
  void RandomAlbum();
  void RandomTracks();
  // Increase time, the favourites' two commands and the random picks.
  void RegisterCommands(CommandTable* table);

  const LatestList& latest() const { return latest_; }
  // The track index the search keeps, shared with the play queue.
  AlbumDirectoryCache* directory() const { return directory_; }
  const std::shared_ptr<TrackIndexCache>& index_cache() const {
    return search_->index_cache();
  }

 Q_SIGNALS:
  // A search's hits are listed.
  void searchListed();
  // Random tracks are listed and handed to the player.
  void randomTracksListed();

 private:
  EntryRules Rules() const;
  // False, with a status text, when a change of the favourites failed.
  bool FavoritesChanged(FavoritesResult result);
  // The track index, or nothing when the temp folder may not be used.
  std::string IndexPath() const;
  // The ContentsList in a report form for an album list.
  void SetListForm(bool sorted);
  void ShowSearchResult();
  // Reads the track index ahead, so that the first search does not.
  void PrepareIndex();
  void PlayRandomTracks();

  MainWindow* window_;
  Clock* clock_;
  LatestList latest_;
  AlbumDirectoryCache* directory_;
  TrackSearch* search_;
  int search_generation_ = -1;  // of the listing the search fills
  RandomPicks random_;
  TrackDraw* draw_;
  int draw_generation_ = -1;  // of the listing the draw fills
};

}  // namespace vellumix

#endif  // VELLUMIX_APP_ALBUM_LIST_COMMANDS_H_
