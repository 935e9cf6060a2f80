#include "library/library_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QStandardPaths>

#include "common/atomic_file.h"
#include "common/numbers.h"
#include "common/path.h"
#include "library/scan.h"

namespace vellumix {
namespace {

bool Writable(std::string_view text) {
  return text.find_first_of("\r\n") == std::string_view::npos;
}

bool ReadWholeFile(const std::string& path, std::string* contents) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  contents->clear();
  char buffer[1 << 16];
  ssize_t got;
  while ((got = read(fd, buffer, sizeof buffer)) != 0) {
    if (got < 0) {
      if (errno == EINTR) continue;
      close(fd);
      return false;
    }
    contents->append(buffer, static_cast<size_t>(got));
  }
  close(fd);
  return true;
}

}  // namespace

std::string TempFolder(const std::string& program_name) {
  const std::string folder =
      QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
          .toStdString() +
      "/" + program_name;
  mkdir(folder.c_str(), 0700);  // private: the files name the user's music
  return folder;
}

std::string AlbumCachePath(const std::string& program_name) {
  return TempFolder(program_name) + "/" + program_name + ".002";
}

std::string TrackIndexPath(const std::string& program_name) {
  return TempFolder(program_name) + "/" + program_name + ".001";
}

bool WriteAlbumCache(const AlbumStore& store, const std::string& path) {
  AtomicFileWriter writer(path);
  for (int row = 0; row < store.size(); ++row) {
    const std::string& name = store.DisplayName(row);
    const AlbumRecord& record = *store.Record(row);
    if (!Writable(name) || !Writable(record.folder_path)) continue;
    writer.Write(name);
    writer.Write("\r\n");
    writer.Write(record.folder_path);
    writer.Write("\r\n");
    writer.Write(std::to_string(record.format_index));
    writer.Write("\r\n");
    writer.Write(std::to_string(record.folder_time));
    writer.Write("\r\n");
  }
  return writer.Commit();
}

std::vector<AlbumEntry> ParseAlbumCache(std::string_view contents) {
  const size_t nul = contents.find('\0');
  if (nul != std::string_view::npos) contents = contents.substr(0, nul);
  std::vector<AlbumEntry> albums;
  size_t line_number = 0;
  size_t at = 0;
  while (true) {
    const size_t cr = contents.find('\r', at);
    if (cr == std::string_view::npos) break;  // text after the last CR
    const std::string_view line = contents.substr(at, cr - at);
    at = cr + 2;  // the LF after the CR
    switch (line_number++ % 4) {
      case 0:
        albums.push_back({std::string(line), std::make_shared<AlbumRecord>()});
        break;
      case 1:
        albums.back().record->folder_path = std::string(line);
        break;
      case 2:
        albums.back().record->format_index = TextToNumber(line);
        break;
      case 3:
        albums.back().record->folder_time = TextToNumber(line);
        break;
    }
    if (at >= contents.size()) break;
  }
  return albums;
}

void ReadAlbumCache(const std::string& path, AlbumStore* store) {
  std::string contents;
  if (!ReadWholeFile(path, &contents)) return;
  store->AddAlbums(ParseAlbumCache(contents));
}

std::vector<IndexedAlbum> TrackIndexSnapshot(
    const AlbumStore& store, const std::vector<std::string>& formats) {
  std::vector<IndexedAlbum> albums;
  albums.reserve(static_cast<size_t>(store.size()));
  for (int row = 0; row < store.size(); ++row) {
    const AlbumRecord& record = *store.Record(row);
    albums.push_back({record.folder_path,
                      record.format_index < formats.size()
                          ? formats[record.format_index]
                          : std::string()});
  }
  return albums;
}

bool WriteTrackIndex(const std::vector<IndexedAlbum>& albums,
                     const std::string& path, std::stop_token stop) {
  AtomicFileWriter writer(path);
  std::vector<ListedEntry> listing;
  for (const IndexedAlbum& album : albums) {
    if (stop.stop_requested()) return false;
    if (!Writable(album.folder_path)) continue;
    writer.Write(album.folder_path);
    writer.Write("\r\n");
    if (album.mask.empty() || !ListFolder(album.folder_path, &listing)) {
      continue;
    }
    for (const ListedEntry& entry : listing) {
      if (!MatchesFindMask(entry.name, album.mask) || !Writable(entry.name)) {
        continue;
      }
      writer.Write("\\");  // the track marker
      writer.Write(entry.name);
      writer.Write("\r\n");
    }
  }
  return writer.Commit();
}

}  // namespace vellumix
