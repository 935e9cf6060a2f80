// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/album_tree_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "app/file_drag_list_view.h"

namespace vellumix {

AlbumTreeView::AlbumTreeView(const SmallIcons& icons, QWidget* parent)
    : QTreeView(parent), model_(new AlbumTreeModel(this)) {
  setHeaderHidden(true);
  setRootIsDecorated(true);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setDragDropMode(QAbstractItemView::DragOnly);
  setDefaultDropAction(Qt::CopyAction);
  model_->SetIcons(icons.favorites, icons.latest, icons.music,
                   WithSelectedIcon(icons.folder, icons.music));
  setModel(model_);
}

void AlbumTreeView::BuildAlbumTree(const AlbumStore& store, bool remove_the) {
  BuildAlbumTree(AlbumTreeModel::MakeNodes(PlanAlbumTree(store, remove_the),
                                           store.size()));
}

void AlbumTreeView::BuildAlbumTree(AlbumTreeModel::TreeNodes nodes) {
  model_->Build(std::move(nodes));
  expand(model_->MusicRoot());
  scrollTo(model_->FavoritesRoot());
}

void AlbumTreeView::ExpandArtists(bool expand) {
  const QModelIndex music = model_->MusicRoot();
  const int artists = model_->rowCount(music);
  setUpdatesEnabled(false);
  // With a layout pending, the view only notes each artist's state; laid
  // out one by one, each change would search and shift the visible rows.
  scheduleDelayedItemsLayout();
  for (int artist = 0; artist < artists; ++artist) {
    setExpanded(model_->index(artist, 0, music), expand);
  }
  // Runs the single pending layout now, while painting is still off, so the rows are painted once
  // in their final places.
  executeDelayedItemsLayout();
  setUpdatesEnabled(true);
}

void AlbumTreeView::mousePressEvent(QMouseEvent* event) {
  input_modifiers_ = event->modifiers();
  QTreeView::mousePressEvent(event);
}

void AlbumTreeView::keyPressEvent(QKeyEvent* event) {
  input_modifiers_ = event->modifiers();
  QTreeView::keyPressEvent(event);
}

QItemSelectionModel::SelectionFlags AlbumTreeView::selectionCommand(
    const QModelIndex& index, const QEvent* event) const {
  // The mouse below the last row keeps the selection, as the platform's
  // tree does: the list, and what the commands act on, stay as shown.
  if (!index.isValid() && event != nullptr &&
      (event->type() == QEvent::MouseButtonPress ||
       event->type() == QEvent::MouseButtonDblClick ||
       event->type() == QEvent::MouseMove ||
       event->type() == QEvent::MouseButtonRelease)) {
    return QItemSelectionModel::NoUpdate;
  }
  return QTreeView::selectionCommand(index, event);
}

void AlbumTreeView::startDrag(Qt::DropActions) {
  if (!files_) return;
  // The node pressed, which single selection has made the selected one.
  const QModelIndexList selected = selectionModel()->selectedIndexes();
  if (selected.isEmpty()) return;
  const std::vector<int> rows = model_->AlbumRowsOf(selected.first());
  if (!rows.empty()) StartFileDrag(this, files_(rows));
}

void AlbumTreeView::SelectItem(const QModelIndex& index) {
  // Cleared before the selection moves; otherwise a Ctrl held at the last click would still count
  // for this selection.
  input_modifiers_ = Qt::NoModifier;
  if (!index.isValid()) {
    selectionModel()->clear();  // the current item goes too
    return;
  }
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

}  // namespace vellumix
