// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/file_drag_list_view.h"

#include <QDrag>
#include <QIcon>
#include <QImage>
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
  std::vector<int> rows;
  for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
    rows.push_back(index.row());
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

void FileDragListView::startDrag(Qt::DropActions) {
  if (files_) StartFileDrag(this, files_(SelectedRows()));
}

}  // namespace vellumix
