// SPDX-License-Identifier: GPL-3.0-or-later
// The album cache read from its file as a cached start reads it: in parts
// at once, each part checking its records, then sorted when out of order.
// Whatever the cuts, the parts must agree with one pass over the contents:
// damaged for both or for neither, and then the same albums.
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "library/album_store.h"
#include "library/library_files.h"

namespace {

std::unique_ptr<QTemporaryDir>& Folder() {
  static std::unique_ptr<QTemporaryDir> folder;
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // In memory when possible: every input is a file.
  const QString shm = QStringLiteral("/dev/shm");
  Folder() = std::make_unique<QTemporaryDir>(
      QDir(shm).exists() ? shm + QStringLiteral("/vellumix-fuzz-XXXXXX")
                         : QDir::tempPath() + QStringLiteral("/fuzz-XXXXXX"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vellumix;
  if (size == 0) return 0;
  const size_t format_count = data[0] % 4;
  const std::string_view contents(reinterpret_cast<const char*>(data) + 1,
                                  size - 1);
  static const std::string path =
      Folder()->filePath(QStringLiteral("cache.002")).toStdString();
  FILE* file = fopen(path.c_str(), "wb");
  if (file == nullptr ||
      fwrite(contents.data(), 1, contents.size(), file) != contents.size() ||
      fclose(file) != 0) {
    fprintf(stderr, "cannot write %s\n", path.c_str());
    __builtin_trap();
  }
  AlbumStore store;
  const AlbumCacheState state = ReadAlbumCache(path, format_count, &store);
  std::optional<std::vector<AlbumEntry>> one_pass =
      ParseAlbumCache(contents, format_count);
  if ((state == AlbumCacheState::kDamaged) != !one_pass.has_value() ||
      state == AlbumCacheState::kAbsent) {
    __builtin_trap();
  }
  if (!one_pass) {
    if (store.size() != 0) __builtin_trap();
    return 0;
  }
  SortAlbumCache(&*one_pass);
  if (static_cast<size_t>(store.size()) != one_pass->size()) __builtin_trap();
  for (int row = 0; row < store.size(); ++row) {
    const AlbumEntry& album = (*one_pass)[static_cast<size_t>(row)];
    const AlbumRecord& record = *store.Record(row);
    if (store.DisplayName(row) != album.display_name ||
        record.folder_path != album.record->folder_path ||
        record.format_index != album.record->format_index ||
        record.folder_time != album.record->folder_time) {
      __builtin_trap();
    }
  }
  return 0;
}
