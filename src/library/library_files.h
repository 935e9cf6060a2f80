// SPDX-License-Identifier: GPL-3.0-or-later
// The two files that keep what a scan found: the album cache (the whole
// store, read at a cached start) and the track index (every album folder and
// its track names, read by the search and random tracks).
#ifndef VELLUMIX_LIBRARY_LIBRARY_FILES_H_
#define VELLUMIX_LIBRARY_LIBRARY_FILES_H_

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "common/atomic_file.h"
#include "library/album_store.h"
#include "library/album_tree.h"
#include "library/album_tree_model.h"
#include "library/scan.h"
#include "library/temp_folder.h"

namespace vellumix {

// Four CR LF lines per album, in row order: display name, folder, format
// number, folder time. Albums whose name or folder holds CR or LF cannot be
// written in that format and are left out. True when the file was replaced.
bool WriteAlbumCache(const AlbumStore& store, const std::string& path);

// How the read of an album cache went. A damaged cache is one that
// WriteAlbumCache cannot have written; it counts as no cache at all.
enum class AlbumCacheState { kAbsent, kRead, kDamaged };

// The albums of an album cache's contents, none when any record is not
// what the writer writes: four lines each ending in CR LF (and nothing
// after the last), no NUL, an absolute folder, decimal numbers of 32 bits,
// and a format number below `format_count`, the entries of Formats.
std::optional<std::vector<AlbumEntry>> ParseAlbumCache(
    std::string_view contents, size_t format_count);

// Puts albums read from a cache into the store's order when a row is out of
// order against the one before (a file from another locale, or edited by
// hand), so that no artist shows twice in the tree. A file in order, as
// this program writes it, costs one comparison per row.
void SortAlbumCache(std::vector<AlbumEntry>* albums);

// Adds the albums of the cache file at `path` to `store`, in the store's
// order; nothing when it is missing, unreadable or damaged.
AlbumCacheState ReadAlbumCache(const std::string& path, size_t format_count,
                               AlbumStore* store);

// The cache's albums and their tree, made off the window thread while the
// window is being built.
struct PreparedCache {
  AlbumStore::PreparedRows rows;
  AlbumTreeModel::TreeNodes tree;
  bool remove_the = false;
  AlbumCacheState state = AlbumCacheState::kAbsent;
};

// The album cache read on a thread of its own from the first moment of the
// start, before the settings and the temp folder say whether it may be
// used, and parsed and planned once it is taken; the tree with "The "
// removed or not, as `remove_the` guesses.
class AlbumCacheReadAhead {
 public:
  AlbumCacheReadAhead(std::string path, bool remove_the);
  ~AlbumCacheReadAhead();  // waits for the read
  AlbumCacheReadAhead(const AlbumCacheReadAhead&) = delete;
  AlbumCacheReadAhead& operator=(const AlbumCacheReadAhead&) = delete;

  // What was read, once, when `path` is the file read; none otherwise.
  // Parses it (see ParseAlbumCache) and waits for that: call once the start
  // guard is written.
  std::optional<PreparedCache> Take(const std::string& path,
                                    size_t format_count);
  // The cache is not wanted: what was read goes, freed off the calling
  // thread, and nothing of it is kept for the rest of the run.
  void Drop();

 private:
  const std::string path_;
  std::mutex mutex_;
  std::condition_variable done_;
  std::condition_variable taken_;
  bool read_ = false;
  bool taken_now_ = false;
  bool wanted_ = true;
  size_t format_count_ = 0;
  std::optional<PreparedCache> prepared_;
  std::jthread thread_;  // last, so that it ends before the rest goes
};

// Reads `path` (or takes what `ahead` read of it) and plans the tree.
PreparedCache PrepareAlbumCache(const std::string& path, bool remove_the,
                                size_t format_count,
                                AlbumCacheReadAhead* ahead = nullptr);

// The track lines of the albums that a scan found, kept in the batches that
// brought them, so that they are not copied.
class ScannedTracks {
 public:
  // Keeps the track lines of `batch`, whose albums became `albums`.
  void Keep(std::unique_ptr<ScanBatch> batch,
            const std::vector<AlbumEntry>& albums);
  // Makes the look-up ready; before, each look-up reads every album.
  void Prepare();
  // The track lines of `record`; none when no batch brought it.
  std::string_view Lines(const AlbumRecord* record) const;

 private:
  std::vector<std::unique_ptr<ScanBatch>> batches_;
  std::vector<std::pair<const AlbumRecord*, std::string_view>> lines_;
  // An open-addressing table of lines_ by record, at most half full;
  // kFree marks a free slot. Made by Prepare.
  static constexpr uint32_t kFree = UINT32_MAX;
  std::vector<uint32_t> slots_;
  bool prepared_ = true;
};

// What the track index writer needs of one album, taken on the window
// thread so that the writer never touches the store or lists a folder.
struct IndexedAlbum {
  AlbumRef record;
  std::string_view track_lines;  // see ScanBatch::TrackLines
  // What the album takes in the file, 0 when it is left out; the writer
  // counts it when this is not given.
  std::optional<size_t> bytes = std::nullopt;
};

// The store's albums in row order with their lines, which stay valid while
// `tracks` lives.
std::vector<IndexedAlbum> TrackIndexSnapshot(const AlbumStore& store,
                                             ScannedTracks* tracks);
// The same for the records of the store's rows, taken before; the look-ups
// can then run off the window thread.
std::vector<IndexedAlbum> TrackIndexSnapshot(std::vector<AlbumRef> records,
                                             ScannedTracks* tracks);
std::vector<AlbumRef> StoreRecords(const AlbumStore& store);

// Writes each album line followed by its track lines, each line ending in
// CR LF; an album whose folder holds CR or LF is left out. The file is
// replaced atomically at the end; a stop leaves the old file. True when
// replaced; the old file is then held in `replaced`, when given.
bool WriteTrackIndex(const std::vector<IndexedAlbum>& albums,
                     const std::string& path, std::stop_token stop,
                     ReplacedFile* replaced = nullptr);

}  // namespace vellumix

#endif  // VELLUMIX_LIBRARY_LIBRARY_FILES_H_
