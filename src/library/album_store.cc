#include "library/album_store.h"

#include <algorithm>

namespace vellumix {
namespace {

QString Shown(const std::string& name) {
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

AlbumStore::AlbumStore(QObject* parent) : SortedListModel(parent) {}

AlbumStore::~AlbumStore() = default;

std::vector<AlbumStore::Row> AlbumStore::MakeRows(
    std::vector<AlbumEntry> entries) const {
  std::vector<Row> rows;
  rows.reserve(entries.size());
  for (AlbumEntry& entry : entries) {
    const uint64_t hash = FoldedHash(entry.display_name);
    rows.push_back({std::move(entry.display_name), std::move(entry.record),
                    hash, std::nullopt});
  }
  return rows;
}

void AlbumStore::EnsureKeys(std::vector<Row>* rows) {
  for (Row& row : *rows) {
    if (!row.key) row.key = order_.Key(row.name);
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
  const auto less = [](const Row& a, const Row& b) {
    return a.key->compare(*b.key) < 0;
  };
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
  Reindex(MergeRows(&rows_, std::move(merged), less), old_size);
}

void AlbumStore::AddSortedAlbums(std::vector<AlbumEntry> entries) {
  if (!rows_.empty() || !queue_.empty()) return AddAlbums(std::move(entries));
  AppendRows(&rows_, MakeRows(std::move(entries)));
  rows_keyed_ = false;
  Reindex(/*moved=*/false, 0);
}

void AlbumStore::Reindex(bool moved, size_t old_size) {
  const size_t from = moved ? 0 : old_size;
  if (moved) {
    by_name_.clear();
    by_record_.clear();
  }
  by_name_.reserve(rows_.size());
  by_record_.reserve(rows_.size());
  for (size_t row = from; row < rows_.size(); ++row) {
    by_name_.emplace_back(rows_[row].folded_hash, static_cast<int>(row));
    by_record_.emplace_back(rows_[row].record.get(), static_cast<int>(row));
  }
  // The rows before `from` are in order already: sort the new part and merge.
  const auto sort_from = [from](auto* pairs) {
    const auto middle = pairs->begin() + static_cast<std::ptrdiff_t>(from);
    std::sort(middle, pairs->end());
    std::inplace_merge(pairs->begin(), middle, pairs->end());
  };
  sort_from(&by_name_);
  sort_from(&by_record_);
}

int AlbumStore::FindAlbum(const std::string& name) const {
  const uint64_t hash = FoldedHash(name);
  std::string folded;  // made when a row of the same hash needs it
  for (auto it = std::lower_bound(by_name_.begin(), by_name_.end(),
                                  std::make_pair(hash, -1));
       it != by_name_.end() && it->first == hash; ++it) {
    // Candidates come in row order; a hash may be shared by other names.
    if (folded.empty()) folded = FoldedText(name);
    if (FoldedText(rows_[static_cast<size_t>(it->second)].name) == folded) {
      return it->second;
    }
  }
  return -1;
}

int AlbumStore::RowOf(const AlbumRecord* record) const {
  const auto it = std::lower_bound(by_record_.begin(), by_record_.end(),
                                   std::make_pair(record, -1));
  return it != by_record_.end() && it->first == record ? it->second : -1;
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
