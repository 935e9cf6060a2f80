// SPDX-License-Identifier: GPL-3.0-or-later
// What a drag out of the program hands over: the files of the albums and
// tracks dragged, as the file URLs a player, file manager or terminal reads.
#ifndef VELLUMIX_PLAYBACK_DRAGGED_FILES_H_
#define VELLUMIX_PLAYBACK_DRAGGED_FILES_H_

#include <QByteArray>
#include <cstdint>
#include <string>
#include <vector>

#include "library/album_store.h"
#include "library/contents.h"

namespace vellumix {

// The tracks of `record` that its Formats entry matches, as paths, in the
// order the ContentsList lists them; none when the folder cannot be read.
std::vector<std::string> AlbumTrackFiles(
    const AlbumRecord& record, const std::vector<std::string>& formats);

// The tracks of the given AlbumStore rows, album after album.
std::vector<std::string> AlbumStoreFiles(
    const AlbumStore& store, const std::vector<int>& rows,
    const std::vector<std::string>& formats);

// The files of the given ContentsList rows, in list order: a track item
// gives its file, an album item (of an album list or the thumbnails) its
// tracks.
std::vector<std::string> ContentsFiles(const ContentsModel& contents,
                                       const std::vector<int>& rows,
                                       bool album_list, int32_t scheme_track,
                                       const std::vector<std::string>& formats);

// A text/uri-list of `paths`: one file URL a line, each line ending with
// CR LF. The path's bytes are percent-encoded as they are, so a name that
// is not UTF-8 still names its file.
QByteArray FileUriList(const std::vector<std::string>& paths);

}  // namespace vellumix

#endif  // VELLUMIX_PLAYBACK_DRAGGED_FILES_H_
