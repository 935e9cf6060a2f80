// SPDX-License-Identifier: GPL-3.0-or-later
// How the albums group into artists for the tree: the artist is cut out of
// each display name, consecutive rows of one artist share a node, and
// siblings stand in the tree's alphabetical order.
#ifndef VELLUMIX_LIBRARY_ALBUM_TREE_H_
#define VELLUMIX_LIBRARY_ALBUM_TREE_H_

#include <string>
#include <string_view>
#include <vector>

#include "library/album_store.h"

namespace vellumix {

struct NameParts {
  std::string artist;
  std::string album;
};

// Splits at the first " : ", else at the first " - "; without either, both
// parts are the whole name. With `remove_the`, a leading "The " leaves the
// artist part.
NameParts SplitDisplayName(const std::string& display_name, bool remove_the);

// The same parts as views into `display_name`.
struct NameViews {
  std::string_view artist;
  std::string_view album;
};
NameViews SplitDisplayNameViews(std::string_view display_name, bool remove_the);

struct TreeAlbumNode {
  std::string text;
  int row;
};

struct TreeArtistNode {
  std::string text;
  int first_row;  // the first album of its run of rows
  std::vector<TreeAlbumNode> albums;
};

// The artist nodes under Music with their album nodes, each list in sibling
// order.
std::vector<TreeArtistNode> PlanAlbumTree(const AlbumStore& store,
                                          bool remove_the);
// The same for albums that will be the store's rows in this order.
std::vector<TreeArtistNode> PlanAlbumTree(const std::vector<AlbumEntry>& rows,
                                          bool remove_the);
std::vector<TreeArtistNode> PlanAlbumTree(const AlbumStore::PreparedRows& rows,
                                          bool remove_the);

}  // namespace vellumix

#endif  // VELLUMIX_LIBRARY_ALBUM_TREE_H_
