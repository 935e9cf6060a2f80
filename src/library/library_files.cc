#include "library/library_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "common/atomic_file.h"
#include "common/numbers.h"
#include "common/path.h"
#include "library/scan.h"
#include "library/text_order.h"

namespace vellumix {
namespace {

bool Writable(std::string_view text) {
  return text.find_first_of("\r\n") == std::string_view::npos;
}

bool ReadWholeFile(const std::string& path, std::string* contents) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  if (fstat(fd, &info) != 0) {
    close(fd);
    return false;
  }
  // Read whole in as few calls as the size allows; a file that grows while
  // being read still arrives whole.
  contents->resize(static_cast<size_t>(info.st_size) + 1);
  size_t have = 0;
  while (true) {
    if (have == contents->size()) contents->resize(contents->size() * 2 + 4096);
    const ssize_t got =
        read(fd, contents->data() + have, contents->size() - have);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      close(fd);
      return false;
    }
    have += static_cast<size_t>(got);
  }
  contents->resize(have);
  close(fd);
  return true;
}

}  // namespace

bool WriteAlbumCache(const AlbumStore& store, const std::string& path) {
  AtomicFileWriter writer(path, kPrivateFileMode);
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
  // One allocation for the rows, not a copy of them at every doubling.
  albums.reserve(
      static_cast<size_t>(std::count(contents.begin(), contents.end(), '\r')) /
          4 +
      1);
  std::shared_ptr<AlbumRecord> record;  // the one being read
  size_t line_number = 0;
  size_t at = 0;
  while (true) {
    const size_t cr = contents.find('\r', at);
    if (cr == std::string_view::npos) break;  // text after the last CR
    const std::string_view line = contents.substr(at, cr - at);
    at = cr + 2;  // the LF after the CR
    switch (line_number++ % 4) {
      case 0:
        record = std::make_shared<AlbumRecord>();
        albums.push_back({std::string(line), record});
        break;
      case 1:
        record->folder_path = std::string(line);
        break;
      case 2:
        record->format_index = TextToNumber(line);
        break;
      case 3:
        record->folder_time = TextToNumber(line);
        break;
    }
    if (at >= contents.size()) break;
  }
  return albums;
}

void SortAlbumCache(std::vector<AlbumEntry>* albums) {
  const TextOrder order;
  size_t row = 1;
  while (row < albums->size() &&
         order.Compare((*albums)[row - 1].display_name,
                       (*albums)[row].display_name) <= 0) {
    ++row;
  }
  if (row >= albums->size()) return;
  std::vector<std::pair<QCollatorSortKey, size_t>> keys;
  keys.reserve(albums->size());
  for (size_t i = 0; i < albums->size(); ++i) {
    keys.emplace_back(order.Key((*albums)[i].display_name), i);
  }
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
    return a.first.compare(b.first) < 0;
  });
  std::vector<AlbumEntry> sorted;
  sorted.reserve(albums->size());
  for (const auto& [key, i] : keys) sorted.push_back(std::move((*albums)[i]));
  *albums = std::move(sorted);
}

void ReadAlbumCache(const std::string& path, AlbumStore* store) {
  std::string contents;
  if (!ReadWholeFile(path, &contents)) return;
  std::vector<AlbumEntry> albums = ParseAlbumCache(contents);
  SortAlbumCache(&albums);
  store->AddSortedAlbums(std::move(albums));
}

PreparedCache PrepareAlbumCache(const std::string& path, bool remove_the) {
  PreparedCache prepared;
  prepared.remove_the = remove_the;
  std::string contents;
  if (!ReadWholeFile(path, &contents)) return prepared;
  prepared.albums = ParseAlbumCache(contents);
  SortAlbumCache(&prepared.albums);
  prepared.tree = PlanAlbumTree(prepared.albums, remove_the);
  return prepared;
}

void ScannedTracks::Keep(std::unique_ptr<ScanBatch> batch,
                         const std::vector<AlbumEntry>& albums) {
  for (size_t i = 0; i < albums.size(); ++i) {
    lines_.emplace_back(albums[i].record.get(), batch->TrackLines(i));
  }
  batch->ReleaseAlbums();  // the records have their own copies
  batches_.push_back(std::move(batch));
  sorted_ = false;
}

std::string_view ScannedTracks::Lines(const AlbumRecord* record) {
  const auto by_record = [](const auto& a, const auto& b) {
    return std::less<const AlbumRecord*>()(a.first, b.first);
  };
  if (!sorted_) {
    std::sort(lines_.begin(), lines_.end(), by_record);
    sorted_ = true;
  }
  const auto found =
      std::lower_bound(lines_.begin(), lines_.end(),
                       std::pair<const AlbumRecord*, std::string_view>(
                           record, std::string_view()),
                       by_record);
  if (found == lines_.end() || found->first != record) return {};
  return found->second;
}

std::vector<AlbumRef> StoreRecords(const AlbumStore& store) {
  std::vector<AlbumRef> records;
  records.reserve(static_cast<size_t>(store.size()));
  for (int row = 0; row < store.size(); ++row) {
    records.push_back(store.Record(row));
  }
  return records;
}

std::vector<IndexedAlbum> TrackIndexSnapshot(std::vector<AlbumRef> records,
                                             ScannedTracks* tracks) {
  std::vector<IndexedAlbum> albums;
  albums.reserve(records.size());
  for (AlbumRef& record : records) {
    const std::string_view lines = tracks->Lines(record.get());
    albums.push_back({std::move(record), lines});
  }
  return albums;
}

std::vector<IndexedAlbum> TrackIndexSnapshot(const AlbumStore& store,
                                             ScannedTracks* tracks) {
  return TrackIndexSnapshot(StoreRecords(store), tracks);
}

bool WriteTrackIndex(const std::vector<IndexedAlbum>& albums,
                     const std::string& path, std::stop_token stop) {
  AtomicFileWriter writer(path, kPrivateFileMode);
  for (const IndexedAlbum& album : albums) {
    if (stop.stop_requested()) return false;
    const std::string& folder = album.record->folder_path;
    if (!Writable(folder)) continue;
    writer.Write(folder);
    writer.Write("\r\n");
    writer.Write(album.track_lines);
  }
  return writer.Commit();
}

}  // namespace vellumix
