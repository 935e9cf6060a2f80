// Loads the library into the AlbumStore: from the album cache, or by one
// scan thread per root folder. Each load has a generation; what an older
// one still delivers is dropped, so a Refresh cancels a running scan.
#ifndef VELLUMIX_LIBRARY_LIBRARY_LOADER_H_
#define VELLUMIX_LIBRARY_LIBRARY_LOADER_H_

#include <QObject>
#include <atomic>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "library/album_store.h"
#include "library/library_files.h"
#include "library/scan.h"

namespace vellumix {

struct LoadRequest {
  std::vector<std::string> roots;
  ScanSettings scan;
  std::string cache_path;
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

  // The tree planned with a prepared cache, once, when it still fits the
  // store; empty otherwise.
  std::optional<std::vector<TreeArtistNode>> TakeTreePlan(bool remove_the);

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
  };

  void StopScans();
  void FinishOne(const std::shared_ptr<Generation>& generation);
  void OnBatch(int generation, ScanBatch batch);
  void OnScanComplete(int generation);

  AlbumStore* store_;
  std::shared_ptr<Generation> current_;
  int next_generation_ = 1;
  std::atomic<int> holds_{0};
  // Made at the first scan; its threads serve every root of every load.
  std::unique_ptr<ScanPool> pool_;
  ScannedTracks scanned_tracks_;
  std::jthread index_writer_;
  std::optional<PreparedCache> tree_plan_;
};

}  // namespace vellumix

#endif  // VELLUMIX_LIBRARY_LIBRARY_LOADER_H_
