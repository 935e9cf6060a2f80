// The AlbumTree: Favorites, Latest and Music, with the albums under Music
// grouped by artist. Every item carries an AlbumStore row.
#ifndef VELLUMIX_APP_ALBUM_TREE_VIEW_H_
#define VELLUMIX_APP_ALBUM_TREE_VIEW_H_

#include <QTreeWidget>
#include <vector>

#include "app/icons.h"
#include "library/album_store.h"

namespace vellumix {

class AlbumTreeView : public QTreeWidget {
  Q_OBJECT

 public:
  explicit AlbumTreeView(QWidget* parent = nullptr);

  // The row an item carries: the roots carry 0, an artist its first album.
  static int RowOf(const QTreeWidgetItem* item);

  // Rebuilds every node from the store and expands Music.
  void BuildAlbumTree(const AlbumStore& store, bool remove_the,
                      const SmallIcons& icons);

  QTreeWidgetItem* favorites_root() const { return favorites_root_; }
  QTreeWidgetItem* latest_root() const { return latest_root_; }
  QTreeWidgetItem* music_root() const { return music_root_; }

  // The album node of store row `row`, or null.
  QTreeWidgetItem* AlbumItem(int row) const;

 private:
  QTreeWidgetItem* favorites_root_ = nullptr;
  QTreeWidgetItem* latest_root_ = nullptr;
  QTreeWidgetItem* music_root_ = nullptr;
  std::vector<QTreeWidgetItem*> album_items_;
};

}  // namespace vellumix

#endif  // VELLUMIX_APP_ALBUM_TREE_VIEW_H_
