// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/dragged_files.h"

#include <algorithm>

#include "common/path.h"
#include "library/scan.h"
#include "library/text_order.h"
#include "playback/player.h"

namespace vellumix {

// Turns chosen rows into file paths, and paths into the bytes of a URI list. Both row functions
// expand an album through AlbumTrackFiles, which reads the folder anew on each call and gives an
// empty list for a format index out of range, an empty mask or an unreadable folder. They append
// in the order of the rows given, so a repeated row repeats its files.
std::vector<std::string> AlbumTrackFiles(
    const AlbumRecord& record, const std::vector<std::string>& formats) {
  if (record.format_index >= formats.size()) return {};
  const std::string& mask = formats[record.format_index];
  std::vector<ListedEntry> listing;
  if (mask.empty() || !ListFolder(record.folder_path, &listing)) return {};
  std::vector<std::string> names;
  for (const ListedEntry& entry : listing) {
    if (MatchesFindMask(entry.name, mask)) names.push_back(entry.name);
  }
  // The ContentsList's order: every item of an album has the same prefix.
  const TextOrder order;
  // Names that differ only in case compare equal; the stable sort leaves those in the order of the
  // listing.
  std::stable_sort(names.begin(), names.end(),
                   [&order](const std::string& a, const std::string& b) {
                     return order.Compare(a, b) < 0;
                   });
  std::vector<std::string> files;
  files.reserve(names.size());
  for (const std::string& name : names) {
    files.push_back(record.folder_path + "/" + name);
  }
  return files;
}

std::vector<std::string> AlbumStoreFiles(
    const AlbumStore& store, const std::vector<int>& rows,
    const std::vector<std::string>& formats) {
  std::vector<std::string> files;
  for (int row : rows) {
    // A row outside the store is passed over, and the others still count.
    if (row < 0 || row >= store.size()) continue;
    std::vector<std::string> tracks =
        AlbumTrackFiles(*store.Record(row), formats);
    files.insert(files.end(), std::make_move_iterator(tracks.begin()),
                 std::make_move_iterator(tracks.end()));
  }
  return files;
}

std::vector<std::string> ContentsFiles(
    const ContentsModel& contents, const std::vector<int>& rows,
    bool album_list, int32_t scheme_track,
    const std::vector<std::string>& formats) {
  std::vector<std::string> files;
  for (int row : rows) {
    if (row < 0 || row >= contents.size()) continue;
    const ContentsItem& item = contents.Item(row);
    std::string entry =
        PlaylistEntry(item, contents.form(), album_list, scheme_track);
    // An entry equal to the folder path stands for the whole album and is expanded to its tracks;
    // other entries are handed on as they are.
    if (entry == item.record->folder_path) {
      std::vector<std::string> tracks = AlbumTrackFiles(*item.record, formats);
      files.insert(files.end(), std::make_move_iterator(tracks.begin()),
                   std::make_move_iterator(tracks.end()));
    } else {
      files.push_back(std::move(entry));
    }
  }
  return files;
}

QByteArray FileUriList(const std::vector<std::string>& paths) {
  QByteArray list;
  for (const std::string& path : paths) {
    if (path.empty() || path.front() != '/') continue;  // not a file URL
    list += "file://";
    list += QByteArray::fromRawData(path.data(),
                                    static_cast<qsizetype>(path.size()))
                .toPercentEncoding("/");
    list += "\r\n";
  }
  return list;
}

}  // namespace vellumix
