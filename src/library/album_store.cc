// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/album_store.h"

#include <QTimer>
#include <algorithm>
#include <chrono>
#include <thread>
#include <type_traits>
#include <utility>

#include "common/parallel_parts.h"

namespace vellumix {
namespace {

QString Shown(const std::string& name) {
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

size_t RecordHash(const AlbumRecord* record) {
  // Addresses of records step by their size; mixed (splitmix64's finish),
  // their low bits spread over the slots.
  uint64_t z = reinterpret_cast<uintptr_t>(record);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<size_t>(z ^ (z >> 31));
}

// Puts `row` into the first free slot from `hash` on.
void PutRow(std::vector<int>* slots, size_t hash, int row) {
  const size_t mask = slots->size() - 1;
  size_t at = hash & mask;
  while ((*slots)[at] >= 0) at = (at + 1) & mask;
  (*slots)[at] = row;
}

}  // namespace

AlbumStore::AlbumStore(QObject* parent)
    : SortedListModel(parent), dispose_timer_(new QTimer(this)) {
  static_assert(std::is_nothrow_move_constructible_v<Row>,
                "a growing vector of rows would copy them");
  // No batch for this long: the load has ended, or none came.
  constexpr int kDisposeAfterMs = 100;
  dispose_timer_->setSingleShot(true);
  dispose_timer_->setInterval(kDisposeAfterMs);
  connect(dispose_timer_, &QTimer::timeout, this,
          &AlbumStore::DisposeDroppedRows);
}

AlbumStore::~AlbumStore() { DisposeDroppedRows(); }

void AlbumStore::HashNames(std::vector<Row>* rows) {
  // A whole library's names are hashed in parts at once.
  RunInParts(rows->size(), [rows](size_t, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      (*rows)[i].folded_hash = FoldedHash((*rows)[i].display_name);
    }
  });
}

std::vector<AlbumStore::Row> AlbumStore::MakeRows(
    std::vector<AlbumEntry> entries) {
  HashNames(&entries);
  return entries;
}

void AlbumStore::EnsureKeys(std::vector<Row>* rows, const TextOrder& order) {
  for (Row& row : *rows) {
    if (!row.key.made()) row.key.Make(order.Key(row.display_name));
  }
}

void AlbumStore::SortEntries(std::vector<AlbumEntry>* entries) {
  const TextOrder order;
  for (AlbumEntry& entry : *entries) {
    if (!entry.key.made()) entry.key.Make(order.Key(entry.display_name));
  }
  StableSortInParts(entries, [](const AlbumEntry& a, const AlbumEntry& b) {
    return a.key < b.key;
  });
}

void AlbumStore::AddSortedRun(std::vector<AlbumEntry> added,
                              std::vector<AlbumEntry>* entries,
                              std::vector<size_t>* runs) {
  if (added.empty()) return;
  if (!std::all_of(added.begin(), added.end(),
                   [](const AlbumEntry& entry) { return entry.key.made(); })) {
    EnsureKeys(&added, TextOrder());
  }
  const auto less = [](const AlbumEntry& a, const AlbumEntry& b) {
    return a.key < b.key;
  };
  std::stable_sort(added.begin(), added.end(), less);
  runs->push_back(entries->size());
  entries->insert(entries->end(), std::make_move_iterator(added.begin()),
                  std::make_move_iterator(added.end()));
  // Runs of up to a few parts' rows: the merges that make them take a
  // millisecond or two, and the rounds of SortRuns are few.
  while (runs->size() >= 2) {
    const size_t last = runs->back();
    const size_t before = (*runs)[runs->size() - 2];
    if (last - before > entries->size() - last ||
        entries->size() - before > 4 * kRowsPerPart) {
      break;
    }
    std::inplace_merge(entries->begin() + static_cast<std::ptrdiff_t>(before),
                       entries->begin() + static_cast<std::ptrdiff_t>(last),
                       entries->end(), less);
    runs->pop_back();
  }
}

void AlbumStore::SortRuns(std::vector<AlbumEntry>* entries,
                          std::vector<size_t> runs) {
  const auto less = [](const AlbumEntry& a, const AlbumEntry& b) {
    return a.key < b.key;
  };
  // A load's last batches leave a few small runs after the large ones:
  // merged here first, they cost the merge in parts one round, not a round
  // each. Longer merges go faster in parts.
  const size_t n = entries->size();
  while (runs.size() >= 3) {
    const size_t last = runs.back();
    const size_t before = runs[runs.size() - 2];
    if (n - before > n / 4) break;
    std::inplace_merge(entries->begin() + static_cast<std::ptrdiff_t>(before),
                       entries->begin() + static_cast<std::ptrdiff_t>(last),
                       entries->end(), less);
    runs.pop_back();
  }
  MergeRunsInParts(entries, std::move(runs), less);
}

void AlbumStore::DropKeys(std::vector<AlbumEntry>* entries) {
  RunInParts(entries->size(), [entries](size_t, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) (*entries)[i].key = RowKey();
  });
}

std::vector<RowKey> AlbumStore::TakeKeys(std::vector<AlbumEntry>* entries) {
  std::vector<RowKey> keys(entries->size());
  RunInParts(entries->size(), [&](size_t, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) keys[i] = std::move((*entries)[i].key);
  });
  return keys;
}

AlbumStore::PreparedRows AlbumStore::PrepareRows(
    std::vector<AlbumEntry> entries,
    const std::function<void(const PreparedRows&)>& alongside) {
  PreparedRows prepared;
  prepared.rows_ = std::move(entries);
  // `alongside` reads only the rows' names: the hashes and the tables are
  // made meanwhile, in members of their own. Both end before the rows go.
  RunTasks(alongside ? 2 : 1, [&](size_t task) {
    if (task == 1) return alongside(prepared);
    HashNames(&prepared.rows_);
    prepared.keyed_ =
        std::all_of(prepared.rows_.begin(), prepared.rows_.end(),
                    [](const Row& row) { return row.key.made(); });
    Reindex(prepared.rows_, 0, /*moved=*/false, &prepared.by_name_,
            &prepared.by_record_);
  });
  return prepared;
}

void AlbumStore::AddPreparedRows(PreparedRows prepared) {
  if (!rows_.empty() || !queue_.empty()) {
    return Merge(std::move(prepared.rows_), /*all=*/true);
  }
  AppendRows(&rows_, std::move(prepared.rows_));
  by_name_ = std::move(prepared.by_name_);
  by_record_ = std::move(prepared.by_record_);
  rows_keyed_ = prepared.keyed_;
}

void AlbumStore::AddAlbum(std::string display_name, AlbumRef record) {
  std::vector<AlbumEntry> one;
  one.push_back({std::move(display_name), std::move(record), {}});
  AddAlbums(std::move(one));
}

void AlbumStore::AddAlbums(std::vector<AlbumEntry> entries) {
  Merge(MakeRows(std::move(entries)), /*all=*/true);
}

void AlbumStore::QueueAlbums(std::vector<AlbumEntry> entries) {
  Merge(MakeRows(std::move(entries)), /*all=*/false);
}

void AlbumStore::FlushAlbums() { Merge({}, /*all=*/true); }

void AlbumStore::Merge(std::vector<Row> added, bool all) {
  EnsureKeys(&added, order_);
  const auto less = [](const Row& a, const Row& b) { return a.key < b.key; };
  const size_t old_size = rows_.size();
  queue_.insert(queue_.end(), std::make_move_iterator(added.begin()),
                std::make_move_iterator(added.end()));
  if (queue_.empty() || (!all && queue_.size() * kQueueShare < old_size)) {
    return;
  }
  if (!rows_keyed_) {
    EnsureKeys(&rows_, order_);  // once: keys stay with their rows
    rows_keyed_ = true;
  }
  std::vector<Row> merged = std::move(queue_);
  queue_.clear();
  const bool moved = MergeRows(&rows_, std::move(merged), less);
  Reindex(rows_, old_size, moved, &by_name_, &by_record_);
}

void AlbumStore::AddSortedAlbums(std::vector<AlbumEntry> entries) {
  AddPreparedRows(PrepareRows(std::move(entries)));
}

void AlbumStore::Reindex(const std::vector<Row>& rows, size_t old_size,
                         bool moved, std::vector<int>* by_name,
                         std::vector<int>* by_record) {
  size_t from = old_size;
  if (moved || rows.size() * 2 > by_name->size()) {
    size_t slots = 16;
    while (slots < rows.size() * 2) slots *= 2;
    by_name->assign(slots, -1);
    by_record->assign(slots, -1);
    from = 0;
  }
  const auto put_names = [&] {
    for (size_t row = from; row < rows.size(); ++row) {
      PutRow(by_name, static_cast<size_t>(rows[row].folded_hash),
             static_cast<int>(row));
    }
  };
  const auto put_records = [&] {
    for (size_t row = from; row < rows.size(); ++row) {
      PutRow(by_record, RecordHash(rows[row].record.get()),
             static_cast<int>(row));
    }
  };
  // Each table is a cache miss per row; a whole store's two fill at once.
  if (rows.size() - from < kRowsPerPart) {
    put_names();
    put_records();
    return;
  }
  std::thread records(put_records);
  put_names();
  records.join();
}

int AlbumStore::FindAlbum(const std::string& name) const {
  if (by_name_.empty()) return -1;
  const uint64_t hash = FoldedHash(name);
  const size_t mask = by_name_.size() - 1;
  std::string folded;  // made when a row of the same hash needs it
  for (size_t at = static_cast<size_t>(hash) & mask; by_name_[at] >= 0;
       at = (at + 1) & mask) {
    const Row& row = rows_[static_cast<size_t>(by_name_[at])];
    if (row.folded_hash != hash) continue;
    if (folded.empty()) folded = FoldedText(name);
    if (FoldedText(row.display_name) == folded) return by_name_[at];
  }
  return -1;
}

int AlbumStore::RowOf(const AlbumRecord* record) const {
  if (by_record_.empty()) return -1;
  const size_t mask = by_record_.size() - 1;
  for (size_t at = RecordHash(record) & mask; by_record_[at] >= 0;
       at = (at + 1) & mask) {
    if (rows_[static_cast<size_t>(by_record_[at])].record.get() == record) {
      return by_record_[at];
    }
  }
  return -1;
}

void AlbumStore::ClearAlbumStore() {
  beginResetModel();
  std::vector<Row> rows = std::exchange(rows_, {});
  std::vector<Row> queue = std::exchange(queue_, {});
  rows_keyed_ = true;
  by_name_.clear();
  by_record_.clear();
  endResetModel();
  if (rows.empty() && queue.empty()) return;
  DisposeDroppedRows();  // of a clear before
  dropped_ = std::move(rows);
  dropped_.insert(dropped_.end(), std::make_move_iterator(queue.begin()),
                  std::make_move_iterator(queue.end()));
  dispose_timer_->start();
}

void AlbumStore::FreeDroppedRows(size_t count) {
  if (dropped_.empty()) return;
  dropped_.resize(dropped_.size() - std::min(dropped_.size(), count));
  if (dropped_.empty()) {
    dropped_ = std::vector<Row>();
    dispose_timer_->stop();
  } else {
    dispose_timer_->start();
  }
}

void AlbumStore::DisposeDroppedRows() {
  dispose_timer_->stop();
  if (dropped_.empty()) return;
  // The rows of a clear before go on at their own pace, ahead of these: the
  // window thread does not wait for them. A stop reaches both.
  disposer_ = std::jthread(
      [previous = std::move(disposer_),
       rows = std::exchange(dropped_, {})](std::stop_token stop) mutable {
        std::stop_source previous_stop = previous.get_stop_source();
        const std::stop_callback forward(
            stop, [&previous_stop] { previous_stop.request_stop(); });
        if (previous.joinable()) previous.join();
        FreeInSlices(&rows, stop);
      });
}

void AlbumStore::FreeInSlices(std::vector<Row>* rows,
                              const std::stop_token& stop) {
  // The rows' blocks come from the window thread's heap, which the next
  // load fills meanwhile. Freed in one run, they would hold that heap's lock
  // against the window thread for many milliseconds at a time. Freed fast,
  // they pile up as small free blocks, which glibc's heap gathers up all at
  // once on the window thread's next large allocation. At this rate (found
  // by measuring) what piles up between two such allocations of a scan
  // takes a few milliseconds at most. Once the store's end waits for the
  // rest, it goes at once.
  constexpr size_t kSlice = 64;
  while (!rows->empty() && !stop.stop_requested()) {
    rows->resize(rows->size() - std::min(rows->size(), kSlice));
    std::this_thread::sleep_for(std::chrono::microseconds(150));
  }
  *rows = std::vector<Row>();
}

void AlbumStore::SetRowIcon(const QVariant& icon) {
  row_icon_ = icon;
  if (!rows_.empty()) {
    Q_EMIT dataChanged(index(0), index(size() - 1), {Qt::DecorationRole});
  }
}

int AlbumStore::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : size();
}

QVariant AlbumStore::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= size()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return Shown(rows_[index.row()].display_name);
    case Qt::DecorationRole:
      return row_icon_;
    default:
      return {};
  }
}

int CompareNewestFirst(const AlbumRecord& a, const AlbumRecord& b) {
  return a.folder_time > b.folder_time ? -1 : 1;
}

}  // namespace vellumix
