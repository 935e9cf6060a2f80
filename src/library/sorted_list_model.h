// SPDX-License-Identifier: GPL-3.0-or-later
// A list model whose rows are kept in an order. New rows are merged into
// place in one pass, and every persistent index (the selection, the current
// row) moves with its row.
#ifndef VELLUMIX_LIBRARY_SORTED_LIST_MODEL_H_
#define VELLUMIX_LIBRARY_SORTED_LIST_MODEL_H_

#include <QAbstractListModel>
#include <QCollatorSortKey>
#include <algorithm>
#include <iterator>
#include <memory>
#include <numeric>
#include <utility>
#include <vector>

namespace vellumix {

// A row's collation key, made when a merge first needs it. QCollatorSortKey
// has no move constructor: moved as it is, every row that a growing vector
// or a merge moves would touch the key's shared count, a cache miss when
// another thread made it. Its protected constructor lets a class derived
// from it start empty, so a move here swaps the key's pointer and touches
// nothing, and the key needs no block of its own.
class RowKey : private QCollatorSortKey {
 public:
  RowKey() : QCollatorSortKey(nullptr) {}
  RowKey(RowKey&& other) noexcept : QCollatorSortKey(nullptr) { swap(other); }
  RowKey& operator=(RowKey&& other) noexcept {
    if (this == &other) return *this;
    swap(other);
    // Merges mostly move into emptied rows, so this rarely frees a key.
    if (other.made()) {
      RowKey discarded(std::move(other));  // leaves `other` empty
    }
    return *this;
  }
  RowKey(const RowKey& other) = default;
  RowKey& operator=(const RowKey& other) = default;

  bool made() const { return d != nullptr; }
  void Make(const QCollatorSortKey& key) { QCollatorSortKey::operator=(key); }
  bool operator<(const RowKey& other) const { return compare(other) < 0; }
};

class SortedListModel : public QAbstractListModel {
 public:
  // Rows may be dragged out, as copies or links of their files; never moved.
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    const Qt::ItemFlags flags = QAbstractListModel::flags(index);
    return index.isValid() ? flags | Qt::ItemIsDragEnabled : flags;
  }
  Qt::DropActions supportedDragActions() const override {
    return Qt::CopyAction | Qt::LinkAction;
  }

 protected:
  using QAbstractListModel::QAbstractListModel;

  // Adds `added` at the end, in the order given.
  template <typename Row>
  void AppendRows(std::vector<Row>* rows, std::vector<Row> added) {
    if (added.empty()) return;
    const int first = static_cast<int>(rows->size());
    beginInsertRows(QModelIndex(), first,
                    first + static_cast<int>(added.size()) - 1);
    if (rows->empty()) {
      *rows = std::move(added);
    } else {
      rows->insert(rows->end(), std::make_move_iterator(added.begin()),
                   std::make_move_iterator(added.end()));
    }
    endInsertRows();
  }

  // Adds `added` to `rows`, which are in `less` order, so that both are in
  // that order afterwards; equal rows keep the older first. Returns whether
  // rows moved.
  template <typename Row, typename Less>
  bool MergeRows(std::vector<Row>* rows, std::vector<Row> added,
                 const Less& less) {
    if (added.empty()) return false;
    std::stable_sort(added.begin(), added.end(), less);
    const size_t first = rows->size();
    const bool in_order = first == 0 || !less(added.front(), rows->back());
    AppendRows(rows, std::move(added));
    if (in_order) return false;
    // Which old row each new row is; the merge compares rows, not numbers.
    std::vector<int> order(rows->size());
    std::iota(order.begin(), order.end(), 0);
    std::inplace_merge(order.begin(),
                       order.begin() + static_cast<std::ptrdiff_t>(first),
                       order.end(), [rows, &less](int a, int b) {
                         return less((*rows)[static_cast<size_t>(a)],
                                     (*rows)[static_cast<size_t>(b)]);
                       });
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> moved_to(order.size());
    for (size_t at = 0; at < order.size(); ++at) {
      moved_to[static_cast<size_t>(order[at])] = static_cast<int>(at);
    }
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& index : from) {
      to.append(this->index(moved_to[static_cast<size_t>(index.row())],
                            index.column()));
    }
    // In place, a cycle at a time: a second array of rows would double the
    // memory of a large store for a moment. `order` becomes the scratch
    // copy of where each row goes.
    order = std::move(moved_to);
    for (size_t at = 0; at < order.size(); ++at) {
      while (order[at] != static_cast<int>(at)) {
        const size_t target = static_cast<size_t>(order[at]);
        std::swap((*rows)[at], (*rows)[target]);
        std::swap(order[at], order[target]);
      }
    }
    changePersistentIndexList(from, to);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    return true;
  }
};

}  // namespace vellumix

#endif  // VELLUMIX_LIBRARY_SORTED_LIST_MODEL_H_
