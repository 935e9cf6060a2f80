// A list model whose rows are kept in an order. New rows are merged into
// place in one pass, and every persistent index (the selection, the current
// row) moves with its row. Rows that arrive in many batches wait in a queue
// until they are a fair part of the rows, so that a library of n rows costs
// O(n log n) however it arrives, not one pass over every row per batch.
#ifndef VELLUMIX_LIBRARY_SORTED_LIST_MODEL_H_
#define VELLUMIX_LIBRARY_SORTED_LIST_MODEL_H_

#include <QAbstractListModel>
#include <algorithm>
#include <iterator>
#include <numeric>
#include <vector>

namespace vellumix {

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

  // Queued rows are merged once they are this part of the shown rows.
  static constexpr size_t kQueueShare = 8;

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
    std::vector<Row> merged;
    merged.reserve(rows->size());
    for (size_t at = 0; at < order.size(); ++at) {
      moved_to[static_cast<size_t>(order[at])] = static_cast<int>(at);
      merged.push_back(std::move((*rows)[static_cast<size_t>(order[at])]));
    }
    *rows = std::move(merged);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& index : from) {
      to.append(this->index(moved_to[static_cast<size_t>(index.row())],
                            index.column()));
    }
    changePersistentIndexList(from, to);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    return true;
  }

  // Holds `added` back in `queue` and merges the queue into `rows` once it is
  // large enough: each merge grows the rows by a share, so the passes over
  // them add up to a few times their number. True when rows were added.
  template <typename Row, typename Less>
  bool QueueRows(std::vector<Row>* rows, std::vector<Row>* queue,
                 std::vector<Row> added, const Less& less) {
    queue->insert(queue->end(), std::make_move_iterator(added.begin()),
                  std::make_move_iterator(added.end()));
    if (queue->empty() || queue->size() * kQueueShare < rows->size()) {
      return false;
    }
    return FlushRows(rows, queue, less);
  }

  // Merges whatever waits in `queue`. True when rows were added.
  template <typename Row, typename Less>
  bool FlushRows(std::vector<Row>* rows, std::vector<Row>* queue,
                 const Less& less) {
    if (queue->empty()) return false;
    std::vector<Row> added = std::move(*queue);
    queue->clear();
    MergeRows(rows, std::move(added), less);
    return true;
  }
};

}  // namespace vellumix

#endif  // VELLUMIX_LIBRARY_SORTED_LIST_MODEL_H_
