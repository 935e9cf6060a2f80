// A list model whose rows are kept in an order: batches of new rows are
// appended and merged into place, one pass over the rows per batch instead
// of one shift of the rows per new row.
#ifndef VELLUMIX_LIBRARY_SORTED_LIST_MODEL_H_
#define VELLUMIX_LIBRARY_SORTED_LIST_MODEL_H_

#include <QAbstractListModel>
#include <algorithm>
#include <iterator>
#include <vector>

namespace vellumix {

class SortedListModel : public QAbstractListModel {
 protected:
  using QAbstractListModel::QAbstractListModel;

  // Adds `added` to `rows`, which hold this model's rows; with `sorted`,
  // both are in `less` order afterwards, equal rows keeping the older first.
  template <typename Row, typename Less>
  void AddRows(std::vector<Row>* rows, std::vector<Row> added, bool sorted,
               const Less& less) {
    if (added.empty()) return;
    if (sorted) std::stable_sort(added.begin(), added.end(), less);
    const int first = static_cast<int>(rows->size());
    beginInsertRows(QModelIndex(), first,
                    first + static_cast<int>(added.size()) - 1);
    rows->insert(rows->end(), std::make_move_iterator(added.begin()),
                 std::make_move_iterator(added.end()));
    endInsertRows();
    if (sorted && first > 0 && less((*rows)[first], (*rows)[first - 1])) {
      Q_EMIT layoutAboutToBeChanged();
      std::inplace_merge(rows->begin(), rows->begin() + first, rows->end(),
                         less);
      Q_EMIT layoutChanged();
    }
  }
};

}  // namespace vellumix

#endif  // VELLUMIX_LIBRARY_SORTED_LIST_MODEL_H_
