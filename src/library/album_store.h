// SPDX-License-Identifier: GPL-3.0-or-later
// The albums of the library: one record per album folder, in rows sorted by
// display name in the user's locale without regard to case.
#ifndef VELLUMIX_LIBRARY_ALBUM_STORE_H_
#define VELLUMIX_LIBRARY_ALBUM_STORE_H_

#include <QCollatorSortKey>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "library/sorted_list_model.h"
#include "library/text_order.h"

class QTimer;

namespace vellumix {

struct AlbumRecord {
  std::string folder_path;    // absolute, without a trailing '/'
  uint32_t format_index = 0;  // the Formats entry that found its tracks
  uint32_t folder_time = 0;   // high 32 bits of 100-ns ticks since 1601
};

// Shared once complete, so that a list item or a writer never reads a freed
// record, and nobody changes one that others hold.
using AlbumRef = std::shared_ptr<const AlbumRecord>;

struct AlbumEntry {
  std::string display_name;
  AlbumRef record;
  RowKey key = {};  // the display name's collation key, when made already
  uint64_t folded_hash = 0;  // the store's own, made as the entry joins it
};

class AlbumStore : public SortedListModel {
  Q_OBJECT

  // A row is the entry it was made from: a whole library's entries become
  // rows without being moved again.
  using Row = AlbumEntry;

 public:
  // Rows made ready off the window thread, in the store's order, with their
  // look-up tables: an empty store takes them without further work.
  class PreparedRows {
   public:
    size_t size() const { return rows_.size(); }
    const std::string& DisplayName(size_t i) const {
      return rows_[i].display_name;
    }

   private:
    friend class AlbumStore;
    std::vector<Row> rows_;
    std::vector<int> by_name_;
    std::vector<int> by_record_;
    bool keyed_ = true;
  };

  // Puts `entries` in the store's order, making the keys that are missing;
  // equal names keep their order. Any thread.
  static void SortEntries(std::vector<AlbumEntry>* entries);
  // Adds `added` at the end of `entries` as a run in the store's order;
  // `runs` holds where each run begins. A run is merged with the one before
  // while that is no longer and both are small, so that entries that come
  // in batches are mostly in order when the last one is in. Any thread.
  static void AddSortedRun(std::vector<AlbumEntry> added,
                           std::vector<AlbumEntry>* entries,
                           std::vector<size_t>* runs);
  // SortEntries for entries made by AddSortedRun.
  static void SortRuns(std::vector<AlbumEntry>* entries,
                       std::vector<size_t> runs);
  // Frees the entries' keys, in parts at once. Rows without keys are keyed
  // again only if a merge needs them. Any thread.
  static void DropKeys(std::vector<AlbumEntry>* entries);
  // Takes the entries' keys out of them, so that they are freed where they
  // hold nobody up. Any thread.
  static std::vector<RowKey> TakeKeys(std::vector<AlbumEntry>* entries);
  // `entries` must be in the store's order. Any thread. `alongside`, when
  // given, runs on the rows while their look-up tables are made.
  static PreparedRows PrepareRows(
      std::vector<AlbumEntry> entries,
      const std::function<void(const PreparedRows&)>& alongside = {});
  // Takes rows from PrepareRows: whole when the store is empty, merged into
  // their places otherwise.
  void AddPreparedRows(PreparedRows prepared);

  explicit AlbumStore(QObject* parent = nullptr);
  ~AlbumStore() override;

  // Adds rows at their sorted places; a name equal to existing ones goes
  // after them. Rows still queued come in too.
  void AddAlbums(std::vector<AlbumEntry> entries);
  void AddAlbum(std::string display_name, AlbumRef record);
  // Adds rows that are already in the store's order, as the album cache
  // keeps them, without sorting them again when the store is empty.
  void AddSortedAlbums(std::vector<AlbumEntry> entries);
  // For a load that delivers many batches: the rows wait until they are a
  // fair part of the store, then go to their places all at once.
  void QueueAlbums(std::vector<AlbumEntry> entries);
  // Adds every row that waits.
  void FlushAlbums();

  int size() const { return static_cast<int>(rows_.size()); }
  const std::string& DisplayName(int row) const {
    return rows_[row].display_name;
  }
  const AlbumRef& Record(int row) const { return rows_[row].record; }

  // The first row whose display name equals `name` apart from case; -1 when
  // there is none.
  int FindAlbum(const std::string& name) const;
  // The row that holds `record`; -1 when none does.
  int RowOf(const AlbumRecord* record) const;

  // Drops every row. Records still held elsewhere stay valid. The rows are
  // freed by FreeDroppedRows beside the load that follows, and what is left
  // once no load has asked for a while on a thread of their own: tens of
  // thousands of them take longer than the window thread may be held.
  void ClearAlbumStore();
  // Frees up to `count` of the rows dropped by ClearAlbumStore, here. A load
  // that frees as many as each batch brings makes the new rows' blocks where
  // the old ones were, as at a start, rather than beside them.
  void FreeDroppedRows(size_t count);

  // What every row shows beside its text.
  void SetRowIcon(const QVariant& icon);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index,
                int role = Qt::DisplayRole) const override;

 private:
  static void HashNames(std::vector<Row>* rows);
  static std::vector<Row> MakeRows(std::vector<AlbumEntry> entries);
  static void EnsureKeys(std::vector<Row>* rows, const TextOrder& order);
  // Frees `rows` a slice at a time, off the window thread; the rest at once
  // when `stop` is requested.
  static void FreeInSlices(std::vector<Row>* rows, const std::stop_token& stop);
  // Hands the dropped rows still here to a thread that frees them.
  void DisposeDroppedRows();
  void Merge(std::vector<Row> added, bool all);
  // Brings the look-ups of `rows` up to date after rows were added from
  // `old_size` on, and the rows before it `moved` or not.
  static void Reindex(const std::vector<Row>& rows, size_t old_size, bool moved,
                      std::vector<int>* by_name, std::vector<int>* by_record);

  // Queued rows are merged once they are this part of the rows, so that a
  // load of n rows in many batches costs a few passes over them in all.
  static constexpr size_t kQueueShare = 8;

  TextOrder order_;
  std::vector<Row> rows_;
  std::vector<Row> queue_;
  bool rows_keyed_ = true;  // every row has its key
  QVariant row_icon_;
  // Open-addressing tables of rows, by folded-name hash and by record, at
  // most half full; -1 marks a free slot. Rows go in in row order, so along
  // one probe sequence equal names come first row first.
  std::vector<int> by_name_;
  std::vector<int> by_record_;
  std::vector<Row> dropped_;  // cleared, not yet freed
  QTimer* dispose_timer_;
  std::jthread disposer_;
};

// The order of the Latest list: -1 when a is newer than b, +1 otherwise, so
// equal times compare as if a were the older.
int CompareNewestFirst(const AlbumRecord& a, const AlbumRecord& b);

}  // namespace vellumix

#endif  // VELLUMIX_LIBRARY_ALBUM_STORE_H_
