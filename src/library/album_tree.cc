// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/album_tree.h"

#include <QString>
#include <algorithm>

#include "common/parallel_parts.h"
#include "library/text_order.h"

namespace vellumix {
namespace {

// Sorts `nodes` by their text as the tree orders siblings; equal texts keep
// the order in which they were inserted. Nodes taken from the sorted store
// are mostly in order already, which one pass of comparisons confirms.
template <typename Node>
void SortSiblings(std::vector<Node>* nodes, const TextOrder& order) {
  bool sorted = true;
  for (size_t i = 1; i < nodes->size() && sorted; ++i) {
    sorted = order.Compare((*nodes)[i - 1].text, (*nodes)[i].text) <= 0;
  }
  if (sorted) return;
  std::vector<std::pair<QCollatorSortKey, size_t>> keys;
  keys.reserve(nodes->size());
  for (size_t i = 0; i < nodes->size(); ++i) {
    keys.emplace_back(order.Key((*nodes)[i].text), i);
  }
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
    return a.first.compare(b.first) < 0;
  });
  std::vector<Node> ordered;
  ordered.reserve(nodes->size());
  for (const auto& key : keys)
    ordered.push_back(std::move((*nodes)[key.second]));
  *nodes = std::move(ordered);
}

}  // namespace

NameViews SplitDisplayNameViews(std::string_view name, bool remove_the) {
  // One pass finds the first " : " and the first " - "; " : " wins.
  size_t colon = std::string_view::npos, dash = std::string_view::npos;
  for (size_t at = name.find(' ');
       at != std::string_view::npos && at + 2 < name.size();
       at = name.find(' ', at + 1)) {
    if (name[at + 2] != ' ') continue;
    if (name[at + 1] == ':') {
      colon = at;
      break;
    }
    if (name[at + 1] == '-' && dash == std::string_view::npos) dash = at;
  }
  const size_t cut = colon != std::string_view::npos ? colon : dash;
  if (cut == std::string_view::npos) return {name, name};
  NameViews parts{name.substr(0, cut), name.substr(cut + 3)};
  if (remove_the && parts.artist.substr(0, 4) == "The ") {
    parts.artist.remove_prefix(4);
  }
  return parts;
}

NameParts SplitDisplayName(const std::string& display_name, bool remove_the) {
  const NameViews parts = SplitDisplayNameViews(display_name, remove_the);
  return {std::string(parts.artist), std::string(parts.album)};
}

namespace {

// The artists of a run of rows, each with a flag: its albums may be out of
// order.
struct PlannedPart {
  std::vector<TreeArtistNode> artists;
  std::vector<bool> needs_sort;
};

// What stands before the album part of `name`: the artist as spelled and
// the separator.
std::string_view ArtistPrefix(std::string_view name, const NameViews& parts) {
  return name.substr(0,
                     name.size() - std::min(name.size(), parts.album.size()));
}

template <typename NameOf>
PlannedPart PlanRows(int from, int to, const NameOf& name_of, bool remove_the) {
  PlannedPart part;
  // Runs whose rows spell the artist the same way and use one separator are
  // in order already: their album texts differ only after a common prefix.
  std::string_view previous;  // the rows' names outlive the plan
  std::string_view previous_separator;
  for (int row = from; row < to; ++row) {
    const std::string& name = name_of(row);
    const NameViews parts = SplitDisplayNameViews(name, remove_the);
    const std::string_view separator = ArtistPrefix(name, parts);
    const bool same_bytes = row > from && parts.artist == previous;
    if (row == from ||
        (!same_bytes && CompareWithoutCase(parts.artist, previous) != 0)) {
      part.artists.push_back({std::string(parts.artist), row, {}});
      part.needs_sort.push_back(false);
    } else if (!same_bytes || separator != previous_separator) {
      part.needs_sort.back() = true;
    }
    part.artists.back().albums.push_back({std::string(parts.album), row});
    previous = parts.artist;
    previous_separator = separator;
  }
  return part;
}

template <typename NameOf>
std::vector<TreeArtistNode> Plan(int rows, const NameOf& name_of,
                                 bool remove_the) {
  std::vector<PlannedPart> parts(kMaxParts);
  const std::vector<size_t> starts = RunInParts(
      static_cast<size_t>(rows), [&](size_t i, size_t from, size_t to) {
        parts[i] = PlanRows(static_cast<int>(from), static_cast<int>(to),
                            name_of, remove_the);
      });
  PlannedPart all;
  for (size_t p = 0; p < starts.size(); ++p) {
    PlannedPart& part = parts[p];
    size_t first = 0;
    if (p > 0 && !part.artists.empty()) {
      // The same artist on both sides of the seam is one node, as one pass
      // over the rows would have made it.
      const int row = static_cast<int>(starts[p]);
      const NameViews before =
          SplitDisplayNameViews(name_of(row - 1), remove_the);
      const NameViews after = SplitDisplayNameViews(name_of(row), remove_the);
      const bool same_bytes = after.artist == before.artist;
      if (same_bytes || CompareWithoutCase(after.artist, before.artist) == 0) {
        TreeArtistNode& joined = all.artists.back();
        for (TreeAlbumNode& album : part.artists.front().albums) {
          joined.albums.push_back(std::move(album));
        }
        all.needs_sort.back() = all.needs_sort.back() ||
                                part.needs_sort.front() || !same_bytes ||
                                ArtistPrefix(name_of(row), after) !=
                                    ArtistPrefix(name_of(row - 1), before);
        first = 1;
      }
    }
    for (size_t a = first; a < part.artists.size(); ++a) {
      all.artists.push_back(std::move(part.artists[a]));
      all.needs_sort.push_back(part.needs_sort[a]);
    }
  }
  const TextOrder order;
  for (size_t i = 0; i < all.artists.size(); ++i) {
    if (all.needs_sort[i]) SortSiblings(&all.artists[i].albums, order);
  }
  SortSiblings(&all.artists, order);
  return std::move(all.artists);
}

}  // namespace

std::vector<TreeArtistNode> PlanAlbumTree(const AlbumStore& store,
                                          bool remove_the) {
  return Plan(
      store.size(),
      [&](int row) -> const std::string& { return store.DisplayName(row); },
      remove_the);
}

std::vector<TreeArtistNode> PlanAlbumTree(const AlbumStore::PreparedRows& rows,
                                          bool remove_the) {
  return Plan(
      static_cast<int>(rows.size()),
      [&](int row) -> const std::string& {
        return rows.DisplayName(static_cast<size_t>(row));
      },
      remove_the);
}

std::vector<TreeArtistNode> PlanAlbumTree(const std::vector<AlbumEntry>& rows,
                                          bool remove_the) {
  return Plan(
      static_cast<int>(rows.size()),
      [&](int row) -> const std::string& {
        return rows[static_cast<size_t>(row)].display_name;
      },
      remove_the);
}

}  // namespace vellumix
