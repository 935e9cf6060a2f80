// SPDX-License-Identifier: GPL-3.0-or-later
// The track index as the search and the random tracks read it, from a file
// of any bytes: the search for a word taken from the input, and ten random
// draws.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/random.h"
#include "library/album_store.h"
#include "library/list_entry.h"
#include "library/search.h"
#include "playback/random_picks.h"

namespace {

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vellumix;
  FuzzedDataProvider input(data, size);
  // The word and the seed are read first, because the index text takes all the remaining bytes.
  const std::string word = input.ConsumeRandomLengthString(16);
  const uint32_t seed = input.ConsumeIntegral<uint32_t>();
  const std::string bytes = input.ConsumeRemainingBytesAsString();

  static const SearchLowering lowering;
  // Built once per process, as nothing in it depends on the input. Its folders include an empty
  // one and one that starts with a backslash.
  static const AlbumDirectory directory([] {
    std::vector<AlbumEntry> rows;
    for (const char* folder : {"/m/A", "/m/B", "", "\\m"}) {
      auto record = std::make_shared<AlbumRecord>();
      record->folder_path = folder;
      rows.push_back({std::string("x") + folder, record});
    }
    return rows;
  }());
  const EntryRules rules{1, {"# OST"}};

  const TrackIndex index(bytes, lowering);
  for (size_t i = 0; i < index.line_count(); ++i) {
    // A line's album is found at or before the line itself, so index 0 can only be its own album.
    Check(index.AlbumOf(i) <= i && index.IsAlbumLine(index.AlbumOf(i)));
    Check(index.Line(i).find('\r') == std::string_view::npos);
  }
  Check(index.line_count() == 0 || index.IsAlbumLine(0));
  const std::vector<ContentsItem> hits =
      SortItems(SearchTracks(index, SearchWords(QString::fromStdString(word)),
                             directory, rules, lowering));
  // A line gives at most one hit. Each hit needs a record, even when the input names a folder that
  // is not among the four above.
  Check(hits.size() <= index.line_count());
  for (const ContentsItem& hit : hits) Check(hit.record != nullptr);

  RandomGenerator generator;
  // Seeding from the input makes a saved input repeat the same draws.
  generator.RandomSeed(seed);
  for (const DrawnTrack& track : DrawTracks(bytes, 10, &generator)) {
    Check(track.folder.find_first_of("\r\n") == std::string_view::npos);
    Check(track.name.find_first_of("\r\n") == std::string_view::npos);
    // The drawn folder and name point into bytes rather than owning copies, so bytes must outlive
    // the tracks. The folder may not start before the buffer, nor the name end after it.
    Check(track.folder.data() >= bytes.data() &&
          track.name.data() + track.name.size() <= bytes.data() + bytes.size());
  }
  return 0;
}
