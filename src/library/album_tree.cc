#include "library/album_tree.h"

#include <QCollator>
#include <QString>
#include <algorithm>

#include "common/text.h"

namespace vellumix {
namespace {

QString Shown(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Sorts `nodes` by their text as the tree orders siblings; equal texts keep
// the order in which they were inserted.
template <typename Node>
void SortSiblings(std::vector<Node>* nodes, const QCollator& collator) {
  std::vector<std::pair<QCollatorSortKey, size_t>> keys;
  keys.reserve(nodes->size());
  for (size_t i = 0; i < nodes->size(); ++i) {
    keys.emplace_back(collator.sortKey(Shown((*nodes)[i].text).toCaseFolded()),
                      i);
  }
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
    return a.first.compare(b.first) < 0;
  });
  std::vector<Node> sorted;
  sorted.reserve(nodes->size());
  for (const auto& key : keys) sorted.push_back(std::move((*nodes)[key.second]));
  *nodes = std::move(sorted);
}

}  // namespace

NameParts SplitDisplayName(const std::string& display_name, bool remove_the) {
  int p = FindText(1, display_name, " : ");
  if (p == 0) p = FindText(1, display_name, " - ");
  if (p == 0) return {display_name, display_name};
  const size_t cut = static_cast<size_t>(p) - 1;
  NameParts parts{LeftText(display_name, cut),
                  MidText(display_name, cut + 3, display_name.size())};
  if (remove_the && parts.artist.compare(0, 4, "The ") == 0) {
    parts.artist.erase(0, 4);
  }
  return parts;
}

std::vector<TreeArtistNode> PlanAlbumTree(const AlbumStore& store,
                                          bool remove_the) {
  std::vector<TreeArtistNode> artists;
  QString previous;
  bool have_previous = false;
  for (int row = 0; row < store.size(); ++row) {
    NameParts parts = SplitDisplayName(store.DisplayName(row), remove_the);
    const QString artist = Shown(parts.artist);
    if (!have_previous ||
        artist.compare(previous, Qt::CaseInsensitive) != 0) {
      artists.push_back({std::move(parts.artist), row, {}});
    }
    artists.back().albums.push_back({std::move(parts.album), row});
    store.Record(row)->store_index = row;
    previous = artist;
    have_previous = true;
  }
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  for (TreeArtistNode& artist : artists) SortSiblings(&artist.albums, collator);
  SortSiblings(&artists, collator);
  return artists;
}

}  // namespace vellumix
