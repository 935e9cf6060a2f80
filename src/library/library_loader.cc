#include "library/library_loader.h"

#include <QMetaObject>

namespace vellumix {

LibraryLoader::LibraryLoader(AlbumStore* store, QObject* parent)
    : QObject(parent), store_(store) {}

LibraryLoader::~LibraryLoader() {
  StopScans();
  pool_.reset();  // waits for the stopped walks to end
  index_writer_ = std::jthread();
}

int LibraryLoader::LibraryBusy() const {
  return (current_ ? current_->busy.load() : 0) + holds_.load();
}

void LibraryLoader::StopScans() {
  if (current_) current_->stop.request_stop();
  scanned_tracks_ = {};
}

LibraryLoader::Start LibraryLoader::StartLibraryLoad(
    bool use_cache, const LoadRequest& request,
    std::optional<PreparedCache> prepared) {
  StopScans();
  tree_plan_.reset();
  current_ = std::make_shared<Generation>();
  current_->id = next_generation_++;
  if (use_cache) {
    if (prepared && store_->size() == 0) {
      store_->AddSortedAlbums(std::move(prepared->albums));
      tree_plan_ = std::move(prepared);
    } else {
      ReadAlbumCache(request.cache_path, store_);
    }
    if (store_->size() > 0) return Start::kCacheLoaded;
    tree_plan_.reset();
  }
  if (request.roots.empty()) return Start::kNoRoots;

  // The starter holds a count of its own until every thread is started, so
  // that a thread ending early never takes itself for the last one.
  const std::shared_ptr<Generation> generation = current_;
  generation->busy = 1;
  if (!pool_) pool_ = std::make_unique<ScanPool>();
  auto settings = std::make_shared<const ScanSettings>(request.scan);
  const int id = generation->id;
  for (const std::string& root : request.roots) {
    ++generation->busy;
    pool_->Walk(
        root, settings, generation->stop.get_token(),
        [this, id](ScanBatch batch) {
          auto shared = std::make_shared<ScanBatch>(std::move(batch));
          QMetaObject::invokeMethod(
              this, [this, id, shared] { OnBatch(id, std::move(*shared)); },
              Qt::QueuedConnection);
        },
        [this, generation] { FinishOne(generation); });
  }
  FinishOne(generation);
  return Start::kScanning;
}

std::optional<std::vector<TreeArtistNode>> LibraryLoader::TakeTreePlan(
    bool remove_the) {
  std::optional<PreparedCache> plan = std::exchange(tree_plan_, std::nullopt);
  if (!plan || plan->remove_the != remove_the) return std::nullopt;
  return std::move(plan->tree);
}

void LibraryLoader::FinishOne(const std::shared_ptr<Generation>& generation) {
  if (--generation->busy != 0) return;
  const int id = generation->id;
  // Queued even from the window thread, so that completion always comes
  // after the batches posted before it.
  QMetaObject::invokeMethod(
      this, [this, id] { OnScanComplete(id); }, Qt::QueuedConnection);
}

void LibraryLoader::OnBatch(int generation, ScanBatch batch) {
  if (!current_ || generation != current_->id) return;
  std::vector<AlbumEntry> albums = batch.TakeAlbums();
  scanned_tracks_.Keep(std::make_unique<ScanBatch>(std::move(batch)), albums);
  store_->QueueAlbums(std::move(albums));
}

void LibraryLoader::OnScanComplete(int generation) {
  if (!current_ || generation != current_->id) return;
  store_->FlushAlbums();
  // The library-ready work follows in a pass of its own, so that the window
  // thread is never held for both at once.
  QMetaObject::invokeMethod(
      this,
      [this, generation] {
        if (current_ && generation == current_->id) {
          Q_EMIT scanFinished(store_->size() > 0);
        }
      },
      Qt::QueuedConnection);
}

void LibraryLoader::StartTrackIndex(std::string path) {
  // The lines stay in the scan's batches, which the writer keeps.
  auto tracks = std::make_shared<ScannedTracks>(
      std::exchange(scanned_tracks_, ScannedTracks()));
  std::vector<IndexedAlbum> albums = TrackIndexSnapshot(*store_, tracks.get());
  index_writer_ = std::jthread();  // stops and joins the one before
  index_writer_ = std::jthread([this, tracks, albums = std::move(albums),
                                path = std::move(path)](std::stop_token stop) {
    const bool written = WriteTrackIndex(albums, path, stop);
    if (stop.stop_requested()) return;
    QMetaObject::invokeMethod(
        this, [this, written] { Q_EMIT trackIndexWritten(written); },
        Qt::QueuedConnection);
  });
}

}  // namespace vellumix
