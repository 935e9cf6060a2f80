#include "library/album_tree.h"

#include <QString>
#include <algorithm>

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

NameParts SplitDisplayName(const std::string& display_name, bool remove_the) {
  // One pass finds the first " : " and the first " - "; " : " wins.
  const std::string_view name = display_name;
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
  if (cut == std::string_view::npos) return {display_name, display_name};
  NameParts parts{std::string(name.substr(0, cut)),
                  std::string(name.substr(cut + 3))};
  if (remove_the && parts.artist.compare(0, 4, "The ") == 0) {
    parts.artist.erase(0, 4);
  }
  return parts;
}

namespace {

template <typename NameOf>
std::vector<TreeArtistNode> Plan(int rows, const NameOf& name_of,
                                 bool remove_the) {
  std::vector<TreeArtistNode> artists;
  // Runs whose rows spell the artist the same way and use one separator are
  // in order already: their album texts differ only after a common prefix.
  std::vector<bool> needs_sort;
  std::string previous;
  std::string_view previous_separator;
  for (int row = 0; row < rows; ++row) {
    const std::string& name = name_of(row);
    NameParts parts = SplitDisplayName(name, remove_the);
    // What stands before the album part: the artist as spelled and the
    // separator.
    const std::string_view separator = std::string_view(name).substr(
        0, name.size() - std::min(name.size(), parts.album.size()));
    const bool same_bytes = row > 0 && parts.artist == previous;
    if (row == 0 ||
        (!same_bytes && CompareWithoutCase(parts.artist, previous) != 0)) {
      artists.push_back({parts.artist, row, {}});
      needs_sort.push_back(false);
    } else if (!same_bytes || separator != previous_separator) {
      needs_sort.back() = true;
    }
    artists.back().albums.push_back({std::move(parts.album), row});
    previous = std::move(parts.artist);
    previous_separator = separator;
  }
  const TextOrder order;
  for (size_t i = 0; i < artists.size(); ++i) {
    if (needs_sort[i]) SortSiblings(&artists[i].albums, order);
  }
  SortSiblings(&artists, order);
  return artists;
}

}  // namespace

std::vector<TreeArtistNode> PlanAlbumTree(const AlbumStore& store,
                                          bool remove_the) {
  return Plan(
      store.size(),
      [&](int row) -> const std::string& { return store.DisplayName(row); },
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
