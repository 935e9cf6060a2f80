// SPDX-License-Identifier: GPL-3.0-or-later
// The play queue's entries from ContentsList items of any bytes (album
// folders and track names as the disk gives them), and the Play menu's
// caption and enqueue command from a player's desktop entry.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/contents.h"
#include "library/search.h"
#include "playback/player.h"

namespace {

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vellumix;
  FuzzedDataProvider input(data, size);
  const ContentsForm form = input.PickValueInArray(
      {ContentsForm::kTracks, ContentsForm::kSortedAlbums,
       ContentsForm::kUnsortedAlbums, ContentsForm::kThumbnails});
  const bool album_list = input.ConsumeBool();
  const int32_t scheme_track = input.ConsumeIntegralInRange<int32_t>(0, 1);
  ContentsModel contents;
  contents.Reset(form);
  std::vector<ContentsItem> items;
  // The index holds each album with track lines of any bytes, or not at
  // all; an album it does not hold is listed from a folder that is not
  // there.
  std::string index;
  const int count = input.ConsumeIntegralInRange<int>(0, 16);
  for (int i = 0; i < count; ++i) {
    auto record = std::make_shared<AlbumRecord>();
    record->folder_path =
        "/nonexistent-fuzz/" + input.ConsumeRandomLengthString(512);
    record->format_index = input.ConsumeIntegralInRange<uint32_t>(0, 2);
    if (input.ConsumeBool()) {
      index += record->folder_path + "\r\n";
      const int tracks = input.ConsumeIntegralInRange<int>(0, 4);
      for (int t = 0; t < tracks; ++t) {
        index += "\\" + input.ConsumeRandomLengthString(64) + "\r\n";
      }
    }
    items.push_back({input.ConsumeRandomLengthString(512), record, 0});
  }
  contents.AddItems(std::move(items));
  std::vector<int> rows;
  for (int row = 0; row < contents.size(); ++row) rows.push_back(row);
  TrackSource source;
  source.formats = {"*", "*.mp3"};
  if (!index.empty()) source.index = std::make_shared<const TrackIndex>(index);
  const std::optional<PlayQueue> queue = BuildPlayQueue(
      QueueEntries(contents, rows, album_list, scheme_track), source);
  Check(queue.has_value());
  // Whole lines only: every CR is the start of a line end, every LF its end.
  for (size_t at = 0; at < queue->text.size(); ++at) {
    if (queue->text[at] == '\r') {
      Check(at + 1 < queue->text.size() && queue->text[at + 1] == '\n');
      ++at;
    } else {
      Check(queue->text[at] != '\n');
    }
  }
  Check(queue->last_entry.find_first_of("\r\n") == std::string::npos);

  PlayerInfo player;
  player.found = input.ConsumeBool();
  player.command_line = input.ConsumeRandomLengthString(512);
  player.name = input.ConsumeRandomLengthString(128);
  player.executable = input.ConsumeRandomLengthString(128);
  Check(!PlayMenuCaption(player).empty());
  const std::string playlist = input.ConsumeRemainingBytesAsString();
  if (const auto command = EnqueueCommand(player.executable, playlist)) {
    // The playlist is one argument of its own, never split or merged.
    Check(command->size() >= 2 && command->back() == playlist);
  }
  return 0;
}
