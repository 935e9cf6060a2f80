// SPDX-License-Identifier: GPL-3.0-or-later
// The AlbumTree's model: "Favorites", "Latest" and "Music" at the top, the
// artists under Music and their albums under them. Nodes are plain values in
// one array, so a tree of tens of thousands of albums builds in a moment.
#ifndef VELLUMIX_LIBRARY_ALBUM_TREE_MODEL_H_
#define VELLUMIX_LIBRARY_ALBUM_TREE_MODEL_H_

#include <QAbstractItemModel>
#include <cstdint>
#include <string>
#include <vector>

#include "library/album_store.h"
#include "library/album_tree.h"

namespace vellumix {

class AlbumTreeModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  enum Role { kStoreRowRole = Qt::UserRole };
  enum class Kind { kFavorites, kLatest, kMusic, kArtist, kAlbum };

 private:
  // A node's text lies in its tree's one block of texts: a library's
  // worth of small strings would each be an allocation, spread over the
  // heaps of the threads that planned them and freed a Refresh later.
  struct Node {
    uint32_t text_at;
    uint32_t text_size;
    int store_row;
    int parent;    // -1 for a root
    int position;  // among its siblings
    int first_child;
    int child_count;
    Kind kind;
  };

 public:
  // Every node of a tree, made off the window thread from a plan: a model
  // takes them whole.
  class TreeNodes {
   private:
    friend class AlbumTreeModel;
    std::vector<Node> nodes_;
    std::vector<int> album_nodes_;
    std::string texts_;
  };
  // Any thread.
  static TreeNodes MakeNodes(const std::vector<TreeArtistNode>& artists,
                             int store_rows);

  explicit AlbumTreeModel(QObject* parent = nullptr);

  // Replaces every node by the roots and the store's artists and albums.
  void Build(const AlbumStore& store, bool remove_the);
  // The same from nodes made for the store's rows.
  void Build(TreeNodes nodes);
  // Removes every node.
  void Clear();

  // Icons: the three roots', and the artists' and albums' one.
  void SetIcons(const QVariant& favorites, const QVariant& latest,
                const QVariant& music, const QVariant& node);

  // Invalid before the first build.
  QModelIndex FavoritesRoot() const { return RootIndex(0); }
  QModelIndex LatestRoot() const { return RootIndex(1); }
  QModelIndex MusicRoot() const { return RootIndex(2); }
  // The album node of store row `row`; invalid when there is none.
  QModelIndex AlbumIndex(int row) const;

  // The store row a node carries: 0 for the roots, an artist's first album.
  static int StoreRowOf(const QModelIndex& index);
  // The store rows of the albums a node stands for, in tree order: an
  // album's own, an artist's albums'; none for a root.
  std::vector<int> AlbumRowsOf(const QModelIndex& index) const;

  QModelIndex index(int row, int column,
                    const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index,
                int role = Qt::DisplayRole) const override;
  // Artists and albums may be dragged out, as copies or links of their
  // files; never moved.
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  Qt::DropActions supportedDragActions() const override;

 private:
  QModelIndex RootIndex(int position) const;
  QModelIndex IndexOf(int node) const;
  const Node* NodeOf(const QModelIndex& index) const;

  std::vector<Node> nodes_;
  std::vector<int> album_nodes_;  // store row -> node
  std::string texts_;             // the artists' and albums' texts
  QVariant icons_[4];
};

}  // namespace vellumix

#endif  // VELLUMIX_LIBRARY_ALBUM_TREE_MODEL_H_
