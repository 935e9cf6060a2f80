// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/contents.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <system_error>
#include <type_traits>
#include <utility>

#include "common/parallel_parts.h"
#include "common/path.h"
#include "common/text.h"
#include "library/scan.h"

namespace vellumix {
namespace {

QString Shown(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Positions from FindText count from 1, and 0 means not found. In "Rock : Abba - Gold" the " : "
// is at 5, so `after` is 7, the offset of "Abba"; the " - " is at 12, so `end` is 11 and four
// characters are taken. Without " : " the text before " - " is the artist, and without either the
// whole name is.
std::string TrackArtistPrefix(const std::string& name) {
  const int p = FindText(1, name, " : ");
  if (p > 0) {
    const size_t after = static_cast<size_t>(p) + 2;  // behind " : "
    const int q = FindText(static_cast<int>(after) + 1, name, " - ");
    if (q > 0) {
      // The two are equal when " - " follows " : " directly; the artist is then empty.
      const size_t end = static_cast<size_t>(q) - 1;
      return end > after ? MidText(name, after, end - after) : std::string();
    }
    return MidText(name, after, name.size());
  }
  const int q = FindText(1, name, " - ");
  if (q > 0) return LeftText(name, static_cast<size_t>(q) - 1);
  return name;
}

void OrderAsTrackList(std::vector<std::string_view>* names,
                      const TextOrder& order, size_t shown) {
  std::vector<uint32_t> at(names->size());
  for (size_t i = 0; i < at.size(); ++i) at[i] = static_cast<uint32_t>(i);
  const auto before = [names, &order](uint32_t a, uint32_t b) {
    const int compared = order.Compare((*names)[a], (*names)[b]);
    return compared != 0 ? compared < 0 : a < b;
  };
  // Only what is shown is sorted: a catalogue shows twenty of an album.
  if (shown >= at.size()) {
    std::sort(at.begin(), at.end(), before);
  } else {
    std::partial_sort(at.begin(), at.begin() + static_cast<ptrdiff_t>(shown),
                      at.end(), before);
  }
  std::vector<std::string_view> ordered;
  ordered.reserve(at.size());
  for (uint32_t i : at) ordered.push_back((*names)[i]);
  *names = std::move(ordered);
}

AlbumTracks ListTrackItems(const AlbumRef& record,
                           const std::string& display_name,
                           const std::string& mask, int32_t scheme_track) {
  AlbumTracks tracks;
  std::vector<ListedEntry> listing;
  // An empty mask and a folder that cannot be listed both give an empty result, which the caller
  // cannot tell apart.
  if (mask.empty() || !ListFolder(record->folder_path, &listing)) return tracks;
  const std::string prefix =
      scheme_track == 0 ? TrackArtistPrefix(display_name) : std::string();
  for (const ListedEntry& entry : listing) {
    if (!MatchesFindMask(entry.name, mask)) continue;
    // Keeps the bare file name, without the artist prefix that the item's text may get.
    if (tracks.first_track.empty()) tracks.first_track = entry.name;
    tracks.items.push_back(
        {scheme_track == 0 ? prefix + " - " + entry.name : entry.name, record,
         kTrackImage});
  }
  return tracks;
}

ContentsModel::ContentsModel(QObject* parent) : SortedListModel(parent) {
  static_assert(std::is_nothrow_move_constructible_v<Row>,
                "a growing vector of rows would copy them");
}

ContentsModel::PreparedRows ContentsModel::PrepareRows(
    std::vector<ContentsItem> items) {
  PreparedRows prepared;
  // A search's million rows take tens of milliseconds to make one by one.
  prepared.rows_.resize(items.size());
  RunInParts(items.size(), [&](size_t, size_t from, size_t to) {
    for (size_t at = from; at < to; ++at) {
      prepared.rows_[at].item = std::move(items[at]);
    }
  });
  return prepared;
}

void ContentsModel::Reset(ContentsForm form) {
  beginResetModel();
  std::vector<Row> old = std::exchange(items_, {});
  items_keyed_ = true;
  form_ = form;
  ++generation_;
  endResetModel();
  Dispose(std::move(old));
}

void ContentsModel::Dispose(std::vector<Row> rows) {
  // An album's tracks go at once; a search's million rows would hold the
  // window thread for tens of milliseconds.
  constexpr size_t kFreedHere = 4096;
  if (rows.size() < kFreedHere) return;
  // The rows of a listing before go on at their own pace, ahead of these:
  // the window thread does not wait for them. A stop reaches both.
  try {
    disposer_ =
        std::jthread([previous = std::move(disposer_),
                      rows = std::move(rows)](std::stop_token stop) mutable {
          std::stop_source previous_stop = previous.get_stop_source();
          const std::stop_callback forward(
              stop, [&previous_stop] { previous_stop.request_stop(); });
          if (previous.joinable()) previous.join();
          FreeInSlices(&rows, stop);
        });
  } catch (const std::system_error&) {
    // No thread to be had: they go here.
  }
}

void ContentsModel::FreeInSlices(std::vector<Row>* rows,
                                 const std::stop_token& stop) {
  // Freed in one run, rows whose blocks came from the window thread's heap
  // would pile up there as small free blocks that its next large allocation
  // gathers all at once, or hold that heap's lock against it.
  constexpr size_t kSlice = 1024;
  while (!rows->empty() && !stop.stop_requested()) {
    rows->resize(rows->size() - std::min(rows->size(), kSlice));
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  *rows = std::vector<Row>();
}

void ContentsModel::SetForm(ContentsForm form) { form_ = form; }

std::vector<ContentsModel::Row> ContentsModel::MakeRows(
    std::vector<ContentsItem> items) {
  std::vector<Row> rows;
  rows.reserve(items.size());
  for (ContentsItem& item : items) {
    rows.push_back({std::move(item), {}, {}, false, false});
  }
  return rows;
}

void ContentsModel::AddItems(std::vector<ContentsItem> items) {
  AddRows(MakeRows(std::move(items)));
}

void ContentsModel::AddRows(std::vector<Row> added) {
  if (!Sorted()) {
    AppendRows(&items_, std::move(added));
    items_keyed_ = items_.empty();
    return;
  }
  const auto ensure_keys = [this](std::vector<Row>* rows) {
    for (Row& row : *rows) {
      if (!row.key.made()) row.key.Make(order_.Key(row.item.text));
    }
  };
  ensure_keys(&added);
  if (!items_keyed_) {
    ensure_keys(&items_);  // once: keys stay with their rows
    items_keyed_ = true;
  }
  MergeRows(&items_, std::move(added),
            [](const Row& a, const Row& b) { return a.key < b.key; });
}

// The caller vouches for the order; it is not checked. In a sorted form the rows go in without
// keys, and a later AddItems makes them, so a list filled once never pays for them.
void ContentsModel::AddOrderedItems(std::vector<ContentsItem> items) {
  if (!items_.empty()) return AddItems(std::move(items));
  AppendRows(&items_, MakeRows(std::move(items)));
  items_keyed_ = !Sorted() || items_.empty();
}

void ContentsModel::AddPreparedRows(PreparedRows prepared) {
  if (!items_.empty()) return AddRows(std::move(prepared.rows_));
  AppendRows(&items_, std::move(prepared.rows_));
  items_keyed_ = !Sorted() || items_.empty();
}

void ContentsModel::AddStoreAlbums(const AlbumStore& store, int first, int end,
                                   int image) {
  // The range is cut to the store: -2 to 50 in a store of 10 albums becomes 0 to 10.
  first = std::max(first, 0);
  end = std::min(end, store.size());
  if (first >= end) return;
  if (!items_.empty()) {
    std::vector<ContentsItem> items;
    items.reserve(static_cast<size_t>(end - first));
    for (int k = first; k < end; ++k) {
      items.push_back({store.DisplayName(k), store.Record(k), image});
    }
    return AddOrderedItems(std::move(items));
  }
  const size_t count = static_cast<size_t>(end - first);
  // All rows exist before the threads start, and each part writes only its own range, so no lock
  // is needed. With `first` 20, place 3 takes store row 23.
  std::vector<Row> rows(count);
  const auto fill = [&](size_t from, size_t to) {
    for (size_t at = from; at < to; ++at) {
      const int k = first + static_cast<int>(at);
      rows[at].item.text = store.DisplayName(k);
      rows[at].item.record = store.Record(k);
      rows[at].item.image = image;
    }
  };
  // Copying a name costs an allocation, and a grid of every album is tens of
  // thousands of them. The store is not changed meanwhile: this thread owns
  // it and waits.
  RunInParts(count, [&](size_t, size_t from, size_t to) { fill(from, to); });
  AppendRows(&items_, std::move(rows));
  items_keyed_ = !Sorted();
}

// Works from the highest row down, so a removal never shifts a row still to be removed. For {2, 5,
// 4, 4, 9} in a list of 8, row 9 is skipped, 4 to 5 go as one run, then 2.
void ContentsModel::RemoveItems(std::vector<int> rows) {
  std::sort(rows.begin(), rows.end(), std::greater<int>());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  // From the last, a run of neighbours at a time.
  for (size_t i = 0; i < rows.size();) {
    const int last = rows[i];
    if (last < 0 || last >= size()) {
      ++i;
      continue;
    }
    int first = last;
    while (++i < rows.size() && rows[i] == first - 1 && rows[i] >= 0) --first;
    beginRemoveRows(QModelIndex(), first, last);
    items_.erase(items_.begin() + first, items_.begin() + last + 1);
    endRemoveRows();
  }
}

void ContentsModel::SetPicture(int generation, int row,
                               const QVariant& picture) {
  if (generation != generation_ || row < 0 || row >= size()) return;
  items_[row].picture = picture;
  items_[row].stale = false;
  const QModelIndex changed = index(row);
  Q_EMIT dataChanged(changed, changed, {Qt::DecorationRole});
}

void ContentsModel::SetIcon(int image, const QVariant& icon) {
  if (image < 0 || image >= 6) return;
  icons_[image] = icon;
  // Thumbnails never show these icons, so in that form there is nothing to repaint.
  if (!items_.empty() && form_ != ContentsForm::kThumbnails) {
    Q_EMIT dataChanged(index(0), index(size() - 1), {Qt::DecorationRole});
  }
}

void ContentsModel::WantPicture(int row) const {
  if (form_ != ContentsForm::kThumbnails || row < 0 || row >= size()) return;
  const Row& item = items_[static_cast<size_t>(row)];
  if ((item.picture.isValid() && !item.stale) || item.asked) return;
  item.asked = true;  // each picture is asked for once per listing
  Q_EMIT pictureWanted(generation_, row);
}

void ContentsModel::RenewPictures() {
  for (Row& row : items_) {
    row.asked = false;
    row.stale = row.picture.isValid();
  }
}

int ContentsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : size();
}

QVariant ContentsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= size()) return {};
  const Row& row = items_[index.row()];
  switch (role) {
    case Qt::DisplayRole:
      return Shown(row.item.text);
    case Qt::ToolTipRole:
      // A caption has room for two lines under its picture: an artist's
      // albums all read "Artist - Year - " there. In a report form the view
      // shows one only where a row's text is cut.
      if (form_ != ContentsForm::kThumbnails) return {};
      return Shown(row.item.text);
    case Qt::DecorationRole:
      if (form_ != ContentsForm::kThumbnails) return icons_[row.item.image];
      WantPicture(index.row());
      return row.picture.isValid() ? row.picture : placeholder_;
    case kImageRole:
      return row.item.image;
    default:
      return {};
  }
}

}  // namespace vellumix
