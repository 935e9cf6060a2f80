#include "playback/random_picks.h"

#include <fcntl.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace vellumix {
namespace {

// Draws that land on album lines in a row before the index is checked for
// any track line at all.
constexpr int kMissesBeforeCheck = 1000;
constexpr int kMissesBeforeGivingUp = 1 << 20;

// The whole file, mapped read-only. The index is replaced by a rename, never
// written in place, so the mapping stays whole.
class MappedFile {
 public:
  explicit MappedFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
      void* data = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ,
                        MAP_PRIVATE, fd, 0);
      if (data != MAP_FAILED) {
        data_ = static_cast<const char*>(data);
        size_ = static_cast<size_t>(info.st_size);
      }
    }
    close(fd);
  }
  ~MappedFile() {
    if (data_ != nullptr) munmap(const_cast<char*>(data_), size_);
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  std::string_view bytes() const { return {data_, size_}; }

 private:
  const char* data_ = nullptr;
  size_t size_ = 0;
};

// The line that starts at `start`, up to its CR (or LF, or the end).
std::string_view LineAt(std::string_view index, size_t start) {
  const size_t end = index.find_first_of("\r\n", start);
  return index.substr(
      start, (end == std::string_view::npos ? index.size() : end) - start);
}

// Whether a line after the first starts with the track marker.
bool HasTrackLine(std::string_view index) {
  for (size_t lf = index.find('\n'); lf != std::string_view::npos;
       lf = index.find('\n', lf + 1)) {
    if (lf + 1 < index.size() && index[lf + 1] == '\\') return true;
  }
  return false;
}

}  // namespace

std::vector<DrawnTrack> DrawTracks(std::string_view index, int count,
                                   RandomGenerator* generator) {
  std::vector<DrawnTrack> drawn;
  // Offsets are drawn below 2^32: a larger index is drawn from its start.
  const uint32_t size =
      static_cast<uint32_t>(std::min<size_t>(index.size(), UINT32_MAX));
  if (size == 0) return drawn;
  int misses = 0;
  bool checked = false;
  while (static_cast<int>(drawn.size()) < count) {
    if (misses >= kMissesBeforeCheck && !checked) {
      if (!HasTrackLine(index.substr(0, size))) break;
      checked = true;
    }
    // The generator has fixed points (a seed of 0 stays at 2^31 - 1): one
    // that keeps landing off the track lines ends the draw.
    if (misses >= kMissesBeforeGivingUp) break;
    const size_t r = generator->RandomBelow(size);
    // The line holding r starts after the nearest LF at or before it.
    const void* lf = memrchr(index.data(), '\n', r + 1);
    if (lf == nullptr) {  // r lies in the first line
      ++misses;
      continue;
    }
    const size_t start = static_cast<const char*>(lf) - index.data() + 1;
    if (start >= size || index[start] != '\\') {  // the last LF, or an album
      ++misses;
      continue;
    }
    misses = 0;
    // Back over the track lines before it to its album line, or to the
    // first line of the file.
    size_t album = start;
    while (album > 0) {
      const void* before = memrchr(index.data(), '\n', album - 1);
      album = before ? static_cast<const char*>(before) - index.data() + 1 : 0;
      if (album == 0 || index[album] != '\\') break;
    }
    drawn.push_back({LineAt(index, album), LineAt(index, start).substr(1)});
  }
  return drawn;
}

int RandomPicks::RandomAlbum(int album_count, uint32_t tick) {
  if (album_count <= 0) return -1;
  generator_.RandomSeed(tick);
  return static_cast<int>(
      generator_.RandomBelow(static_cast<uint32_t>(album_count)));
}

std::vector<ContentsItem> RandomPicks::RandomTracks(
    const std::string& index_path, uint32_t tick,
    const AlbumDirectory& directory, const EntryRules& rules) {
  std::vector<ContentsItem> items;
  const MappedFile file(index_path);
  if (file.bytes().empty()) return items;
  generator_.RandomSeed(tick);
  EntryAttacher attacher(&directory, &rules);
  for (const DrawnTrack& track :
       DrawTracks(file.bytes(), kRandomTracks, &generator_)) {
    if (auto entry = attacher.Attach(track.folder, track.name, kSearchImage)) {
      InsertAtStoreRow(&items, std::move(*entry));
    }
  }
  return items;
}

}  // namespace vellumix
