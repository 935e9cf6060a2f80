// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/list_entry.h"

#include <QString>
#include <algorithm>

#include "common/idle_threads.h"
#include "common/parallel_parts.h"
#include "common/path.h"

namespace vellumix {
namespace {

// Both the filed names and the name asked for pass through here, so that "ABBA" and "abba" give
// the same map key. The result owns its text, since the QString it is copied from ends with the
// call.
std::u16string Folded(std::string_view name) {
  const QString folded =
      QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))
          .toCaseFolded();
  return std::u16string(reinterpret_cast<const char16_t*>(folded.utf16()),
                        static_cast<size_t>(folded.size()));
}

// Copied where the store lives, which does not change it meanwhile: a large
// library's names are copied in parts at once.
std::vector<AlbumEntry> StoreRows(const AlbumStore& store) {
  // Sized before the parts start: each part then writes only its own slots, which needs no lock
  // and keeps the store's row order.
  std::vector<AlbumEntry> rows(static_cast<size_t>(store.size()));
  RunInParts(rows.size(), [&](size_t, size_t from, size_t to) {
    for (size_t at = from; at < to; ++at) {
      const int row = static_cast<int>(at);
      rows[at].display_name = store.DisplayName(row);
      rows[at].record = store.Record(row);
    }
  });
  return rows;
}

}  // namespace

bool IsTrackEntry(std::string_view path) {
  // The lengths are tested first because `n` is unsigned: `n - 5` on a four-byte path would wrap
  // round. For "x.flac", `n` is 6 and the full stop at index 1 is the fifth-last byte.
  const size_t n = path.size();
  if (n < 4) return false;
  return path[n - 4] == '.' || (n >= 5 && path[n - 5] == '.');
}

std::string AlbumKey(std::string_view folder, int32_t scheme_album) {
  if (scheme_album != 1) return NameOfPath(folder);
  return NameOfPath(FolderOfPath(folder)) + " - " + NameOfPath(folder);
}

AlbumDirectory::AlbumDirectory(const AlbumStore& store)
    : AlbumDirectory(StoreRows(store)) {}

AlbumDirectory::AlbumDirectory(std::vector<AlbumEntry> rows)
    : rows_(std::move(rows)) {}

// The map's keys are views of the folder paths inside the records, which `rows_` keeps alive; the
// rows must therefore not change once this has run. Threads that arrive together wait in call_once
// until the map is filled, and after that it is only read.
int AlbumDirectory::FindFolder(std::string_view folder) const {
  // Made on the first look-up, mostly on the thread that searches.
  std::call_once(folders_made_, [this] {
    folders_.reserve(rows_.size());
    for (int row = 0; row < size(); ++row) {
      folders_.emplace(rows_[row].record->folder_path, row);  // keeps the first
    }
  });
  const auto found = folders_.find(folder);
  return found == folders_.end() ? -1 : found->second;
}

int AlbumDirectory::FindAlbum(std::string_view name) const {
  std::call_once(names_made_, [this] {
    names_.reserve(rows_.size());
    for (int row = 0; row < size(); ++row) {
      // emplace leaves a key that is there already, so of two names that fold alike the lower row
      // wins.
      names_.emplace(Folded(rows_[row].display_name), row);
    }
  });
  const auto found = names_.find(Folded(name));
  return found == names_.end() ? -1 : found->second;
}

AlbumDirectoryCache::AlbumDirectoryCache(const AlbumStore* store,
                                         QObject* parent)
    : QObject(parent), store_(store) {
  // With a single thread, the making and the freeing of directories run one after another, never
  // side by side.
  worker_.setMaxThreadCount(1);
  worker_.setExpiryTimeout(kIdleThreadMs);
  const auto drop = [this] { Drop(); };
  connect(store, &QAbstractItemModel::rowsInserted, this, drop);
  connect(store, &QAbstractItemModel::rowsRemoved, this, drop);
  connect(store, &QAbstractItemModel::rowsMoved, this, drop);
  connect(store, &QAbstractItemModel::modelReset, this, drop);
  connect(store, &QAbstractItemModel::layoutChanged, this, drop);
  connect(store, &QAbstractItemModel::dataChanged, this, drop);
}

// The worker's jobs use `this`, so they have to end before the members go.
AlbumDirectoryCache::~AlbumDirectoryCache() { worker_.waitForDone(); }

void AlbumDirectoryCache::Drop() {
  ++generation_;  // a directory still being made is of the old contents
  Free(std::exchange(current_, nullptr));
}

void AlbumDirectoryCache::Free(std::shared_ptr<const AlbumDirectory> old) {
  // A large library's directory takes as long to free as to make: not on
  // the window thread, where the store is being filled.
  if (old) worker_.start([old = std::move(old)]() mutable { old.reset(); });
}

// Whoever holds the returned pointer keeps that snapshot whole, even after a change of the store
// makes the cache drop it.
std::shared_ptr<const AlbumDirectory> AlbumDirectoryCache::Current() {
  if (!current_) current_ = std::make_shared<const AlbumDirectory>(*store_);
  return current_;
}

void AlbumDirectoryCache::Prepare() {
  // One on its way for these contents is enough.
  if (current_ || preparing_ == generation_) return;
  // The first call finds 0 against generation 1 and starts a job; a second one finds 1 against 1
  // and returns. A change of the store steps the generation to 2, which lets the next call start
  // anew.
  preparing_ = generation_;
  // The rows are copied here, where the store lives; the look-ups are made
  // on the worker.
  worker_.start([this, generation = generation_,
                 rows = StoreRows(*store_)]() mutable {
    auto directory = std::make_shared<const AlbumDirectory>(std::move(rows));
    // Files the folders and folds the names now.
    directory->FindFolder({});
    directory->FindAlbum({});
    // Handed back through the event loop, so that `current_` and `generation_` are touched only on
    // this object's thread and need no lock.
    QMetaObject::invokeMethod(
        this,
        [this, generation, directory = std::move(directory)]() mutable {
          // A directory that Current() made in the meantime stays, as callers may already share
          // it.
          if (generation == generation_ && !current_) {
            current_ = std::move(directory);
          } else {
            Free(std::move(directory));  // of albums gone since
          }
        },
        Qt::QueuedConnection);
  });
}

// The plain key goes first, then the specials in their order, and the first hit ends the search:
// with a special "Live", the key "Blue" is tried as "Blue", then as "Live : Blue".
int EntryAttacher::FindByKey(const std::string& key) const {
  int row = directory_->FindAlbum(key);
  for (size_t i = 0; row < 0 && i < rules_->specials.size(); ++i) {
    row = directory_->FindAlbum(rules_->specials[i] + " : " + key);
  }
  return row;
}

std::optional<ListEntry> EntryAttacher::ByKey(std::string_view path,
                                              int track_image) const {
  ListEntry entry;
  std::string key;
  if (IsTrackEntry(path)) {
    key = AlbumKey(FolderOfPath(path), rules_->scheme_album);
    entry.item.text = key + " \\ " + NameOfPath(path);
    entry.item.image = track_image;
  } else {
    key = AlbumKey(path, rules_->scheme_album);
    entry.item.text = key;
    entry.item.image = kMusicImage;
  }
  entry.row = FindByKey(key);
  if (entry.row < 0) return std::nullopt;
  entry.item.record = directory_->Row(entry.row).record;
  return entry;
}

std::optional<ListEntry> EntryAttacher::AttachPath(std::string_view path,
                                                   int track_image) {
  // The whole path is tried as a folder before anything else, so an album folder "Live.2001",
  // which passes the full-stop test, is still attached as an album.
  if (directory_->FindFolder(path) >= 0) return Attach(path, {}, track_image);
  const size_t slash = path.rfind('/');
  if (slash != std::string_view::npos &&
      directory_->FindFolder(path.substr(0, slash)) >= 0) {
    return Attach(path.substr(0, slash), path.substr(slash + 1), track_image);
  }
  return ByKey(path, track_image);
}

std::optional<ListEntry> EntryAttacher::Attach(std::string_view folder,
                                               std::string_view name,
                                               int track_image) {
  // A folder that was not found is remembered too, with row -1. `have_last_` keeps a first call
  // with an empty folder from matching the initial empty `last_folder_`.
  if (!have_last_ || folder != last_folder_) {
    last_folder_ = std::string(folder);
    last_row_ = directory_->FindFolder(folder);
    last_key_ = last_row_ >= 0 ? AlbumKey(folder, rules_->scheme_album) : "";
    have_last_ = true;
  }
  if (last_row_ < 0) {
    if (name.empty()) return ByKey(folder, track_image);
    std::string path = last_folder_;
    path += '/';
    path += name;
    return ByKey(path, track_image);
  }
  ListEntry entry;
  entry.row = last_row_;
  entry.item.record = directory_->Row(last_row_).record;
  if (name.empty()) {
    entry.item.text = last_key_;
    entry.item.image = kMusicImage;
  } else {
    // The 3 is the length of the separator: space, backslash, space.
    entry.item.text.reserve(last_key_.size() + 3 + name.size());
    entry.item.text = last_key_;
    entry.item.text += " \\ ";
    entry.item.text += name;
    entry.item.image = track_image;
  }
  return entry;
}

void InsertAtStoreRow(std::vector<ContentsItem>* items, ListEntry entry) {
  // A negative row becomes 0 before the cast, which would otherwise make it huge. In a list of
  // three items, row 1 goes in at index 1 and row 7 at the end, index 3.
  const size_t at =
      std::min(static_cast<size_t>(std::max(entry.row, 0)), items->size());
  items->insert(items->begin() + static_cast<std::ptrdiff_t>(at),
                std::move(entry.item));
}

}  // namespace vellumix
