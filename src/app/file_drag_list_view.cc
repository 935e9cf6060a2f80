// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/file_drag_list_view.h"

#include <QDrag>
#include <QIcon>
#include <QImage>
#include <QItemSelectionModel>
#include <QMimeData>
#include <algorithm>

#include "playback/dragged_files.h"

namespace vellumix {
namespace {

QPixmap DragPicture(const QModelIndex& index) {
  constexpr int kSize = 48;
  const QVariant decoration = index.data(Qt::DecorationRole);
  if (decoration.canConvert<QImage>()) {
    const QImage image = decoration.value<QImage>();
    if (!image.isNull()) {
      // A thumbnail made for a dense screen stays as sharp, and as large.
      const int pixels = qRound(kSize * image.devicePixelRatio());
      return QPixmap::fromImage(image.scaled(
          pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
  }
  return decoration.value<QIcon>().pixmap(kSize / 2);
}

// What a selection holds of its ranges, as selectedIndexes() would list it.
bool IsSelectable(const QModelIndex& index) {
  const Qt::ItemFlags flags = index.flags();
  return flags.testFlag(Qt::ItemIsSelectable) &&
         flags.testFlag(Qt::ItemIsEnabled);
}

}  // namespace

void StartFileDrag(QAbstractItemView* view,
                   const std::vector<std::string>& files) {
  const QByteArray uris = FileUriList(files);
  if (uris.isEmpty()) return;  // nothing that a target could open
  auto* data = new QMimeData;
  data->setData(QStringLiteral("text/uri-list"), uris);
  auto* drag = new QDrag(view);
  drag->setMimeData(data);
  const QPixmap picture = DragPicture(view->currentIndex());
  if (!picture.isNull()) drag->setPixmap(picture);
  drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
}

FileDragListView::FileDragListView(QWidget* parent) : QListView(parent) {
  AllowDragOut();
}

void FileDragListView::AllowDragOut() {
  setDragDropMode(QAbstractItemView::DragOnly);
  setDefaultDropAction(Qt::CopyAction);
}

std::vector<int> FileDragListView::SelectedRows() const {
  // Read as ranges: a list of an index per item costs milliseconds when
  // every album is selected.
  const QItemSelection selection = selectionModel()->selection();
  size_t count = 0;
  for (const QItemSelectionRange& range : selection) {
    count += static_cast<size_t>(range.height());
  }
  std::vector<int> rows;
  rows.reserve(count);
  for (const QItemSelectionRange& range : selection) {
    for (int row = range.top(); row <= range.bottom(); ++row) {
      if (IsSelectable(
              range.model()->index(row, range.left(), range.parent()))) {
        rows.push_back(row);
      }
    }
  }
  // One range lists its rows in order already.
  if (selection.size() > 1) std::sort(rows.begin(), rows.end());
  return rows;
}

bool FileDragListView::HasSelectedRows() const {
  for (const QItemSelectionRange& range : selectionModel()->selection()) {
    for (int row = range.top(); row <= range.bottom(); ++row) {
      if (IsSelectable(
              range.model()->index(row, range.left(), range.parent()))) {
        return true;
      }
    }
  }
  return false;
}

void FileDragListView::startDrag(Qt::DropActions) {
  if (files_) StartFileDrag(this, files_(SelectedRows()));
}

}  // namespace vellumix
