// SPDX-License-Identifier: GPL-3.0-or-later
// Loads the library into the AlbumStore: from the album cache, or by one
// scan thread per root folder. Each load has a generation; what an older
// one still delivers is dropped, so a Refresh cancels a running scan.
#ifndef VELLUMIX_LIBRARY_LIBRARY_LOADER_H_
#define VELLUMIX_LIBRARY_LIBRARY_LOADER_H_

#include <QObject>
#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "library/album_store.h"
#include "library/library_files.h"
#include "library/scan.h"

namespace vellumix {

struct LoadRequest {
  std::vector<std::string> roots;
  ScanSettings scan;
  std::string cache_path;
  // Whether the store is drawn while it fills. When it is not, the albums
  // wait outside it and come in at once, sorted off the window thread.
  bool store_drawn = false;
  bool remove_the = false;  // for the tree planned with them
  // Where a scan writes its track index, as soon as its albums are in
  // order; empty: it writes none.
  std::string index_path;
};

// A root folder that a scan could not search, and why.
struct UnreadRoot {
  std::string path;
  RootState state = RootState::kMissing;
  bool operator==(const UnreadRoot& other) const = default;
};

class LibraryLoader : public QObject {
  Q_OBJECT

 public:
  enum class Start {
    kCacheLoaded,  // the store is filled; nothing follows
    kScanning,     // scanFinished follows
    kNoRoots,      // nothing to scan
  };

  explicit LibraryLoader(AlbumStore* store, QObject* parent = nullptr);
  // Stops and joins every worker.
  ~LibraryLoader() override;

  // With `use_cache`, reads the album cache first (or takes `prepared`, the
  // cache read ahead); a cache that yields no album falls back to a scan.
  Start StartLibraryLoad(bool use_cache, const LoadRequest& request,
                         std::optional<PreparedCache> prepared = {});

  // Whether the last load found the album cache damaged, and scans instead.
  bool cache_damaged() const { return cache_damaged_; }

  // The tree planned with a prepared cache or with a scan's sorted albums,
  // once, when it still fits the store; empty otherwise.
  std::optional<AlbumTreeModel::TreeNodes> TakeTreePlan(bool remove_the);

  // The roots of the current scan that were missing, empty or could not be
  // read, in the order of the request's roots; complete once scanFinished
  // has come.
  std::vector<UnreadRoot> UnreadRoots() const;

  // Roots of the current load still being walked, plus holds taken by
  // Hold().
  int LibraryBusy() const;
  void Hold() { ++holds_; }
  void Release() { --holds_; }

  // Writes the track index of the store's albums, from what the scan's own
  // listings found, on a worker thread; a writer still running from before
  // is stopped first, so an older index never lands last.
  void StartTrackIndex(std::string path);

 Q_SIGNALS:
  // The last scan thread of the current load has ended.
  void scanFinished(bool found_albums);
  void trackIndexWritten(bool written);

 private:
  struct Generation {
    int id = 0;
    std::atomic<int> busy{0};
    std::stop_source stop;
    // Filled by the walks as they end: (root number, root).
    mutable std::mutex unread_mutex;
    std::vector<std::pair<size_t, UnreadRoot>> unread;
  };

  struct TreePlan {
    AlbumTreeModel::TreeNodes tree;
    bool remove_the;
  };
  struct SortedAlbums {
    AlbumStore::PreparedRows rows;
    TreePlan plan;
  };

  void StopScans();
  void FinishOne(const std::shared_ptr<Generation>& generation);
  // Any thread: the batch waits in the inbox for the window thread.
  void PostBatch(int generation, ScanBatch batch);
  void TakeBatches();
  void OnBatch(int generation, ScanBatch batch);
  void OnScanComplete(int generation);
  // What waits in `inbox` for the current load, taken; nothing when the
  // inbox is empty or holds an older load's.
  template <typename T>
  std::optional<T> TakeCurrent(std::optional<std::pair<int, T>>* inbox);
  class TrimWhenDone;
  // Writes the index of the albums whose records `order` brings, unless
  // `load_stopped` is requested by then; then trims the heap, or has `trim`
  // do it.
  void StartIndexWriter(std::future<std::vector<AlbumRef>> order,
                        std::string path, std::stop_token load_stopped,
                        std::shared_ptr<TrimWhenDone> trim = nullptr);
  void TakeSortedAlbums();
  void ReportScanFinished(int generation);
  // Emits trackIndexWritten, or holds it while the sorted albums are on
  // their way: the index names albums that the store holds once it is
  // announced.
  void AnnounceIndex(bool written);

  AlbumStore* store_;
  std::shared_ptr<Generation> current_;
  int next_generation_ = 1;
  std::atomic<int> holds_{0};
  // Made at the first scan; its threads serve every root of every load.
  std::unique_ptr<ScanPool> pool_;
  ScannedTracks scanned_tracks_;
  bool store_drawn_ = false;
  bool remove_the_ = false;
  bool cache_damaged_ = false;
  std::string index_path_;
  // A scan's albums while the store is not drawn, in runs that are each in
  // the store's order, beginning at `waiting_runs_`.
  std::vector<AlbumEntry> waiting_;
  std::vector<size_t> waiting_runs_;
  std::jthread sorter_;
  std::jthread index_writer_;
  std::optional<TreePlan> tree_plan_;
  bool sorted_pending_ = false;
  std::optional<bool> held_index_;
  // What the pool and the sorter hand to the window thread; one queued call
  // takes everything that waits.
  std::mutex inbox_mutex_;
  std::vector<std::pair<int, ScanBatch>> inbox_batches_;
  std::optional<std::pair<int, SortedAlbums>> inbox_sorted_;
};

}  // namespace vellumix

#endif  // VELLUMIX_LIBRARY_LIBRARY_LOADER_H_
