// SPDX-License-Identifier: GPL-3.0-or-later
// The search over the track index: every album whose folder path holds the
// first word, with all its tracks, and every track whose file name holds it;
// the further words then narrow that list by the items' texts. The index is
// read off the window thread and kept, lowered, until it is replaced.
#ifndef VELLUMIX_LIBRARY_SEARCH_H_
#define VELLUMIX_LIBRARY_SEARCH_H_

#include <QLocale>
#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "library/contents.h"
#include "library/list_entry.h"

namespace vellumix {

// Lowering by the user's locale, for every letter; ASCII texts take a fast
// path where the locale lowers them as ASCII does.
class SearchLowering {
 public:
  SearchLowering();
  std::string Lower(std::string_view text) const;
  QString Lower(const QString& text) const;
  bool ascii_as_ascii() const { return ascii_as_ascii_; }

 private:
  QLocale locale_;
  bool ascii_as_ascii_;
};

// The words of a SearchBox text: lowered, cut to 127 bytes, trimmed, split
// at blanks; empty words are passed over.
std::vector<std::string> SearchWords(const QString& text);

// The track index file, parsed: its lines, each an album line (an album
// folder) or a track line (the marker '\' and a file name), and a lowered
// copy to search.
class TrackIndex {
 public:
  // On a stop request the index ends early, with the lines read so far.
  explicit TrackIndex(std::string bytes,
                      const SearchLowering& lowering = SearchLowering(),
                      std::stop_token stop = {});

  size_t line_count() const { return starts_.size(); }
  // Line `i` without its line end.
  std::string_view Line(size_t i) const;
  // The first line is always an album line.
  bool IsAlbumLine(size_t i) const { return album_of_[i] == i; }
  // The album line that line `i` belongs to.
  size_t AlbumOf(size_t i) const { return album_of_[i]; }

  // The lines whose lowered text contains `word` and is longer than it, in
  // file order.
  std::vector<uint32_t> LinesContaining(std::string_view word) const;

  // The file names of the album whose album line is `folder`, in file
  // order; none when no album line is `folder`. Any thread.
  std::optional<std::vector<std::string_view>> AlbumTrackNames(
      std::string_view folder) const;

 private:
  std::string bytes_;
  std::vector<uint32_t> starts_;  // of each line in bytes_
  std::vector<uint32_t> ends_;    // its CR, or the end of the file
  std::vector<uint32_t> album_of_;
  std::string lowered_;  // each lowered line followed by a LF
  std::vector<uint32_t> lowered_starts_;
  // The album lines in byte order of their text, made at the first look-up.
  mutable std::once_flag albums_sorted_;
  mutable std::vector<uint32_t> sorted_albums_;
};

// The track index last read from its file, kept while the file is the same,
// for the search and the play queue alike. Any thread.
class TrackIndexCache {
 public:
  // The index in the file at `path`; null when there is none or it is
  // empty. A stopped read keeps nothing.
  std::shared_ptr<const TrackIndex> Get(const std::string& path,
                                        std::stop_token stop = {});
  // The index of the file at `path` only when it is in memory already.
  std::shared_ptr<const TrackIndex> Peek(const std::string& path);
  // Keeps no index; readers that hold one keep theirs. A read that is
  // stopped before it ends keeps nothing either.
  void Drop();

  struct FileId {
    uint64_t device = 0, inode = 0, size = 0;
    int64_t modified_ns = 0;
    bool operator==(const FileId&) const = default;
  };

 private:
  std::mutex mutex_;
  std::shared_ptr<const TrackIndex> index_;
  FileId id_;
};

// The search's result for the first word, narrowed by the further words.
std::vector<ContentsItem> SearchTracks(const TrackIndex& index,
                                       const std::vector<std::string>& words,
                                       const AlbumDirectory& directory,
                                       const EntryRules& rules,
                                       const SearchLowering& lowering);

// Removes every item whose lowered text does not contain `word` (or is not
// longer than it).
void FilterContents(std::vector<ContentsItem>* items, std::string_view word,
                    const SearchLowering& lowering);

// The items in the order of a sorted list; equal texts keep their order.
std::vector<ContentsItem> SortItems(std::vector<ContentsItem> items);

// Runs searches on a thread of its own; the newest search's result arrives
// through finished() on the window thread.
class TrackSearch : public QObject {
  Q_OBJECT

 public:
  struct Request {
    std::vector<std::string> words;
    std::string index_path;
    std::shared_ptr<const AlbumDirectory> directory;
    EntryRules rules;
  };

  explicit TrackSearch(QObject* parent = nullptr);
  ~TrackSearch() override;

  // Starts a search; an earlier one still running is dropped.
  void Start(Request request);
  // Drops the search under way and a result not taken.
  void Cancel();
  // Reads the index at `index_path` into the cache ahead of the searches,
  // which wait for it on the same thread. Stopped when this goes.
  void Prepare(std::string index_path);
  // Stops the reads ahead and lets the cached index go.
  void DropIndex();
  // The newest result, sorted as the list shows it, once finished() came.
  ContentsModel::PreparedRows TakeResult();
  // The index the searches read, to share with other readers.
  const std::shared_ptr<TrackIndexCache>& index_cache() const {
    return index_cache_;
  }

 Q_SIGNALS:
  void finished();

 private:
  // Frees a result that nobody takes on the worker: a million rows would
  // hold the window thread.
  void Discard(std::shared_ptr<ContentsModel::PreparedRows> rows);

  QThreadPool worker_;
  std::stop_source stop_;          // of the newest search
  std::stop_source prepare_stop_;  // of every index read ahead
  std::shared_ptr<std::atomic<int>> generation_ =
      std::make_shared<std::atomic<int>>(0);
  ContentsModel::PreparedRows result_;
  std::shared_ptr<TrackIndexCache> index_cache_ =
      std::make_shared<TrackIndexCache>();
};

}  // namespace vellumix

#endif  // VELLUMIX_LIBRARY_SEARCH_H_
