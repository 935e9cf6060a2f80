// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/library_files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <utility>

#include "common/atomic_file.h"
#include "common/numbers.h"
#include "common/parallel_parts.h"
#include "common/path.h"
#include "common/text.h"
#include "library/scan.h"
#include "library/text_order.h"

namespace vellumix {
namespace {

bool Writable(std::string_view text) { return !HoldsLineBreak(text); }

// A file's bytes, in pages of their own that nothing writes before the
// bytes do. Freed, they go back to the system at once: in a heap, a cache's
// megabytes would stay resident under what is made from them.
class FileBytes {
 public:
  FileBytes() = default;
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;
  ~FileBytes() { Free(); }

  // Room for `capacity` bytes, the bytes held so far kept; throws
  // std::bad_alloc when the system has no room.
  void Reserve(size_t capacity) {
    void* pages = data_ == nullptr
                      ? mmap(nullptr, capacity, PROT_READ | PROT_WRITE,
                             MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                      : mremap(data_, capacity_, capacity, MREMAP_MAYMOVE);
    if (pages == MAP_FAILED) throw std::bad_alloc();
    data_ = static_cast<char*>(pages);
    capacity_ = capacity;
  }
  void Free() {
    if (data_ != nullptr) munmap(data_, capacity_);
    data_ = nullptr;
    capacity_ = size_ = 0;
  }

  char* data() { return data_; }
  size_t capacity() const { return capacity_; }
  void set_size(size_t size) { size_ = size; }
  std::string_view view() const { return {data_, size_}; }

 private:
  char* data_ = nullptr;
  size_t capacity_ = 0;
  size_t size_ = 0;
};

// Reads [from, to) of `fd` into `bytes`; returns where it stopped, `to`
// unless the file ended first, or npos on an error.
size_t ReadRange(int fd, char* bytes, size_t from, size_t to) {
  while (from < to) {
    const ssize_t got =
        pread(fd, bytes + from, to - from, static_cast<off_t>(from));
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::string::npos;
    }
    from += static_cast<size_t>(got);
  }
  return from;
}

// An album cache of more than this is no cache of ours: it is not read.
constexpr size_t kMaxCacheBytes = size_t{1} << 30;

bool ReadOpenFile(int fd, FileBytes* contents) {
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<uint64_t>(info.st_size) > kMaxCacheBytes) {
    return false;
  }
  // A file of megabytes is read in parts at once: the copy and the page
  // faults of its fresh buffer are most of the read.
  constexpr size_t kBytesPerPart = 512 << 10;
  const size_t expected = static_cast<size_t>(info.st_size);
  contents->Reserve(expected + 1);
  const size_t parts = PartCount(expected, kBytesPerPart);
  std::vector<size_t> ends(parts);
  RunTasks(parts, [&](size_t i) {
    ends[i] = ReadRange(fd, contents->data(), expected * i / parts,
                        expected * (i + 1) / parts);
  });
  // What follows the first part that came short (a file cut meanwhile) and
  // whatever was added after the size was taken is read in one run.
  size_t have = 0;
  for (size_t i = 0; i < parts; ++i) {
    if (ends[i] == std::string::npos) return false;
    have = ends[i];
    if (have < expected * (i + 1) / parts) break;
  }
  while (true) {
    if (have == contents->capacity()) {
      if (have > kMaxCacheBytes) return false;
      contents->Reserve(std::min(have * 2 + 4096, kMaxCacheBytes + 1));
    }
    const size_t end =
        ReadRange(fd, contents->data(), have, contents->capacity());
    if (end == std::string::npos) return false;
    if (end == have) break;
    have = end;
  }
  contents->set_size(have);
  return true;
}

bool ReadWholeFile(const std::string& path, FileBytes* contents) {
  // Not blocking: a FIFO in the file's place would hold the start forever.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  bool read = false;
  try {
    read = ReadOpenFile(fd, contents);
  } catch (const std::bad_alloc&) {
    // No memory for the cache: the library is scanned instead.
  }
  close(fd);
  return read;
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

namespace {

// Where each album's first line begins: a line ends at its CR, the byte
// after the CR is taken for its LF, and text after the last CR is no line.
// The contents are cut into parts that each begin after a byte that is not
// a CR: no part then begins in the place of an LF, and the first CR at or
// after its beginning ends a line, as for one pass from the start. The line
// ends are counted in each part first, then each part puts the starts of
// its lines in their places.
// A CR without its LF, a line count that is no multiple of four or text
// after the last line end is damage: `damaged` is set and no start given.
std::vector<size_t> AlbumStarts(std::string_view contents, bool* damaged) {
  const auto clean = [contents](size_t at) {
    while (at > 0 && at < contents.size() && contents[at - 1] == '\r') ++at;
    return at;
  };
  // Calls `line_end(cr)` for each CR of [from, to) that ends a line.
  const auto for_line_ends = [contents](size_t from, size_t to,
                                        const auto& line_end) {
    const std::string_view part = contents.substr(0, to);  // no search past
    for (size_t at = from; at < to;) {
      const size_t cr = part.find('\r', at);
      if (cr == std::string_view::npos) break;
      line_end(cr);
      at = cr + 2;
    }
  };
  std::vector<size_t> ends_in_part(kMaxParts, 0);
  std::vector<char> bare_cr_in_part(kMaxParts, 0);
  const std::vector<size_t> parts =
      RunInParts(contents.size(), [&](size_t i, size_t from, size_t to) {
        size_t ends = 0;  // counted here: the parts' counts share a line
        bool bare_cr = false;
        for_line_ends(clean(from), clean(to), [&](size_t cr) {
          ++ends;
          bare_cr =
              bare_cr || cr + 1 == contents.size() || contents[cr + 1] != '\n';
        });
        ends_in_part[i] = ends;
        bare_cr_in_part[i] = bare_cr;
      });
  std::vector<size_t> first_end(parts.size() + 1, 0);
  for (size_t i = 0; i < parts.size(); ++i) {
    first_end[i + 1] = first_end[i] + ends_in_part[i];
    if (bare_cr_in_part[i]) *damaged = true;
  }
  const size_t lines = first_end.back();
  if (lines % 4 != 0 || (!contents.empty() && !contents.ends_with("\r\n"))) {
    *damaged = true;
  }
  if (*damaged) return {};
  std::vector<size_t> starts(lines / 4);
  if (starts.empty()) return starts;
  starts[0] = 0;
  RunInParts(contents.size(), [&](size_t i, size_t from, size_t to) {
    size_t line = first_end[i];  // the number of the line this CR ends
    for_line_ends(clean(from), clean(to), [&](size_t cr) {
      const size_t next = ++line;
      if (next % 4 == 0 && next < lines) starts[next / 4] = cr + 2;
    });
  });
  return starts;
}

// An unsigned decimal of 32 bits, as the writer writes it: no sign, no
// leading zero.
bool ReadNumber(std::string_view line, uint32_t* number) {
  if (line.empty() || line.size() > 10 || (line[0] == '0' && line.size() > 1)) {
    return false;
  }
  uint64_t value = 0;
  for (const char c : line) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  if (value > UINT32_MAX) return false;
  *number = static_cast<uint32_t>(value);
  return true;
}

// Fills `albums[from, to)` from their lines, whose line ends AlbumStarts
// has checked. The records of a part share one allocation, so a cache of
// many albums costs few. False at the first record that the writer cannot
// have written: a name or folder holding an LF, a folder that is not
// absolute, a number that is not one or a format that `format_count` does
// not reach.
bool ParseAlbums(std::string_view contents, const std::vector<size_t>& starts,
                 size_t from, size_t to, size_t format_count,
                 std::vector<AlbumEntry>* albums) {
  if (from >= to) return true;
  const auto records = std::make_shared<AlbumRecord[]>(to - from);
  for (size_t i = from; i < to; ++i) {
    AlbumRecord& record = records[i - from];
    AlbumEntry& album = (*albums)[i];
    album.record = AlbumRef(records, &record);
    std::string_view lines[4];
    size_t at = starts[i];
    for (std::string_view& line : lines) {
      const size_t cr = contents.find('\r', at);
      line = contents.substr(at, cr - at);
      at = cr + 2;  // the LF after the CR
    }
    const std::string_view name = lines[0];
    const std::string_view folder = lines[1];
    if (name.find('\n') != std::string_view::npos || folder.empty() ||
        folder.front() != '/' || folder.find('\n') != std::string_view::npos ||
        !ReadNumber(lines[2], &record.format_index) ||
        record.format_index >= format_count ||
        !ReadNumber(lines[3], &record.folder_time)) {
      return false;
    }
    album.display_name = std::string(name);
    record.folder_path = std::string(folder);
  }
  return true;
}

// Whether the rows of [from, to) are in order among themselves.
bool InOrder(const std::vector<AlbumEntry>& albums, size_t from, size_t to) {
  const TextOrder order;
  for (size_t row = from + 1; row < to; ++row) {
    if (order.Compare(albums[row - 1].display_name, albums[row].display_name) >
        0) {
      return false;
    }
  }
  return true;
}

// The albums of the contents, read in parts at once, in the store's order;
// none when any of it is damaged (a NUL, too, which the writer never
// writes).
std::optional<std::vector<AlbumEntry>> ReadAlbums(std::string_view contents,
                                                  size_t format_count) {
  if (contents.find('\0') != std::string_view::npos) return std::nullopt;
  bool damaged = false;
  const std::vector<size_t> starts = AlbumStarts(contents, &damaged);
  if (damaged) return std::nullopt;
  std::vector<AlbumEntry> albums(starts.size());
  std::atomic<bool> in_order{true};
  std::atomic<bool> whole{true};
  const std::vector<size_t> parts =
      RunInParts(albums.size(), [&](size_t, size_t from, size_t to) {
        if (!ParseAlbums(contents, starts, from, to, format_count, &albums)) {
          whole = false;
        } else if (!InOrder(albums, from, to)) {
          in_order = false;
        }
      });
  if (!whole) return std::nullopt;
  // The first row of each part against the last of the one before.
  for (size_t part : parts) {
    if (part > 0 && !InOrder(albums, part - 1, part + 1)) in_order = false;
  }
  if (!in_order) SortAlbumCache(&albums);
  return albums;
}

}  // namespace

std::optional<std::vector<AlbumEntry>> ParseAlbumCache(
    std::string_view contents, size_t format_count) {
  if (contents.find('\0') != std::string_view::npos) return std::nullopt;
  bool damaged = false;
  const std::vector<size_t> starts = AlbumStarts(contents, &damaged);
  if (damaged) return std::nullopt;
  std::vector<AlbumEntry> albums(starts.size());
  if (!ParseAlbums(contents, starts, 0, albums.size(), format_count, &albums)) {
    return std::nullopt;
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

AlbumCacheState ReadAlbumCache(const std::string& path, size_t format_count,
                               AlbumStore* store) {
  FileBytes contents;
  if (!ReadWholeFile(path, &contents)) return AlbumCacheState::kAbsent;
  std::optional<std::vector<AlbumEntry>> albums;
  try {
    albums = ReadAlbums(contents.view(), format_count);
  } catch (const std::bad_alloc&) {
    // No memory for the cache: the library is scanned instead.
    return AlbumCacheState::kAbsent;
  }
  if (!albums) return AlbumCacheState::kDamaged;
  contents.Free();
  store->AddSortedAlbums(std::move(*albums));
  return AlbumCacheState::kRead;
}

namespace {

AlbumTreeModel::TreeNodes PlanTree(const AlbumStore::PreparedRows& rows,
                                   bool remove_the) {
  return AlbumTreeModel::MakeNodes(PlanAlbumTree(rows, remove_the),
                                   static_cast<int>(rows.size()));
}

// The rows of the cache and their tree, planned while the store's tables
// are made; nothing when `contents` is null or no memory is left for it.
// The bytes are freed once parsed, before the tables and the tree are made.
PreparedCache PrepareRead(FileBytes* contents, bool remove_the,
                          size_t format_count) {
  PreparedCache prepared;
  prepared.remove_the = remove_the;
  try {
    if (contents != nullptr) {
      std::optional<std::vector<AlbumEntry>> albums =
          ReadAlbums(contents->view(), format_count);
      contents->Free();
      if (albums) {
        prepared.rows = AlbumStore::PrepareRows(
            std::move(*albums), [&](const AlbumStore::PreparedRows& rows) {
              prepared.tree = PlanTree(rows, remove_the);
            });
        prepared.state = AlbumCacheState::kRead;
        return prepared;
      }
      prepared.state = AlbumCacheState::kDamaged;
    }
  } catch (const std::bad_alloc&) {
    prepared = {};  // the library is scanned instead
    prepared.remove_the = remove_the;
  }
  prepared.tree = PlanTree(prepared.rows, remove_the);
  return prepared;
}

PreparedCache ReadPreparedCache(const std::string& path, bool remove_the,
                                size_t format_count) {
  FileBytes contents;
  const bool read = ReadWholeFile(path, &contents);
  return PrepareRead(read ? &contents : nullptr, remove_the, format_count);
}

}  // namespace

AlbumCacheReadAhead::AlbumCacheReadAhead(std::string path, bool remove_the)
    : path_(std::move(path)), thread_([this, remove_the] {
        // Only the file is read until the cache is taken: its lines are
        // parsed once the start guard is on disk, so that a cache which
        // ends the program is never parsed unguarded.
        FileBytes contents;
        const bool read = ReadWholeFile(path_, &contents);
        {
          std::unique_lock lock(mutex_);
          taken_.wait(lock, [this] { return taken_now_ || !wanted_; });
          if (!wanted_) {
            read_ = true;
            done_.notify_all();
            return;
          }
        }
        PreparedCache prepared =
            PrepareRead(read ? &contents : nullptr, remove_the, format_count_);
        std::lock_guard lock(mutex_);
        read_ = true;
        if (wanted_) prepared_ = std::move(prepared);
        done_.notify_all();
      }) {}

AlbumCacheReadAhead::~AlbumCacheReadAhead() {
  std::lock_guard lock(mutex_);
  wanted_ = false;  // a read that was never taken stops waiting
  taken_.notify_all();
}

std::optional<PreparedCache> AlbumCacheReadAhead::Take(const std::string& path,
                                                       size_t format_count) {
  std::unique_lock lock(mutex_);
  if (path != path_ || !wanted_) return std::nullopt;
  format_count_ = format_count;
  taken_now_ = true;
  taken_.notify_all();
  done_.wait(lock, [this] { return read_; });
  wanted_ = false;
  return std::exchange(prepared_, std::nullopt);
}

void AlbumCacheReadAhead::Drop() {
  std::optional<PreparedCache> read;
  {
    std::lock_guard lock(mutex_);
    wanted_ = false;
    read = std::exchange(prepared_, std::nullopt);
    taken_.notify_all();
  }
  // Tens of thousands of rows take a while to free.
  if (read) thread_ = std::jthread([read = std::move(read)] {});
}

PreparedCache PrepareAlbumCache(const std::string& path, bool remove_the,
                                size_t format_count,
                                AlbumCacheReadAhead* ahead) {
  std::optional<PreparedCache> taken;
  if (ahead != nullptr) taken = ahead->Take(path, format_count);
  if (!taken) return ReadPreparedCache(path, remove_the, format_count);
  if (taken->remove_the != remove_the) {
    taken->tree = PlanTree(taken->rows, remove_the);
    taken->remove_the = remove_the;
  }
  return std::move(*taken);
}

void ScannedTracks::Keep(std::unique_ptr<ScanBatch> batch,
                         const std::vector<AlbumEntry>& albums) {
  for (size_t i = 0; i < albums.size(); ++i) {
    lines_.emplace_back(albums[i].record.get(), batch->TrackLines(i));
  }
  batch->ReleaseAlbums();  // the records have their own copies
  batches_.push_back(std::move(batch));
  prepared_ = false;
}

namespace {

size_t RecordSlot(const AlbumRecord* record, size_t mask) {
  // Addresses of records step by their size; mixed (splitmix64's finish),
  // their low bits spread over the slots.
  uint64_t z = reinterpret_cast<uintptr_t>(record);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<size_t>(z ^ (z >> 31)) & mask;
}

}  // namespace

void ScannedTracks::Prepare() {
  if (prepared_) return;
  // A table rather than a sorted list: each look-up of the writer is then
  // a cache miss or two, not one per step of a binary search.
  size_t size = 16;
  while (size < lines_.size() * 2) size *= 2;
  slots_.assign(size, kFree);
  for (size_t i = 0; i < lines_.size(); ++i) {
    size_t at = RecordSlot(lines_[i].first, size - 1);
    while (slots_[at] != kFree) at = (at + 1) & (size - 1);
    slots_[at] = static_cast<uint32_t>(i);
  }
  prepared_ = true;
}

std::string_view ScannedTracks::Lines(const AlbumRecord* record) const {
  if (!prepared_) {
    const auto found = std::find_if(
        lines_.begin(), lines_.end(),
        [record](const auto& line) { return line.first == record; });
    return found == lines_.end() ? std::string_view() : found->second;
  }
  if (slots_.empty()) return {};
  const size_t mask = slots_.size() - 1;
  for (size_t at = RecordSlot(record, mask); slots_[at] != kFree;
       at = (at + 1) & mask) {
    const auto& line = lines_[slots_[at]];
    if (line.first == record) return line.second;
  }
  return {};
}

std::vector<AlbumRef> StoreRecords(const AlbumStore& store) {
  std::vector<AlbumRef> records;
  records.reserve(static_cast<size_t>(store.size()));
  for (int row = 0; row < store.size(); ++row) {
    records.push_back(store.Record(row));
  }
  return records;
}

namespace {

size_t IndexedBytes(const IndexedAlbum& album) {
  if (album.bytes) return *album.bytes;
  const std::string& folder = album.record->folder_path;
  return Writable(folder) ? folder.size() + 2 + album.track_lines.size() : 0;
}

}  // namespace

std::vector<IndexedAlbum> TrackIndexSnapshot(std::vector<AlbumRef> records,
                                             ScannedTracks* tracks) {
  // Each look-up is a few cache misses; a whole library's run in parts.
  tracks->Prepare();
  std::vector<IndexedAlbum> albums(records.size());
  // The sizes are counted here too, where each record is read already.
  RunInParts(records.size(), [&](size_t, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      IndexedAlbum& album = albums[i];
      album.track_lines = tracks->Lines(records[i].get());
      album.record = std::move(records[i]);
      album.bytes = IndexedBytes(album);
    }
  });
  return albums;
}

std::vector<IndexedAlbum> TrackIndexSnapshot(const AlbumStore& store,
                                             ScannedTracks* tracks) {
  return TrackIndexSnapshot(StoreRecords(store), tracks);
}

bool WriteTrackIndex(const std::vector<IndexedAlbum>& albums,
                     const std::string& path, std::stop_token stop,
                     ReplacedFile* replaced) {
  AtomicFileWriter writer(path, kPrivateFileMode);
  // Reading a library's folders and lines, which lie all over the heap, is
  // most of the work: the albums are written in parts at once, each part
  // at its place in the file, found from the sizes of the parts before it.
  // The parts are those of RunInParts below.
  const std::vector<size_t> starts = PartStarts(albums.size());
  std::vector<uint64_t> part_at(starts.size(), 0);
  for (size_t part = 0; part + 1 < starts.size(); ++part) {
    uint64_t bytes = 0;
    for (size_t i = starts[part]; i < starts[part + 1]; ++i) {
      bytes += IndexedBytes(albums[i]);
    }
    part_at[part + 1] = part_at[part] + bytes;
  }
  RunInParts(albums.size(), [&](size_t part, size_t from, size_t to) {
    // Writes to one file take turns: few large ones wait less than many.
    constexpr size_t kBufferBytes = 1 << 20;
    std::string buffer;
    buffer.reserve(kBufferBytes);
    uint64_t at = part_at[part];
    const auto flush = [&] {
      writer.WriteAt(at, buffer);
      at += buffer.size();
      buffer.clear();
    };
    for (size_t i = from; i < to && writer.ok(); ++i) {
      if (stop.stop_requested()) return;
      if (IndexedBytes(albums[i]) == 0) continue;  // left out
      const std::string& folder = albums[i].record->folder_path;
      buffer += folder;
      buffer += "\r\n";
      buffer += albums[i].track_lines;
      if (buffer.size() >= kBufferBytes) flush();
    }
    flush();
  });
  if (stop.stop_requested()) return false;
  return writer.Commit(replaced);
}

}  // namespace vellumix
