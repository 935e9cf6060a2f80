// Letting chance choose: a random album of the library, and ten random
// tracks drawn from the track index, uniformly over its bytes.
#ifndef VELLUMIX_PLAYBACK_RANDOM_PICKS_H_
#define VELLUMIX_PLAYBACK_RANDOM_PICKS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/random.h"
#include "library/contents.h"
#include "library/list_entry.h"

namespace vellumix {

// A track drawn from the index: its album line and its name (the track
// line without its marker).
struct DrawnTrack {
  std::string_view folder;
  std::string_view name;
};

// Draws `count` tracks from the track index `index`: a byte offset at a
// time, taking the track line that holds it (a line feed belongs to the
// line after it) and drawing again on an album line. An index that holds no
// track line gives none. Each draw touches only the bytes between the drawn
// offset and the album line before it.
std::vector<DrawnTrack> DrawTracks(std::string_view index, int count,
                                   RandomGenerator* generator);

class RandomPicks {
 public:
  static constexpr int kRandomTracks = 10;

  // The store row of a random album of `album_count`; -1 when there is none.
  int RandomAlbum(int album_count, uint32_t tick);

  // Ten tracks from the index file at `index_path`, as the items of an
  // unsorted album list; a track whose album is gone adds none. Empty when
  // the file is missing or empty.
  std::vector<ContentsItem> RandomTracks(const std::string& index_path,
                                         uint32_t tick,
                                         const AlbumDirectory& directory,
                                         const EntryRules& rules);

 private:
  RandomGenerator generator_;
};

}  // namespace vellumix

#endif  // VELLUMIX_PLAYBACK_RANDOM_PICKS_H_
