#include "library/album_store.h"

#include <algorithm>

namespace vellumix {
namespace {

QString Shown(const std::string& name) {
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

std::u16string Folded(const std::string& name) {
  const QString folded = Shown(name).toCaseFolded();
  return std::u16string(reinterpret_cast<const char16_t*>(folded.utf16()),
                        static_cast<size_t>(folded.size()));
}

}  // namespace

AlbumStore::AlbumStore(QObject* parent) : SortedListModel(parent) {}

void AlbumStore::EnsureKeys(std::vector<Row>* rows) const {
  for (Row& row : *rows) {
    if (!row.key) row.key = order_.Key(row.name);
  }
}

AlbumStore::~AlbumStore() = default;

void AlbumStore::AddAlbum(std::string display_name, AlbumRef record) {
  std::vector<AlbumEntry> one;
  one.push_back({std::move(display_name), std::move(record)});
  AddAlbums(std::move(one));
}

void AlbumStore::AddAlbums(std::vector<AlbumEntry> entries) {
  if (entries.empty()) return;
  const auto less = [](const Row& a, const Row& b) {
    return a.key->compare(*b.key) < 0;
  };
  std::vector<Row> added;
  added.reserve(entries.size());
  for (AlbumEntry& entry : entries) {
    added.push_back(
        {std::move(entry.display_name), std::move(entry.record), std::nullopt});
  }
  EnsureKeys(&added);
  EnsureKeys(&rows_);
  AddRows(&rows_, std::move(added), /*sorted=*/true, less);
  index_valid_ = false;
}

void AlbumStore::AddSortedAlbums(std::vector<AlbumEntry> entries) {
  if (!rows_.empty()) return AddAlbums(std::move(entries));
  if (entries.empty()) return;
  beginInsertRows(QModelIndex(), 0, static_cast<int>(entries.size()) - 1);
  rows_.reserve(entries.size());
  for (AlbumEntry& entry : entries) {
    rows_.push_back(
        {std::move(entry.display_name), std::move(entry.record), std::nullopt});
  }
  endInsertRows();
  index_valid_ = false;
}

int AlbumStore::FindAlbum(const std::string& name) const {
  if (!index_valid_) {
    index_.clear();
    index_.reserve(rows_.size());
    for (int row = 0; row < size(); ++row) {
      index_.emplace(Folded(rows_[row].name), row);  // keeps the first
    }
    index_valid_ = true;
  }
  const auto found = index_.find(Folded(name));
  return found == index_.end() ? -1 : found->second;
}

void AlbumStore::ClearAlbumStore() {
  beginResetModel();
  rows_.clear();
  index_.clear();
  index_valid_ = false;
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
