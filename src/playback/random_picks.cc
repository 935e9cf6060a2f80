// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/random_picks.h"

#include <fcntl.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

#include "common/idle_threads.h"

namespace vellumix {
namespace {

// Draws that land off the track lines in a row before a track is drawn
// from the track lines' bytes alone. That gives each track the chance it
// has when every miss is drawn again, without the misses: an index that is
// nearly all album lines (or one long damaged line) costs at most this many
// binary searches a draw.
constexpr int kMissesBeforeTrackDraw = 64;
// The line pass looks at the stop request after each such stretch.
constexpr size_t kStopCheckBytes = size_t{1} << 20;

// The whole file, mapped read-only. The index is replaced by a rename, never
// written in place, so the mapping stays whole.
class MappedFile {
 public:
  explicit MappedFile(const std::string& path) {
    // Not blocking on a FIFO put in the index's place.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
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

// The track lines of an index, found in one pass. A track line owns the
// bytes from the line feed before it up to its own line feed; the first
// line and the album lines own none.
class IndexTracks {
 public:
  IndexTracks(std::string_view index, std::stop_token stop) : index_(index) {
    const char* const data = index.data();
    const size_t size = index.size();
    size_t line = 0;  // where the line being read begins
    bool track = false;
    albums_.push_back({0, 0});
    for (size_t chunk = 0; chunk < size; chunk += kStopCheckBytes) {
      if (stop.stop_requested()) {
        tracks_.clear();
        weight_ends_.clear();
        return;
      }
      const size_t chunk_end = std::min(size, chunk + kStopCheckBytes);
      for (size_t at = std::max(chunk, line); at < chunk_end;) {
        const void* found = memchr(data + at, '\n', chunk_end - at);
        if (found == nullptr) break;
        const size_t lf = static_cast<const char*>(found) - data;
        EndLine(line, lf, track);
        line = lf + 1;
        track = line < size && data[line] == '\\';
        if (track) {
          tracks_.push_back({static_cast<uint32_t>(lf), 0,
                             static_cast<uint32_t>(albums_.size() - 1)});
        } else {
          albums_.push_back({static_cast<uint32_t>(line), 0});
        }
        at = line;
      }
    }
    EndLine(line, size, track);
  }

  // The bytes of all track lines together.
  uint32_t weight() const {
    return weight_ends_.empty() ? 0 : weight_ends_.back();
  }

  // The track that owns byte `r`, if any.
  std::optional<size_t> TrackAt(uint32_t r) const {
    const auto after = std::upper_bound(
        tracks_.begin(), tracks_.end(), r,
        [](uint32_t offset, const Track& track) { return offset < track.lf; });
    if (after == tracks_.begin()) return std::nullopt;
    const size_t t = static_cast<size_t>(after - tracks_.begin()) - 1;
    if (r - tracks_[t].lf >= Weight(t)) return std::nullopt;
    return t;
  }

  // The track that owns byte `w` of the track lines' bytes together.
  size_t TrackByWeight(uint32_t w) const {
    return static_cast<size_t>(
        std::upper_bound(weight_ends_.begin(), weight_ends_.end(), w) -
        weight_ends_.begin());
  }

  DrawnTrack Drawn(size_t t) const {
    const Track& track = tracks_[t];
    const Line& album = albums_[track.album];
    const size_t name = track.lf + 2;  // after the marker
    return {index_.substr(album.begin, album.end - album.begin),
            index_.substr(name, track.name_end - name)};
  }

 private:
  struct Track {
    uint32_t lf;        // the line feed before the track line
    uint32_t name_end;  // its CR, or its line feed, or the end
    uint32_t album;     // in albums_
  };
  struct Line {
    uint32_t begin, end;
  };

  uint32_t Weight(size_t t) const {
    return weight_ends_[t] - (t == 0 ? 0 : weight_ends_[t - 1]);
  }

  // The line from `begin` has its line feed (or the end) at `lf`; its text
  // ends at its first CR.
  void EndLine(size_t begin, size_t lf, bool track) {
    const void* cr = memchr(index_.data() + begin, '\r', lf - begin);
    const uint32_t end = static_cast<uint32_t>(
        cr ? static_cast<const char*>(cr) - index_.data() : lf);
    if (track) {
      tracks_.back().name_end = end;
      weight_ends_.push_back(weight() +
                             static_cast<uint32_t>(lf - tracks_.back().lf));
    } else {
      albums_.back().end = end;
    }
  }

  std::string_view index_;
  std::vector<Track> tracks_;
  std::vector<uint32_t> weight_ends_;  // of each track, over all tracks
  std::vector<Line> albums_;
};

}  // namespace

std::vector<DrawnTrack> DrawTracks(std::string_view index, int count,
                                   RandomGenerator* generator,
                                   std::stop_token stop) {
  std::vector<DrawnTrack> drawn;
  // Offsets are drawn below 2^32: a larger index is drawn from its start.
  const uint32_t size =
      static_cast<uint32_t>(std::min<size_t>(index.size(), UINT32_MAX));
  if (size == 0) return drawn;
  const IndexTracks tracks(index.substr(0, size), stop);
  if (tracks.weight() == 0 || stop.stop_requested()) return drawn;
  while (static_cast<int>(drawn.size()) < count) {
    std::optional<size_t> track;
    for (int miss = 0; !track && miss < kMissesBeforeTrackDraw; ++miss) {
      track = tracks.TrackAt(generator->RandomBelow(size));
    }
    if (!track)
      track = tracks.TrackByWeight(generator->RandomBelow(tracks.weight()));
    drawn.push_back(tracks.Drawn(*track));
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
    const AlbumDirectory& directory, const EntryRules& rules,
    std::stop_token stop) {
  std::vector<ContentsItem> items;
  const MappedFile file(index_path);
  if (file.bytes().empty()) return items;
  generator_.RandomSeed(tick);
  EntryAttacher attacher(&directory, &rules);
  for (const DrawnTrack& track :
       DrawTracks(file.bytes(), kRandomTracks, &generator_, stop)) {
    if (auto entry = attacher.Attach(track.folder, track.name, kSearchImage)) {
      InsertAtStoreRow(&items, std::move(*entry));
    }
  }
  return items;
}

TrackDraw::TrackDraw(QObject* parent) : QObject(parent) {
  worker_.setMaxThreadCount(1);
  worker_.setExpiryTimeout(kIdleThreadMs);
}

TrackDraw::~TrackDraw() {
  stop_.request_stop();
  worker_.clear();
  worker_.waitForDone();
}

void TrackDraw::Start(Request request) {
  stop_.request_stop();
  stop_ = std::stop_source();
  const int generation = ++generation_;
  result_.clear();
  worker_.start([this, generation, stop = stop_.get_token(),
                 request = std::move(request)] {
    if (stop.stop_requested()) return;
    auto items = std::make_shared<std::vector<ContentsItem>>();
    if (request.directory) {
      *items =
          RandomPicks().RandomTracks(request.index_path, request.tick,
                                     *request.directory, request.rules, stop);
    }
    if (stop.stop_requested()) return;
    QMetaObject::invokeMethod(
        this,
        [this, generation, items] {
          if (generation_ != generation) return;
          result_ = std::move(*items);
          Q_EMIT finished();
        },
        Qt::QueuedConnection);
  });
}

std::vector<ContentsItem> TrackDraw::TakeResult() { return std::move(result_); }

}  // namespace vellumix
