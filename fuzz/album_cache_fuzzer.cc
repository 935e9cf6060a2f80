// SPDX-License-Identifier: GPL-3.0-or-later
// The album cache as read at a cached start: checked record by record,
// then planned into the tree, as PrepareAlbumCache does with a file of any
// bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "library/album_tree.h"
#include "library/library_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool remove_the = (data[0] & 1) != 0;
  const size_t format_count = (data[0] >> 1) % 8;
  const std::string_view contents(reinterpret_cast<const char*>(data) + 1,
                                  size - 1);
  const std::optional<std::vector<vellumix::AlbumEntry>> albums =
      vellumix::ParseAlbumCache(contents, format_count);
  if (!albums) return 0;
  // What is taken is exactly what the writer writes: written again, the
  // same bytes.
  std::string written;
  for (const vellumix::AlbumEntry& album : *albums) {
    const vellumix::AlbumRecord& record = *album.record;
    if (record.format_index >= format_count) __builtin_trap();
    written += album.display_name + "\r\n" + record.folder_path + "\r\n" +
               std::to_string(record.format_index) + "\r\n" +
               std::to_string(record.folder_time) + "\r\n";
  }
  if (written != contents) __builtin_trap();
  const std::vector<vellumix::TreeArtistNode> tree =
      vellumix::PlanAlbumTree(*albums, remove_the);
  // Every album lands under exactly one artist, at a row of its own.
  size_t planned = 0;
  for (const vellumix::TreeArtistNode& artist : tree) {
    for (const vellumix::TreeAlbumNode& album : artist.albums) {
      if (album.row < 0 || static_cast<size_t>(album.row) >= albums->size()) {
        __builtin_trap();
      }
      ++planned;
    }
  }
  if (planned != albums->size()) __builtin_trap();
  return 0;
}
