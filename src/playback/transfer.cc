// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/transfer.h"

#include "common/text.h"

namespace vellumix {
namespace {

// The text after the first `separator`; nothing when it has none.
bool AfterFirst(const std::string& text, std::string_view separator,
                std::string* rest) {
  const size_t at = text.find(separator);
  if (at == std::string::npos) return false;
  *rest = text.substr(at + separator.size());
  return true;
}

}  // namespace

std::string WithListExtension(const std::string& chosen,
                              const std::string& extension) {
  if (FindText(1, chosen, extension) > 0) return chosen;
  return chosen + extension;
}

std::string TrackNumberName(const std::string& source_name,
                            const std::string& text) {
  const std::string title = MidText(source_name, 5, source_name.size());
  if (title.find(" - ") != std::string::npos) return title;
  // A text without " - " is all artist.
  const std::string artist = text.substr(0, text.find(" - "));
  return artist + " - " + title;
}

std::vector<TransferCopy> PlanTransfer(const ContentsModel& contents,
                                       const std::vector<int>& rows,
                                       bool album_list, int32_t scheme_track,
                                       const std::string& target_folder) {
  std::vector<TransferCopy> copies;
  copies.reserve(rows.size());
  for (int row : rows) {
    const ContentsItem& item = contents.Item(row);
    std::string source_name;
    std::string target_name;
    if (album_list) {
      if (AfterFirst(item.text, " \\ ", &source_name)) {
        // The artist comes from the album's part of the text, never from
        // the file name behind it.
        target_name =
            scheme_track == 1
                ? source_name
                : TrackNumberName(source_name,
                                  item.text.substr(0, item.text.find(" \\ ")));
      }
    } else if (scheme_track == 0) {
      if (!AfterFirst(item.text, " - ", &source_name)) source_name = item.text;
      target_name = TrackNumberName(source_name, item.text);
    } else {
      source_name = item.text;
      target_name = item.text;
    }
    TransferCopy copy;
    // A name that would leave the target folder names no file of ours.
    if (!source_name.empty() && target_name.find('/') == std::string::npos &&
        target_name != "." && target_name != "..") {
      copy.source = item.record->folder_path + "/" + source_name;
      copy.target = target_folder + "/" + target_name;
    }
    copies.push_back(std::move(copy));
  }
  return copies;
}

}  // namespace vellumix
