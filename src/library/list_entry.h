// SPDX-License-Identifier: GPL-3.0-or-later
// How a path of an album folder or of a track becomes an item of an album
// list: the favourites, the search hits and the random tracks are attached
// to their albums here.
#ifndef VELLUMIX_LIBRARY_LIST_ENTRY_H_
#define VELLUMIX_LIBRARY_LIST_ENTRY_H_

#include <QObject>
#include <QThreadPool>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "library/album_store.h"
#include "library/contents.h"

namespace vellumix {

// The full-stop test: a path names a track when its fourth-last or
// fifth-last byte is a full stop, as the extension of x.mp3 or x.flac puts
// it there.
bool IsTrackEntry(std::string_view path);

// The name an album folder is looked up by: its own name under SchemeAlbum
// 0, "parent - name" under 1.
std::string AlbumKey(std::string_view folder, int32_t scheme_album);

// The settings the look-up follows.
struct EntryRules {
  int32_t scheme_album = 0;
  std::vector<std::string> specials;  // the Special list, in order
};

// The albums as the store held them at one moment, to attach entries to:
// safe to read from any thread while the store itself changes.
class AlbumDirectory {
 public:
  explicit AlbumDirectory(const AlbumStore& store);
  explicit AlbumDirectory(std::vector<AlbumEntry> rows);
  // Its look-ups point into its own rows.
  AlbumDirectory(const AlbumDirectory&) = delete;
  AlbumDirectory& operator=(const AlbumDirectory&) = delete;

  int size() const { return static_cast<int>(rows_.size()); }
  const AlbumEntry& Row(int row) const { return rows_[row]; }

  // The first row whose record's folder is `folder`; -1 when none.
  int FindFolder(std::string_view folder) const;
  // The first row whose display name equals `name` apart from case, as the
  // store's FindAlbum; -1 when none.
  int FindAlbum(std::string_view name) const;

 private:
  std::vector<AlbumEntry> rows_;
  // Made on the first look-up of each kind: folding every name costs, and
  // so does filing every folder.
  mutable std::once_flag folders_made_;
  mutable std::unordered_map<std::string_view, int> folders_;
  mutable std::once_flag names_made_;
  mutable std::unordered_map<std::u16string, int> names_;
};

// A snapshot of the store, made again only after the store changed.
class AlbumDirectoryCache : public QObject {
  Q_OBJECT

 public:
  explicit AlbumDirectoryCache(const AlbumStore* store,
                               QObject* parent = nullptr);
  ~AlbumDirectoryCache() override;
  // Made on the spot when none was prepared, or the store changed since.
  std::shared_ptr<const AlbumDirectory> Current();
  // Makes the directory of the store as it is now, its look-ups by name
  // included, on a thread of its own: at 100,000 albums that is tens of
  // milliseconds the first search or Favorites would otherwise block on.
  void Prepare();
  // Whether a directory is made and current.
  bool ready() const { return current_ != nullptr; }

 private:
  void Drop();
  void Free(std::shared_ptr<const AlbumDirectory> old);

  const AlbumStore* store_;
  std::shared_ptr<const AlbumDirectory> current_;
  uint64_t generation_ = 1;  // of the store's contents; a change steps it
  uint64_t preparing_ = 0;   // the contents a directory is being made of
  QThreadPool worker_;
};

// An item of an album list and the store row of its album.
struct ListEntry {
  ContentsItem item;
  int row = -1;
};

// Attaches entries to albums. An album folder that is in the directory is
// found by its path; an entry whose folder is not (it moved, or the
// directory is older) is looked up by its AlbumKey, then by each Special
// entry with " : " and the key.
class EntryAttacher {
 public:
  EntryAttacher(const AlbumDirectory* directory, const EntryRules* rules)
      : directory_(directory), rules_(rules) {}

  // The item for an album folder or track path; none when its album is not
  // found. Tracks show `track_image`, albums the music image.
  std::optional<ListEntry> AttachPath(std::string_view path, int track_image);

  // The same for a track `name` in album `folder` (an album when `name` is
  // empty), as the track index gives them; the folder's look-up is kept for
  // the next call.
  std::optional<ListEntry> Attach(std::string_view folder,
                                  std::string_view name, int track_image);

 private:
  std::optional<ListEntry> ByKey(std::string_view path, int track_image) const;
  int FindByKey(const std::string& key) const;

  const AlbumDirectory* directory_;
  const EntryRules* rules_;
  std::string last_folder_;
  int last_row_ = -1;
  std::string last_key_;
  bool have_last_ = false;
};

// Inserts `entry` into an unsorted album list as the random tracks do: at
// the position of its album's store row, or at the end when that lies
// beyond the last item.
void InsertAtStoreRow(std::vector<ContentsItem>* items, ListEntry entry);

}  // namespace vellumix

#endif  // VELLUMIX_LIBRARY_LIST_ENTRY_H_
