// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/album_tree_model.h"

#include <QCoreApplication>
#include <algorithm>
#include <utility>

#include "common/parallel_parts.h"

namespace vellumix {
namespace {

// The roots' texts, by position; translated when shown.
constexpr const char* kRootTexts[] = {
    QT_TRANSLATE_NOOP("vellumix::AlbumTreeModel", "Favorites"),
    QT_TRANSLATE_NOOP("vellumix::AlbumTreeModel", "Latest"),
    QT_TRANSLATE_NOOP("vellumix::AlbumTreeModel", "Music"),
};

// Copies `text` into `texts` at `*at`, which moves past it; where the text
// went and its size.
std::pair<uint32_t, uint32_t> PutText(const std::string& text,
                                      std::string* texts, size_t* at) {
  // The copy writes in place and never grows the block, so `texts` must already have its final
  // size. That is what lets several threads fill separate ranges of one string at once.
  std::copy(text.begin(), text.end(),
            texts->begin() + static_cast<std::ptrdiff_t>(*at));
  // std::exchange hands back the old offset while `*at` moves on: with `*at` at 10 and a text of 4
  // bytes, the pair is {10, 4} and `*at` becomes 14.
  return {static_cast<uint32_t>(std::exchange(*at, *at + text.size())),
          static_cast<uint32_t>(text.size())};
}

}  // namespace

AlbumTreeModel::AlbumTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

void AlbumTreeModel::Clear() {
  // An index carries a node's number, which means nothing once the nodes are replaced, so every
  // change of the tree goes through a reset that makes views drop theirs.
  beginResetModel();
  // Given back now, not when the next tree comes: `= {}` would only empty
  // them and keep their blocks.
  nodes_ = std::vector<Node>();
  album_nodes_ = std::vector<int>();
  texts_ = std::string();
  endResetModel();
}

void AlbumTreeModel::Build(const AlbumStore& store, bool remove_the) {
  // The store's size, not the plan's, sets the length of the row table, so each store row has a
  // slot to look up.
  Build(MakeNodes(PlanAlbumTree(store, remove_the), store.size()));
}

void AlbumTreeModel::Build(TreeNodes nodes) {
  beginResetModel();
  // The three move together: nodes hold offsets into the texts, and the row table holds numbers of
  // nodes.
  nodes_ = std::move(nodes.nodes_);
  album_nodes_ = std::move(nodes.album_nodes_);
  texts_ = std::move(nodes.texts_);
  endResetModel();
}

AlbumTreeModel::TreeNodes AlbumTreeModel::MakeNodes(
    const std::vector<TreeArtistNode>& artists, int store_rows) {
  TreeNodes tree;
  std::vector<Node>& nodes = tree.nodes_;
  const int artist_count = static_cast<int>(artists.size());
  const int first_artist = 3;
  // Where each artist's albums begin: the artists' parts are then filled at
  // once, each in its own place.
  // So are their texts, each artist's followed by its albums'.
  std::vector<int> first_album(artists.size());
  std::vector<size_t> first_text(artists.size());
  // Nodes lie as the three roots, then all artists, then all albums artist by artist, so siblings
  // are always adjacent. Two artists with 2 and 1 albums are nodes 3 and 4; their albums begin at
  // 5 and 7, and `next` ends at 8.
  int next = first_artist + artist_count;
  size_t text_size = 0;
  for (size_t a = 0; a < artists.size(); ++a) {
    first_album[a] = next;
    next += static_cast<int>(artists[a].albums.size());
    first_text[a] = text_size;
    text_size += artists[a].text.size();
    for (const TreeAlbumNode& album : artists[a].albums) {
      text_size += album.text.size();
    }
  }
  tree.texts_.resize(text_size);
  nodes.reserve(static_cast<size_t>(next));
  // The roots have no text of their own here, as data() takes it from kRootTexts. Their order must
  // match that array, the first values of Kind and the positions given to RootIndex.
  nodes.push_back({0, 0, 0, -1, 0, 0, 0, Kind::kFavorites});
  nodes.push_back({0, 0, 0, -1, 1, 0, 0, Kind::kLatest});
  nodes.push_back({0, 0, 0, -1, 2, first_artist, artist_count, Kind::kMusic});
  // Full size before the parts start: they assign to elements by number, and a vector that grew
  // meanwhile would move them.
  nodes.resize(static_cast<size_t>(next));
  tree.album_nodes_.assign(static_cast<size_t>(store_rows), -1);
  // Parts of about equal numbers of albums; an artist goes with the part
  // that holds its first album.
  const int albums = next - first_artist - artist_count;
  // Finds the first artist whose albums begin at or after the given album. With albums beginning
  // at nodes 5 and 7, album 0 gives artist 0, while albums 1 and 2 both give artist 1. A part's
  // end and the next part's start use the same look-up, so an artist cut by the boundary is filled
  // once, by the earlier part.
  const auto artist_at = [&](size_t album) {
    const int node = first_artist + artist_count + static_cast<int>(album);
    return static_cast<size_t>(
        std::lower_bound(first_album.begin(), first_album.end(), node) -
        first_album.begin());
  };
  RunInParts(
      static_cast<size_t>(albums), [&](size_t, size_t first, size_t last) {
        const size_t from = artist_at(first);
        // The last part runs to the end of the list, which also takes in a closing artist without
        // albums; the look-up would stop in front of it.
        const size_t to = last == static_cast<size_t>(albums) ? artists.size()
                                                              : artist_at(last);
        for (size_t a = from; a < to; ++a) {
          const TreeArtistNode& artist = artists[a];
          const int artist_node = first_artist + static_cast<int>(a);
          size_t text_at = first_text[a];
          const auto [name_at, name_size] =
              PutText(artist.text, &tree.texts_, &text_at);
          // Parent 2 is the Music root, and the place in the plan becomes the row shown, so
          // nothing is sorted here.
          nodes[static_cast<size_t>(artist_node)] = {
              name_at,
              name_size,
              artist.first_row,
              2,
              static_cast<int>(a),
              first_album[a],
              static_cast<int>(artist.albums.size()),
              Kind::kArtist};
          int at = first_album[a];
          int position = 0;
          for (const TreeAlbumNode& album : artist.albums) {
            // Rows in the plan must be below `store_rows` and distinct, as parts write to this
            // table without a lock.
            tree.album_nodes_[static_cast<size_t>(album.row)] = at;
            const auto [album_at, album_size] =
                PutText(album.text, &tree.texts_, &text_at);
            nodes[static_cast<size_t>(at++)] = {
                album_at,   album_size, album.row, artist_node,
                position++, 0,          0,         Kind::kAlbum};
          }
        }
      });
  return tree;
}

void AlbumTreeModel::SetIcons(const QVariant& favorites, const QVariant& latest,
                              const QVariant& music, const QVariant& node) {
  icons_[0] = favorites;
  icons_[1] = latest;
  icons_[2] = music;
  icons_[3] = node;
}

QModelIndex AlbumTreeModel::RootIndex(int position) const {
  // A root's position is also its node number.
  return nodes_.empty() ? QModelIndex() : IndexOf(position);
}

QModelIndex AlbumTreeModel::IndexOf(int node) const {
  return createIndex(nodes_[static_cast<size_t>(node)].position, 0,
                     static_cast<quintptr>(node));
}

const AlbumTreeModel::Node* AlbumTreeModel::NodeOf(
    const QModelIndex& index) const {
  // Indexes of another model, such as a proxy, are refused, since their ids are not node numbers
  // here. The pointer returned holds only until the next Build or Clear.
  if (!index.isValid() || index.model() != this ||
      index.internalId() >= nodes_.size()) {
    return nullptr;
  }
  return &nodes_[index.internalId()];
}

QModelIndex AlbumTreeModel::AlbumIndex(int row) const {
  if (row < 0 || static_cast<size_t>(row) >= album_nodes_.size() ||
      album_nodes_[static_cast<size_t>(row)] < 0) {
    return {};
  }
  return IndexOf(album_nodes_[static_cast<size_t>(row)]);
}

int AlbumTreeModel::StoreRowOf(const QModelIndex& index) {
  // Asks through the role instead of NodeOf, so an index of a proxy that passes the role on works
  // too. An invalid index gives 0, the same as a root or the album in row 0.
  return index.isValid() ? index.data(kStoreRowRole).toInt() : 0;
}

std::vector<int> AlbumTreeModel::AlbumRowsOf(const QModelIndex& index) const {
  const Node* node = NodeOf(index);
  if (node == nullptr) return {};
  if (node->kind == Kind::kAlbum) return {node->store_row};
  // Music has children, but they are artists, whose rows would not stand for its albums one by
  // one.
  if (node->kind != Kind::kArtist) return {};
  std::vector<int> rows;
  rows.reserve(static_cast<size_t>(node->child_count));
  for (int child = 0; child < node->child_count; ++child) {
    rows.push_back(
        nodes_[static_cast<size_t>(node->first_child + child)].store_row);
  }
  return rows;
}

QModelIndex AlbumTreeModel::index(int row, int column,
                                  const QModelIndex& parent) const {
  if (column != 0 || row < 0) return {};
  if (!parent.isValid()) {
    // At the top level the row is the node number, as the roots come first.
    return row < rowCount() ? IndexOf(row) : QModelIndex();
  }
  const Node* node = NodeOf(parent);
  if (node == nullptr || row >= node->child_count) return {};
  return IndexOf(node->first_child + row);
}

QModelIndex AlbumTreeModel::parent(const QModelIndex& child) const {
  const Node* node = NodeOf(child);
  if (node == nullptr || node->parent < 0) return {};
  return IndexOf(node->parent);
}

int AlbumTreeModel::rowCount(const QModelIndex& parent) const {
  // The roots are there even for an empty library; only before the first build or after Clear are
  // there no rows.
  if (!parent.isValid()) return nodes_.empty() ? 0 : 3;
  const Node* node = NodeOf(parent);
  return node ? node->child_count : 0;
}

int AlbumTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant AlbumTreeModel::data(const QModelIndex& index, int role) const {
  const Node* node = NodeOf(index);
  if (node == nullptr) return {};
  switch (role) {
    case Qt::DisplayRole:
      if (node->parent < 0) {  // the three roots are the program's own words
        return QCoreApplication::translate("vellumix::AlbumTreeModel",
                                           kRootTexts[node->position]);
      }
      // The texts follow one another without terminators, so the size has to be passed.
      return QString::fromUtf8(texts_.data() + node->text_at,
                               static_cast<qsizetype>(node->text_size));
    case Qt::DecorationRole:
      // Kind's values serve as icon numbers: 0 to 2 for the roots, while kArtist (3) and kAlbum
      // (4) both end at 3.
      return icons_[std::min(static_cast<int>(node->kind), 3)];
    case kStoreRowRole:
      return node->store_row;
    default:
      return {};
  }
}

Qt::ItemFlags AlbumTreeModel::flags(const QModelIndex& index) const {
  const Qt::ItemFlags flags = QAbstractItemModel::flags(index);
  const Node* node = NodeOf(index);
  if (node == nullptr) return flags;
  return node->kind == Kind::kArtist || node->kind == Kind::kAlbum
             ? flags | Qt::ItemIsDragEnabled
             : flags;
}

Qt::DropActions AlbumTreeModel::supportedDragActions() const {
  // Without this the base class would answer with the drop actions, which do not include links by
  // default.
  return Qt::CopyAction | Qt::LinkAction;
}

}  // namespace vellumix
