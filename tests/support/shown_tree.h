// SPDX-License-Identifier: GPL-3.0-or-later
// The artists and albums that tree nodes show, read back through the model
// as the tree view reads them.
#ifndef VELLUMIX_TESTS_SUPPORT_SHOWN_TREE_H_
#define VELLUMIX_TESTS_SUPPORT_SHOWN_TREE_H_

#include <vector>

#include "library/album_tree.h"
#include "library/album_tree_model.h"

namespace vellumix::testing {

inline std::vector<TreeArtistNode> ShownTree(AlbumTreeModel::TreeNodes nodes) {
  AlbumTreeModel model;
  model.Build(std::move(nodes));
  std::vector<TreeArtistNode> artists;
  const QModelIndex music = model.MusicRoot();
  for (int a = 0; a < model.rowCount(music); ++a) {
    const QModelIndex artist = model.index(a, 0, music);
    artists.push_back({artist.data().toString().toStdString(),
                       AlbumTreeModel::StoreRowOf(artist),
                       {}});
    for (int b = 0; b < model.rowCount(artist); ++b) {
      const QModelIndex album = model.index(b, 0, artist);
      artists.back().albums.push_back({album.data().toString().toStdString(),
                                       AlbumTreeModel::StoreRowOf(album)});
    }
  }
  return artists;
}

}  // namespace vellumix::testing

#endif  // VELLUMIX_TESTS_SUPPORT_SHOWN_TREE_H_
