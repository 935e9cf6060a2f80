#include "library/album_store.h"

#include <algorithm>
#include <type_traits>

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

AlbumStore::AlbumStore(QObject* parent) : SortedListModel(parent) {
  static_assert(std::is_nothrow_move_constructible_v<Row>,
                "a growing vector of rows would copy them");
}

AlbumStore::~AlbumStore() = default;

std::vector<AlbumStore::Row> AlbumStore::MakeRows(
    std::vector<AlbumEntry> entries) const {
  std::vector<Row> rows;
  rows.reserve(entries.size());
  for (AlbumEntry& entry : entries) {
    const uint64_t hash = FoldedHash(entry.display_name);
    rows.push_back(
        {std::move(entry.display_name), std::move(entry.record), hash, {}});
  }
  return rows;
}

void AlbumStore::EnsureKeys(std::vector<Row>* rows) {
  for (Row& row : *rows) {
    if (!row.key.made()) row.key.Make(order_.Key(row.name));
  }
}

void AlbumStore::AddAlbum(std::string display_name, AlbumRef record) {
  std::vector<AlbumEntry> one;
  one.push_back({std::move(display_name), std::move(record)});
  AddAlbums(std::move(one));
}

void AlbumStore::AddAlbums(std::vector<AlbumEntry> entries) {
  Merge(std::move(entries), /*all=*/true);
}

void AlbumStore::QueueAlbums(std::vector<AlbumEntry> entries) {
  Merge(std::move(entries), /*all=*/false);
}

void AlbumStore::FlushAlbums() { Merge({}, /*all=*/true); }

void AlbumStore::Merge(std::vector<AlbumEntry> entries, bool all) {
  std::vector<Row> added = MakeRows(std::move(entries));
  EnsureKeys(&added);
  const auto less = [](const Row& a, const Row& b) { return a.key < b.key; };
  const size_t old_size = rows_.size();
  queue_.insert(queue_.end(), std::make_move_iterator(added.begin()),
                std::make_move_iterator(added.end()));
  if (queue_.empty() || (!all && queue_.size() * kQueueShare < old_size)) {
    return;
  }
  if (!rows_keyed_) {
    EnsureKeys(&rows_);  // once: keys stay with their rows
    rows_keyed_ = true;
  }
  std::vector<Row> merged = std::move(queue_);
  queue_.clear();
  Reindex(old_size, MergeRows(&rows_, std::move(merged), less));
}

void AlbumStore::AddSortedAlbums(std::vector<AlbumEntry> entries) {
  if (!rows_.empty() || !queue_.empty()) return AddAlbums(std::move(entries));
  AppendRows(&rows_, MakeRows(std::move(entries)));
  rows_keyed_ = false;
  Reindex(0, /*moved=*/false);
}

void AlbumStore::Reindex(size_t old_size, bool moved) {
  size_t from = old_size;
  if (moved || rows_.size() * 2 > by_name_.size()) {
    size_t slots = 16;
    while (slots < rows_.size() * 2) slots *= 2;
    by_name_.assign(slots, -1);
    by_record_.assign(slots, -1);
    from = 0;
  }
  for (size_t row = from; row < rows_.size(); ++row) {
    PutRow(&by_name_, static_cast<size_t>(rows_[row].folded_hash),
           static_cast<int>(row));
    PutRow(&by_record_, RecordHash(rows_[row].record.get()),
           static_cast<int>(row));
  }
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
    if (FoldedText(row.name) == folded) return by_name_[at];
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
  rows_.clear();
  queue_.clear();
  rows_keyed_ = true;
  by_name_.clear();
  by_record_.clear();
  endResetModel();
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
      return Shown(rows_[index.row()].name);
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
