// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/library_loader.h"

#include <malloc.h>

#include <QMetaObject>
#include <algorithm>
#include <chrono>
#include <future>

#include "common/parallel_parts.h"

namespace vellumix {
namespace {

// What `order` brings; none once `stop` is requested, or when it never
// comes.
std::optional<std::vector<AlbumRef>> AwaitOrder(
    std::future<std::vector<AlbumRef>>* order, const std::stop_token& stop) {
  // A stop cannot wake a future's wait, so the wait looks up now and then.
  while (order->wait_for(std::chrono::milliseconds(5)) ==
         std::future_status::timeout) {
    if (stop.stop_requested()) return std::nullopt;
  }
  try {
    return order->get();
  } catch (const std::future_error&) {
    return std::nullopt;
  }
}

}  // namespace

// Gives the heap's free pages back to the system once each of the threads
// that free much of a load has done so; a trim while one of them still
// works would hold it up on the heap's locks.
class LibraryLoader::TrimWhenDone {
 public:
  explicit TrimWhenDone(int parties) : left_(parties) {}
  void Done() {
    if (left_.fetch_sub(1) == 1) malloc_trim(0);
  }

 private:
  std::atomic<int> left_;
};

LibraryLoader::LibraryLoader(AlbumStore* store, QObject* parent)
    : QObject(parent), store_(store) {}

LibraryLoader::~LibraryLoader() {
  StopScans();
  pool_.reset();  // waits for the stopped walks to end
  sorter_ = std::jthread();
  index_writer_ = std::jthread();
}

std::vector<UnreadRoot> LibraryLoader::UnreadRoots() const {
  if (!current_) return {};
  std::vector<std::pair<size_t, UnreadRoot>> unread;
  {
    std::lock_guard lock(current_->unread_mutex);
    unread = current_->unread;
  }
  std::sort(unread.begin(), unread.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<UnreadRoot> roots;
  roots.reserve(unread.size());
  for (auto& [number, root] : unread) roots.push_back(std::move(root));
  return roots;
}

int LibraryLoader::LibraryBusy() const {
  return (current_ ? current_->busy.load() : 0) + holds_.load();
}

void LibraryLoader::StopScans() {
  if (current_) current_->stop.request_stop();
  scanned_tracks_ = {};
  waiting_ = std::vector<AlbumEntry>();
  waiting_runs_ = std::vector<size_t>();
  sorted_pending_ = false;
  held_index_.reset();
}

LibraryLoader::Start LibraryLoader::StartLibraryLoad(
    bool use_cache, const LoadRequest& request,
    std::optional<PreparedCache> prepared) {
  StopScans();
  tree_plan_.reset();
  current_ = std::make_shared<Generation>();
  current_->id = next_generation_++;
  store_drawn_ = request.store_drawn;
  remove_the_ = request.remove_the;
  index_path_ = request.index_path;
  cache_damaged_ = false;
  if (use_cache) {
    if (prepared && store_->size() == 0) {
      cache_damaged_ = prepared->state == AlbumCacheState::kDamaged;
      store_->AddPreparedRows(std::move(prepared->rows));
      tree_plan_ = TreePlan{std::move(prepared->tree), prepared->remove_the};
    } else {
      cache_damaged_ =
          ReadAlbumCache(request.cache_path, request.scan.formats.size(),
                         store_) == AlbumCacheState::kDamaged;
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
  for (size_t i = 0; i < request.roots.size(); ++i) {
    const std::string& root = request.roots[i];
    ++generation->busy;
    pool_->Walk(
        root, settings, generation->stop.get_token(),
        [this, id](ScanBatch batch) { PostBatch(id, std::move(batch)); },
        [this, generation, i, root](RootState state) {
          if (state != RootState::kListed) {
            std::lock_guard lock(generation->unread_mutex);
            generation->unread.push_back({i, {root, state}});
          }
          FinishOne(generation);
        });
  }
  FinishOne(generation);
  return Start::kScanning;
}

std::optional<AlbumTreeModel::TreeNodes> LibraryLoader::TakeTreePlan(
    bool remove_the) {
  std::optional<TreePlan> plan = std::exchange(tree_plan_, std::nullopt);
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

void LibraryLoader::PostBatch(int generation, ScanBatch batch) {
  bool first = false;
  {
    std::lock_guard lock(inbox_mutex_);
    first = inbox_batches_.empty();
    inbox_batches_.emplace_back(generation, std::move(batch));
  }
  if (first) {
    QMetaObject::invokeMethod(
        this, [this] { TakeBatches(); }, Qt::QueuedConnection);
  }
}

void LibraryLoader::TakeBatches() {
  std::vector<std::pair<int, ScanBatch>> batches;
  {
    std::lock_guard lock(inbox_mutex_);
    batches.swap(inbox_batches_);
  }
  for (auto& [generation, batch] : batches) {
    OnBatch(generation, std::move(batch));
  }
}

void LibraryLoader::OnBatch(int generation, ScanBatch batch) {
  if (!current_ || generation != current_->id) return;
  // The rows a Refresh dropped go as the new ones come: each batch's blocks
  // take the places of as many old ones.
  store_->FreeDroppedRows(batch.size());
  std::vector<AlbumEntry> albums = batch.TakeAlbums();
  scanned_tracks_.Keep(std::make_unique<ScanBatch>(std::move(batch)), albums);
  if (store_drawn_) return store_->QueueAlbums(std::move(albums));
  // Put in order as they come, so that little is left to sort at the end.
  AlbumStore::AddSortedRun(std::move(albums), &waiting_, &waiting_runs_);
}

void LibraryLoader::OnScanComplete(int generation) {
  TakeBatches();  // posted before the walk ended
  if (!current_ || generation != current_->id) return;
  if (store_drawn_ || waiting_.empty()) {
    store_->FlushAlbums();
    if (!index_path_.empty() && store_->size() > 0) {
      StartTrackIndex(index_path_);
    }
    return ReportScanFinished(generation);
  }
  // Sorting and planning every album at once takes longer than the window
  // thread may be held. The index needs only the order, so its writing
  // starts as soon as that is known, while the rows and the tree are made.
  const bool into_empty = store_->size() == 0;
  const bool index_first = !index_path_.empty() && into_empty;
  sorted_pending_ = true;
  sorter_ = std::jthread();  // one that ran for an older load
  // The writer readies its look-up while the albums are sorted, and takes
  // their order straight from the sorter.
  std::promise<std::vector<AlbumRef>> index_order;
  // The writer, and the sorter's freeing of the keys of an empty store's
  // rows.
  auto trim = std::make_shared<TrimWhenDone>(index_first ? 2 : 1);
  if (index_first) {
    StartIndexWriter(index_order.get_future(), index_path_,
                     current_->stop.get_token(), trim);
  }
  sorter_ =
      std::jthread([this, generation, remove_the = remove_the_, into_empty,
                    index_first, index_order = std::move(index_order),
                    albums = std::exchange(waiting_, {}),
                    runs = std::exchange(waiting_runs_, {}), trim]() mutable {
        AlbumStore::SortRuns(&albums, std::move(runs));
        if (index_first) {
          // Each copy counts a reference in a record that another thread
          // made: a cache miss, which a whole library's take in parts.
          std::vector<AlbumRef> records(albums.size());
          RunInParts(albums.size(), [&](size_t, size_t from, size_t to) {
            for (size_t i = from; i < to; ++i) records[i] = albums[i].record;
          });
          index_order.set_value(std::move(records));
        }
        // The rows are in order now. Their keys, a tenth of what a library
        // holds, are made again only if a merge needs them, as for rows read
        // from the cache. They are freed beside the tree's planning, which
        // does not wait for that. Rows that join others are merged, and keep
        // them.
        std::jthread key_dropper;
        if (into_empty) {
          key_dropper = std::jthread(
              [keys = AlbumStore::TakeKeys(&albums), trim]() mutable {
                keys = std::vector<RowKey>();
                trim->Done();
              });
        }
        // The tree is planned from the rows' names while their hashes and
        // look-ups are made. The plan's texts, a block each, are freed once
        // the rows are handed on.
        SortedAlbums sorted;
        std::vector<TreeArtistNode> plan;
        sorted.rows = AlbumStore::PrepareRows(
            std::move(albums), [&](const AlbumStore::PreparedRows& rows) {
              plan = PlanAlbumTree(rows, remove_the);
              sorted.plan = {AlbumTreeModel::MakeNodes(
                                 plan, static_cast<int>(rows.size())),
                             remove_the};
            });
        {
          std::lock_guard lock(inbox_mutex_);
          inbox_sorted_.emplace(generation, std::move(sorted));
        }
        QMetaObject::invokeMethod(
            this, [this] { TakeSortedAlbums(); }, Qt::QueuedConnection);
      });
}

template <typename T>
std::optional<T> LibraryLoader::TakeCurrent(
    std::optional<std::pair<int, T>>* inbox) {
  std::optional<std::pair<int, T>> taken;
  {
    std::lock_guard lock(inbox_mutex_);
    taken = std::exchange(*inbox, std::nullopt);
  }
  if (!taken || !current_ || taken->first != current_->id) return std::nullopt;
  return std::move(taken->second);
}

void LibraryLoader::TakeSortedAlbums() {
  std::optional<SortedAlbums> sorted = TakeCurrent(&inbox_sorted_);
  if (!sorted) return;
  const bool was_empty = store_->size() == 0;
  store_->AddPreparedRows(std::move(sorted->rows));
  sorted_pending_ = false;
  if (held_index_) {
    // In a pass of its own: what hears of it copies the store.
    QMetaObject::invokeMethod(
        this,
        [this, generation = current_->id,
         written = *std::exchange(held_index_, std::nullopt)] {
          if (current_ && generation == current_->id) AnnounceIndex(written);
        },
        Qt::QueuedConnection);
  }
  if (was_empty) tree_plan_ = std::move(sorted->plan);
  // Rows that were there before were not in the order the index took.
  if (!was_empty && !index_path_.empty()) StartTrackIndex(index_path_);
  ReportScanFinished(current_->id);
}

void LibraryLoader::ReportScanFinished(int generation) {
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

void LibraryLoader::AnnounceIndex(bool written) {
  if (sorted_pending_) {
    held_index_ = held_index_.value_or(false) || written;
    return;
  }
  Q_EMIT trackIndexWritten(written);
}

void LibraryLoader::StartTrackIndex(std::string path) {
  std::promise<std::vector<AlbumRef>> records;
  records.set_value(StoreRecords(*store_));
  StartIndexWriter(records.get_future(), std::move(path), {});
}

void LibraryLoader::StartIndexWriter(std::future<std::vector<AlbumRef>> order,
                                     std::string path,
                                     std::stop_token load_stopped,
                                     std::shared_ptr<TrimWhenDone> trim) {
  // The lines stay in the scan's batches, which the writer keeps.
  auto tracks = std::make_shared<ScannedTracks>(
      std::exchange(scanned_tracks_, ScannedTracks()));
  index_writer_ = std::jthread();  // stops and joins the one before
  index_writer_ = std::jthread(
      [this, tracks, order = std::move(order), path = std::move(path),
       load_stopped = std::move(load_stopped),
       trim = std::move(trim)](std::stop_token stop) mutable {
        // A newer writer stops this one; so does a load that replaces the
        // one whose index this is.
        std::stop_source either;
        const std::stop_callback replaced(stop, [&] { either.request_stop(); });
        const std::stop_callback reloaded(load_stopped,
                                          [&] { either.request_stop(); });
        tracks->Prepare();
        std::optional<std::vector<AlbumRef>> records =
            AwaitOrder(&order, either.get_token());
        // The old index's blocks are freed once the new one is announced,
        // and so is the snapshot: letting go of a library's records is a
        // cache miss each.
        ReplacedFile old_index;
        std::vector<IndexedAlbum> snapshot;
        bool written = false;
        if (records) {
          snapshot = TrackIndexSnapshot(std::move(*records), tracks.get());
          written =
              WriteTrackIndex(snapshot, path, either.get_token(), &old_index);
        }
        // The scan's track lines are the largest thing a load leaves behind:
        // freed, and their pages given back to the system rather than to a
        // heap that keeps them, once the index is announced, which neither
        // the freeing nor the trim holds up.
        if (records && !either.stop_requested()) {
          QMetaObject::invokeMethod(
              this, [this, written] { AnnounceIndex(written); },
              Qt::QueuedConnection);
        }
        snapshot = std::vector<IndexedAlbum>();
        tracks.reset();
        if (trim) {
          trim->Done();
        } else {
          malloc_trim(0);
        }
      });
}

}  // namespace vellumix
