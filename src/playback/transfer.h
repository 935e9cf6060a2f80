// SPDX-License-Identifier: GPL-3.0-or-later
// Taking tracks out of the program: the names of playlists and text lists
// the user saves, and the copies a transfer makes, named so that they make
// sense outside their album folders.
#ifndef VELLUMIX_PLAYBACK_TRANSFER_H_
#define VELLUMIX_PLAYBACK_TRANSFER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "library/contents.h"

namespace vellumix {

// The name chosen in the save dialog with `extension` (".m3u", ".txt")
// appended unless it holds it anywhere, in exactly that case.
std::string WithListExtension(const std::string& chosen,
                              const std::string& extension);

// The "Track# - Title" rule: `source_name` without its first five
// characters, behind the artist of `text` (the text up to its first " - ")
// unless what is left still holds " - ".
std::string TrackNumberName(const std::string& source_name,
                            const std::string& text);

// One copy of a transfer. An item that names no track has an empty source:
// it copies nothing, but counts.
struct TransferCopy {
  std::string source;
  std::string target;
};

// The copies of the given ContentsList rows into `target_folder`, in list
// order. `album_list` says the list shows an album list, whose items name
// the album, " \\ " and the file; otherwise it shows the tracks of albums.
std::vector<TransferCopy> PlanTransfer(const ContentsModel& contents,
                                       const std::vector<int>& rows,
                                       bool album_list, int32_t scheme_track,
                                       const std::string& target_folder);

}  // namespace vellumix

#endif  // VELLUMIX_PLAYBACK_TRANSFER_H_
