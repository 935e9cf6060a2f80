// SPDX-License-Identifier: GPL-3.0-or-later
// The AlbumTree pane: a view over the AlbumTreeModel.
#ifndef VELLUMIX_APP_ALBUM_TREE_VIEW_H_
#define VELLUMIX_APP_ALBUM_TREE_VIEW_H_

#include <QTreeView>
#include <functional>
#include <string>
#include <vector>

#include "app/icons.h"
#include "library/album_store.h"
#include "library/album_tree_model.h"

namespace vellumix {

class AlbumTreeView : public QTreeView {
  Q_OBJECT

 public:
  // The files of the given store rows, album after album.
  using FilesOfAlbums =
      std::function<std::vector<std::string>(const std::vector<int>& rows)>;

  AlbumTreeView(const SmallIcons& icons, QWidget* parent = nullptr);

  // An album node drags out its album's tracks, an artist node those of all
  // its albums.
  void SetDraggedFiles(FilesOfAlbums files) { files_ = std::move(files); }

  AlbumTreeModel* tree_model() const { return model_; }

  // Rebuilds every node from the store, expands Music and shows the top.
  void BuildAlbumTree(const AlbumStore& store, bool remove_the);
  // The same from nodes already made for the store's rows.
  void BuildAlbumTree(AlbumTreeModel::TreeNodes nodes);

  QModelIndex favorites_root() const { return model_->FavoritesRoot(); }
  QModelIndex latest_root() const { return model_->LatestRoot(); }
  QModelIndex music_root() const { return model_->MusicRoot(); }

  // Opens (or closes) every artist under Music; Music itself and the other
  // roots stay as they are.
  void ExpandArtists(bool expand);

  // Makes `index` the current item, selected; invalid removes the selection.
  void SelectItem(const QModelIndex& index);

  // The modifier keys of the click or key that moved the selection last.
  Qt::KeyboardModifiers input_modifiers() const { return input_modifiers_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  QItemSelectionModel::SelectionFlags selectionCommand(
      const QModelIndex& index, const QEvent* event) const override;
  void startDrag(Qt::DropActions supported_actions) override;

 private:
  FilesOfAlbums files_;
  Qt::KeyboardModifiers input_modifiers_;
  AlbumTreeModel* model_;
};

}  // namespace vellumix

#endif  // VELLUMIX_APP_ALBUM_TREE_VIEW_H_
