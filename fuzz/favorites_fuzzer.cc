// SPDX-License-Identifier: GPL-3.0-or-later
// The favourites file of any bytes: its lines attached to albums, an
// addition and a removal, as the Favorites list does them.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "library/album_store.h"
#include "library/favorites.h"
#include "library/list_entry.h"

namespace {

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vellumix;
  FuzzedDataProvider input(data, size);
  std::vector<std::string> entries;
  for (int i = input.ConsumeIntegralInRange(0, 3); i > 0; --i) {
    entries.push_back(input.ConsumeRandomLengthString(40));
  }
  const int32_t scheme = input.ConsumeIntegralInRange<int32_t>(0, 1);
  const std::string contents = input.ConsumeRemainingBytesAsString();

  static const AlbumDirectory directory([] {
    std::vector<AlbumEntry> rows;
    for (const char* folder : {"/m/A", "/m/# OST/Heat", "/m/Live.2003"}) {
      auto record = std::make_shared<AlbumRecord>();
      record->folder_path = folder;
      rows.push_back({folder + 3, record});
    }
    return rows;
  }());
  const EntryRules rules{scheme, {"# OST"}};

  const std::vector<FavoriteLine> lines = FavoriteLines(contents);
  size_t at = 0;
  EntryAttacher attacher(&directory, &rules);
  for (const FavoriteLine& line : lines) {
    Check(line.begin == at && line.end > line.begin &&
          line.end <= contents.size());
    Check(line.text.find('\r') == std::string_view::npos);
    at = line.end;
    attacher.AttachPath(line.text, kFavoritesImage);
  }

  // An addition keeps every line and adds one line per writable entry.
  const std::string added = WithEntries(contents, entries);
  const std::vector<FavoriteLine> after = FavoriteLines(added);
  size_t writable = 0;
  for (const std::string& entry : entries) {
    writable +=
        !entry.empty() && entry.find_first_of("\r\n") == std::string::npos;
  }
  Check(after.size() >= lines.size() + writable);
  Check(added.empty() || added.ends_with("\r\n"));
  for (size_t i = 0; i < lines.size(); ++i) {
    Check(after[i].text == lines[i].text);
  }

  // A removal of every other line keeps the rest, byte for byte.
  std::vector<bool> dropped(lines.size());
  for (size_t i = 0; i < lines.size(); i += 2) dropped[i] = true;
  const std::string kept = WithoutLines(contents, lines, dropped);
  const std::vector<FavoriteLine> left = FavoriteLines(kept);
  Check(left.size() == lines.size() / 2);
  for (size_t i = 0; i < left.size(); ++i) {
    Check(left[i].text == lines[2 * i + 1].text);
  }
  return 0;
}
