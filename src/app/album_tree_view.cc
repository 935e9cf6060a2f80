#include "app/album_tree_view.h"

#include <QHeaderView>

#include "library/album_tree.h"

namespace vellumix {
namespace {

constexpr int kRowRole = Qt::UserRole;

QTreeWidgetItem* NewItem(const std::string& text, int row, const QIcon& icon) {
  auto* item = new QTreeWidgetItem;
  item->setText(0, QString::fromUtf8(text.data(),
                                     static_cast<qsizetype>(text.size())));
  item->setData(0, kRowRole, row);
  item->setIcon(0, icon);
  return item;
}

}  // namespace

AlbumTreeView::AlbumTreeView(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setRootIsDecorated(true);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
}

int AlbumTreeView::RowOf(const QTreeWidgetItem* item) {
  return item ? item->data(0, kRowRole).toInt() : 0;
}

void AlbumTreeView::BuildAlbumTree(const AlbumStore& store, bool remove_the,
                                   const SmallIcons& icons) {
  clear();
  favorites_root_ = NewItem("Favorites", 0, icons.favorites);
  latest_root_ = NewItem("Latest", 0, icons.latest);
  music_root_ = NewItem("Music", 0, icons.music);
  addTopLevelItems({favorites_root_, latest_root_, music_root_});

  const QIcon node_icon = WithSelectedIcon(icons.folder, icons.music);
  album_items_.assign(static_cast<size_t>(store.size()), nullptr);
  QList<QTreeWidgetItem*> artists;
  for (const TreeArtistNode& artist : PlanAlbumTree(store, remove_the)) {
    QTreeWidgetItem* artist_item =
        NewItem(artist.text, artist.first_row, node_icon);
    QList<QTreeWidgetItem*> albums;
    albums.reserve(static_cast<qsizetype>(artist.albums.size()));
    for (const TreeAlbumNode& album : artist.albums) {
      QTreeWidgetItem* album_item = NewItem(album.text, album.row, node_icon);
      album_items_[static_cast<size_t>(album.row)] = album_item;
      albums.push_back(album_item);
    }
    artist_item->addChildren(albums);
    artists.push_back(artist_item);
  }
  music_root_->addChildren(artists);  // in one go: one update, not thousands
  expandItem(music_root_);
  scrollToItem(favorites_root_);
}

QTreeWidgetItem* AlbumTreeView::AlbumItem(int row) const {
  if (row < 0 || static_cast<size_t>(row) >= album_items_.size()) return nullptr;
  return album_items_[static_cast<size_t>(row)];
}

}  // namespace vellumix
