// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/scan.h"

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <future>
#include <utility>

#include "common/path.h"
#include "common/text.h"

namespace vellumix {
namespace {

constexpr size_t kBatchSize = 256;
constexpr uint32_t kBatchIntervalMs = 20;
constexpr int kMaxThreads = 8;
constexpr size_t kListingBufferBytes = 32768;
constexpr size_t kListingKeepBytes = 64 << 10;
// Seconds from 1601-01-01 to 1970-01-01.
constexpr int64_t kEpochDifference = 11644473600LL;

struct FolderId {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FolderId& other) const = default;
};

// One folder's entries. The buffers are kept from folder to folder, so a
// listing costs no allocation per entry.
class Listing {
 public:
  // Reads the entries of the open folder `fd`; false when it cannot be read.
  bool Read(int fd);
  size_t size() const { return entries_.size(); }
  std::string_view Name(size_t i) const {
    return {names_.data() + entries_[i].offset, entries_[i].length};
  }
  bool IsFolder(size_t i) const { return entries_[i].is_folder; }

 private:
  struct Entry {
    size_t offset;
    size_t length;
    bool is_folder;
  };
  std::vector<Entry> entries_;
  std::string names_;
  std::vector<uint64_t> buffer_;  // aligned for the records
};

bool Listing::Read(int fd) {
  // What one huge folder needed is not kept for the rest; its entries take
  // more than its names.
  if (names_.capacity() > kListingKeepBytes ||
      entries_.capacity() * sizeof(Entry) > kListingKeepBytes) {
    names_ = std::string();
    entries_ = std::vector<Entry>();
  }
  entries_.clear();
  names_.clear();
  buffer_.resize(kListingBufferBytes / sizeof(uint64_t));
  char* const bytes = reinterpret_cast<char*>(buffer_.data());
  bool read_any = false;
  while (true) {
    const ssize_t got = getdents64(fd, bytes, kListingBufferBytes);
    if (got < 0 && errno == EINTR) continue;
    // An error part way keeps what was read, as a listing that ends early.
    if (got <= 0) return got == 0 || read_any;
    read_any = true;
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const dirent64*>(bytes + at);
      at += entry->d_reclen;
      const std::string_view name = entry->d_name;
      if (name == "." || name == "..") continue;
      bool is_folder = entry->d_type == DT_DIR;
      if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
        // Only links and file systems without entry types cost a stat; a
        // link to a folder counts as a folder.
        struct stat info;
        is_folder =
            fstatat(fd, entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
      }
      entries_.push_back({names_.size(), name.size(), is_folder});
      names_.append(name);
    }
  }
}

// A Formats mask made ready once per walk: a scan asks it of every entry
// of every folder.
class FindMask {
 public:
  explicit FindMask(std::string mask) : mask_(std::move(mask)) {
    // The usual mask, "*" and an extension, is an ending, compared without
    // regard to ASCII case, as MatchesFindMask compares it.
    is_ending_ = !mask_.empty() && mask_.front() == '*' &&
                 mask_.find_first_of("*?", 1) == std::string::npos;
    if (is_ending_) {
      for (size_t i = 1; i < mask_.size(); ++i) {
        ending_ += FoldAscii(mask_[i]);
      }
    }
  }

  bool Matches(std::string_view name) const {
    if (!is_ending_) return MatchesFindMask(name, mask_);
    if (name.size() < ending_.size()) return false;
    const char* const tail = name.data() + (name.size() - ending_.size());
    for (size_t i = ending_.size(); i-- > 0;) {  // the last bytes differ most
      if (FoldAscii(tail[i]) != ending_[i]) return false;
    }
    return true;
  }

 private:
  static char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  }

  std::string mask_;
  std::string ending_;  // folded, when the mask is an ending
  bool is_ending_ = false;
};

struct FoundFormat {
  int format = -1;   // the first mask that matches an entry, or -1
  size_t first = 0;  // the first entry that it matches
};

FoundFormat FindFormat(const Listing& listing,
                       const std::vector<FindMask>& masks) {
  for (size_t k = 0; k < masks.size(); ++k) {
    for (size_t i = 0; i < listing.size(); ++i) {
      if (masks[k].Matches(listing.Name(i))) return {static_cast<int>(k), i};
    }
  }
  return {};
}

// What each thread of the pool keeps from folder to folder.
struct ScanThreadTools {
  Listing listing;
  TextOrder order;  // a collator is not shared between threads
  std::string display_name;
  std::vector<size_t> tracks;  // the entries an album's mask matches
  std::vector<const ScanFolderNode*> ancestors;
};

}  // namespace

// A folder of a walk, from its queueing until the walk's albums have passed
// its parent. Its `parent` lives at least until it is listed: a folder's
// subfolders leave the walk only after every folder below it has been
// listed. They are made at once, with their names, so that a folder costs
// the walk no block of its own.
struct ScanFolderNode {
  ScanFolderNode* parent = nullptr;
  // The entry name, ending in a NUL in its parent's `names`; the root path
  // at the root, whose albums name it so.
  std::string_view name;
  // The length of its path, set when it is listed; the path itself is made
  // only for an album.
  size_t path_size = 0;
  // The special folder that the folders below this one lie in.
  const std::string* special = nullptr;
  FolderId id;
  // Open while subfolders still wait to be opened relative to it.
  int fd = -1;
  std::atomic<size_t> unopened{0};
  // Filled by the thread that lists the folder before `listed` is set; read
  // by the walk's emitter once it sees `listed`.
  std::atomic<bool> listed{false};
  struct Album {
    RowKey key;  // made here, so the window thread only compares
    uint32_t format_index = 0;
    uint32_t folder_time = 0;
    size_t name_size = 0;
    size_t path_size = 0;
    // The display name, the folder's path, then the track lines as the track
    // index holds them: one block, made at once.
    std::string text;
  };
  std::unique_ptr<Album> album;
  std::unique_ptr<ScanFolderNode[]> subfolders;
  size_t subfolder_count = 0;
  std::string names;  // the subfolders' names, each ending in a NUL
};

struct ScanWalk : std::enable_shared_from_this<ScanWalk> {
  ScanPool* pool = nullptr;
  std::shared_ptr<const ScanSettings> settings;
  std::vector<FindMask> masks;  // the settings' formats
  std::stop_token stop;
  AlbumBatchSink deliver;
  std::function<void(RootState)> done;
  std::string root_path;
  std::unique_ptr<ScanFolderNode> root;
  // Set by the thread that lists the root, before the walk can end.
  std::atomic<RootState> root_state{RootState::kListed};
  // Folders queued or being listed.
  std::atomic<size_t> pending{0};

  // The emitter: hands albums on in the order of a walk on one thread,
  // following the folders from the root as far as they have been listed.
  // Whichever thread finds it idle runs it, for itself and for every thread
  // that asks meanwhile, so no lister ever waits for another.
  std::atomic<int> emit_requests{0};
  // Set once the last folder is listed; the emitter then ends the walk.
  std::atomic<bool> all_listed{false};
  bool ended = false;  // the emitter's own, as are the members below
  struct Frame {
    ScanFolderNode* folder;
    size_t next;  // the subfolder to follow next
  };
  std::vector<Frame> cursor;
  ScanBatch batch;
  Clock* clock = nullptr;
  uint32_t last_delivery = 0;  // clock's tick count

  void Visit(ScanFolderNode* folder, ScanThreadTools* tools);

 private:
  void List(ScanFolderNode* folder, ScanThreadTools* tools,
            std::vector<ScanPool::Task>* subtasks);
  void TakeAlbum(ScanFolderNode* folder, ScanThreadTools* tools,
                 FoundFormat found, const struct statx& info);
  void Emit();
  void Advance();
  void MaybeFlush();
  void Flush(uint32_t now);
  static void ReleaseParent(ScanFolderNode* parent);
};

void ScanWalk::ReleaseParent(ScanFolderNode* parent) {
  if (parent->unopened.fetch_sub(1) == 1) {
    close(parent->fd);
    parent->fd = -1;
  }
}

void ScanWalk::Visit(ScanFolderNode* folder, ScanThreadTools* tools) {
  std::vector<ScanPool::Task> subtasks;
  if (stop.stop_requested()) {
    if (folder->parent != nullptr) ReleaseParent(folder->parent);
  } else {
    List(folder, tools, &subtasks);
  }
  // From here on the emitter may pass the folder and free it with its
  // siblings: it is not touched again.
  folder->listed.store(true, std::memory_order_release);
  if (!subtasks.empty()) {
    pending += subtasks.size();
    pool->Push(std::move(subtasks));
  }
  if (pending.fetch_sub(1) == 1) all_listed.store(true);
  Emit();
}

void ScanWalk::Emit() {
  // Each request is counted; the running emitter goes round again until it
  // has served all of them, and what a requester listed before asking is
  // visible to it through the count.
  if (emit_requests.fetch_add(1, std::memory_order_acq_rel) != 0) return;
  bool ends_here = false;
  int served = 0;
  do {
    served = emit_requests.load(std::memory_order_acquire);
    Advance();
    MaybeFlush();
    if (!ended && all_listed.load()) {
      Advance();
      Flush(0);
      ended = ends_here = true;
    }
  } while (emit_requests.fetch_sub(served, std::memory_order_acq_rel) !=
           served);
  if (!ends_here) return;
  done(root_state.load());
  pool->Rest();
}

void ScanWalk::List(ScanFolderNode* folder, ScanThreadTools* tools,
                    std::vector<ScanPool::Task>* subtasks) {
  Listing* const listing = &tools->listing;
  ScanFolderNode* const parent = folder->parent;
  // Names end in a NUL, in their parent's block or in the root path.
  const int fd = parent == nullptr ? open(folder->name.data(),
                                          O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                                   : openat(parent->fd, folder->name.data(),
                                            O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parent != nullptr) {
    ReleaseParent(parent);
    // The root path may end in a slash; a name never does.
    const bool slash =
        parent->parent != nullptr || !parent->name.ends_with('/');
    folder->path_size =
        parent->path_size + (slash ? 1 : 0) + folder->name.size();
  }
  if (fd < 0) {
    if (parent == nullptr) root_state = RootStateOfError(errno);
    return;
  }
  // One stat per folder: its identity for the loop guard, its time when it
  // is an album.
  struct statx info;
  if (statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME | STATX_MTIME,
            &info) != 0) {
    if (parent == nullptr) root_state = RootStateOfError(errno);
    close(fd);
    return;
  }
  folder->id = {makedev(info.stx_dev_major, info.stx_dev_minor), info.stx_ino};
  // A folder that is already on the way down to this one is reached again
  // only through a link loop, which would make the walk endless.
  for (const ScanFolderNode* above = parent; above != nullptr;
       above = above->parent) {
    if (above->id == folder->id) {
      close(fd);
      return;
    }
  }
  if (!listing->Read(fd)) {
    if (parent == nullptr) root_state = RootStateOfError(errno);
    close(fd);
    return;
  }
  if (parent == nullptr && listing->size() == 0) {
    root_state = RootState::kEmpty;
  }
  if (parent != nullptr) {
    // The root itself is never an album and never a special folder.
    const FoundFormat found = FindFormat(*listing, masks);
    if (found.format >= 0) {
      close(fd);  // an album folder is not entered
      TakeAlbum(folder, tools, found, info);
      return;
    }
    folder->special = parent->special;
    if (folder->special == nullptr) {
      for (const std::string& candidate : settings->specials) {
        if (candidate == folder->name) {  // exact bytes, case counts
          folder->special = &candidate;
          break;
        }
      }
    }
  }
  const auto descends = [&](size_t i) {
    const std::string_view name = listing->Name(i);
    // Reached here through openat, but nothing could open it by its path.
    return name.front() != '.' && listing->IsFolder(i) &&
           folder->path_size + 1 + name.size() < PATH_MAX;
  };
  size_t count = 0;
  size_t names_size = 0;
  for (size_t i = 0; i < listing->size(); ++i) {
    if (!descends(i)) continue;
    ++count;
    names_size += listing->Name(i).size() + 1;
  }
  if (count == 0) {
    close(fd);
    return;
  }
  folder->names.reserve(names_size);
  folder->subfolders = std::make_unique<ScanFolderNode[]>(count);
  folder->subfolder_count = count;
  ScanFolderNode* subfolder = folder->subfolders.get();
  for (size_t i = 0; i < listing->size(); ++i) {
    if (!descends(i)) continue;
    const std::string_view name = listing->Name(i);
    subfolder->parent = folder;
    subfolder->name = {folder->names.data() + folder->names.size(),
                       name.size()};
    folder->names += name;  // within the block reserved: `name` stays put
    folder->names += '\0';
    ++subfolder;
  }
  folder->fd = fd;
  folder->unopened = count;
  // Queued last to first, so that the first is taken first.
  for (size_t i = count; i-- > 0;) {
    subtasks->push_back({shared_from_this(), &folder->subfolders[i]});
  }
}

void ScanWalk::TakeAlbum(ScanFolderNode* folder, ScanThreadTools* tools,
                         FoundFormat found, const struct statx& info) {
  const Listing& listing = tools->listing;
  const ScanFolderNode& parent = *folder->parent;
  auto album = std::make_unique<ScanFolderNode::Album>();
  std::string& name = tools->display_name;
  name.clear();
  AppendAlbumDisplayName(settings->scheme_album, folder->name, parent.name,
                         parent.special, &name);
  album->key.Make(tools->order.Key(name));
  album->format_index = static_cast<uint32_t>(found.format);
  const statx_timestamp& when =
      (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime;
  album->folder_time = FolderTimeFromUnix(when.tv_sec, when.tv_nsec);
  // No entry before the first match matches the mask.
  const FindMask& mask = masks[static_cast<size_t>(found.format)];
  std::vector<size_t>& tracks = tools->tracks;
  tracks.clear();
  size_t lines_size = 0;
  for (size_t i = found.first; i < listing.size(); ++i) {
    const std::string_view track = listing.Name(i);
    if (i == found.first || mask.Matches(track)) {
      tracks.push_back(i);
      lines_size += track.size() + 3;  // marker, name, CR LF
    }
  }
  // The path, from the names of the folders above, which live until this
  // one is listed.
  std::vector<const ScanFolderNode*>& ancestors = tools->ancestors;
  ancestors.clear();
  for (const ScanFolderNode* above = folder; above != nullptr;
       above = above->parent) {
    ancestors.push_back(above);
  }
  album->name_size = name.size();
  album->path_size = folder->path_size;
  album->text.reserve(name.size() + folder->path_size + lines_size);
  album->text = name;
  for (size_t i = ancestors.size(); i-- > 0;) {
    const std::string_view part = ancestors[i]->name;
    if (i + 1 < ancestors.size() &&
        (i + 2 < ancestors.size() || !ancestors[i + 1]->name.ends_with('/'))) {
      album->text += '/';
    }
    album->text += part;
  }
  for (const size_t i : tracks) {
    ScanBatch::AppendTrackLine(listing.Name(i), &album->text);
  }
  folder->album = std::move(album);
}

void ScanWalk::Advance() {
  while (!cursor.empty()) {
    ScanFolderNode* const folder = cursor.back().folder;
    if (!folder->listed.load(std::memory_order_acquire)) return;
    if (folder->album) {
      const std::unique_ptr<ScanFolderNode::Album> album =
          std::move(folder->album);
      const std::string_view text = album->text;
      batch.Add(text.substr(0, album->name_size),
                text.substr(album->name_size, album->path_size),
                album->format_index, album->folder_time, std::move(album->key));
      batch.AddTrackLines(text.substr(album->name_size + album->path_size));
      if (batch.size() >= kBatchSize) Flush(clock->TickCount());
    }
    size_t& next = cursor.back().next;
    if (next < folder->subfolder_count) {
      cursor.push_back({&folder->subfolders[next++], 0});
      continue;
    }
    cursor.pop_back();
    // Every folder below has been listed and passed: they can go.
    folder->subfolders.reset();
    folder->subfolder_count = 0;
    std::string().swap(folder->names);
  }
}

void ScanWalk::MaybeFlush() {
  // Checked after every folder, not only after an album, so that what was
  // found keeps flowing through long stretches without albums.
  const uint32_t now = clock->TickCount();
  if (!batch.empty() && now - last_delivery >= kBatchIntervalMs) Flush(now);
}

void ScanWalk::Flush(uint32_t now) {
  if (batch.empty()) return;
  if (stop.stop_requested()) {
    batch = {};
    return;
  }
  batch.Seal();
  deliver(std::exchange(batch, {}));
  last_delivery = now;
}

std::vector<AlbumEntry> ScanBatch::TakeAlbums() {
  std::vector<AlbumEntry> entries;
  entries.reserve(albums_.size());
  for (size_t i = 0; i < albums_.size(); ++i) {
    const Album& album = albums_[i];
    auto record = std::make_shared<AlbumRecord>();
    record->folder_path =
        names_.substr(album.name_at + album.name_size, album.path_size);
    record->format_index = album.format_index;
    record->folder_time = album.folder_time;
    entries.push_back({names_.substr(album.name_at, album.name_size),
                       std::move(record), std::move(keys_[i])});
  }
  keys_.clear();
  return entries;
}

std::string_view ScanBatch::TrackLines(size_t i) const {
  const Album& album = albums_[i];
  return std::string_view(tracks_).substr(album.tracks_at, album.tracks_size);
}

void ScanBatch::Add(std::string_view display_name, std::string_view folder_path,
                    uint32_t format_index, uint32_t folder_time, RowKey key) {
  albums_.push_back({names_.size(), display_name.size(), folder_path.size(),
                     tracks_.size(), 0, format_index, folder_time});
  keys_.push_back(std::move(key));
  names_ += display_name;
  names_ += folder_path;
}

void ScanBatch::AddTrackLines(std::string_view lines) {
  tracks_ += lines;
  albums_.back().tracks_size += lines.size();
}

void ScanBatch::AppendTrackLine(std::string_view name, std::string* lines) {
  if (HoldsLineBreak(name)) return;
  *lines += '\\';  // the track marker
  *lines += name;
  *lines += "\r\n";
}

void ScanBatch::Seal() { tracks_.shrink_to_fit(); }

void ScanBatch::ReleaseAlbums() {
  names_ = std::string();
  albums_ = std::vector<Album>();
  keys_ = std::vector<RowKey>();
}

int ScanPool::DefaultThreads() {
  return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 2,
                    kMaxThreads);
}

ScanPool::ScanPool(int threads) {
  threads = std::clamp(threads, 1, kMaxThreads);
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Run(); });
}

ScanPool::~ScanPool() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  wanted_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void ScanPool::Walk(std::string root,
                    std::shared_ptr<const ScanSettings> settings,
                    std::stop_token stop, AlbumBatchSink deliver,
                    std::function<void(RootState)> done, Clock* clock) {
  auto walk = std::make_shared<ScanWalk>();
  walk->pool = this;
  for (const std::string& format : settings->formats) {
    walk->masks.emplace_back(format);
  }
  walk->settings = std::move(settings);
  walk->stop = std::move(stop);
  walk->deliver = std::move(deliver);
  walk->done = std::move(done);
  walk->root_path = std::move(root);
  walk->root = std::make_unique<ScanFolderNode>();
  walk->root->name = walk->root_path;  // the root level's parent name
  walk->root->path_size = walk->root_path.size();
  walk->cursor.push_back({walk->root.get(), 0});
  walk->clock = clock != nullptr ? clock : &system_clock_;
  walk->last_delivery = walk->clock->TickCount();
  walk->pending = 1;
  std::vector<Task> first;
  first.push_back({walk, walk->root.get()});
  Push(std::move(first));
}

void ScanPool::Rest() {
  {
    std::lock_guard lock(mutex_);
    if (!tasks_.empty()) return;
  }
  // What the walk's folders took stays with each thread's heap otherwise.
  malloc_trim(0);
}

void ScanPool::Push(std::vector<Task> tasks) {
  const size_t count = tasks.size();
  {
    std::lock_guard lock(mutex_);
    for (Task& task : tasks) tasks_.push_back(std::move(task));
  }
  if (count == 1) {
    wanted_.notify_one();
  } else {
    wanted_.notify_all();
  }
}

void ScanPool::Run() {
  ScanThreadTools tools;
  while (true) {
    Task task;
    {
      std::unique_lock lock(mutex_);
      wanted_.wait(lock, [this] { return ending_ || !tasks_.empty(); });
      if (tasks_.empty()) return;
      task = std::move(tasks_.back());
      tasks_.pop_back();
    }
    task.walk->Visit(task.folder, &tools);
  }
}

int FindAlbumFormat(const std::vector<ListedEntry>& listing,
                    const std::vector<std::string>& formats) {
  for (size_t k = 0; k < formats.size(); ++k) {
    for (const ListedEntry& entry : listing) {
      if (MatchesFindMask(entry.name, formats[k])) return static_cast<int>(k);
    }
  }
  return -1;
}

void AppendAlbumDisplayName(int32_t scheme_album, std::string_view name,
                            std::string_view parent_name,
                            const std::string* special, std::string* out) {
  if (special != nullptr) {
    *out += *special;
    *out += " : ";
  }
  if (scheme_album == 1) {
    *out += parent_name;
    *out += " - ";
  }
  *out += name;
}

std::string AlbumDisplayName(int32_t scheme_album, const std::string& name,
                             const std::string& parent_name,
                             const std::string* special) {
  std::string display_name;
  AppendAlbumDisplayName(scheme_album, name, parent_name, special,
                         &display_name);
  return display_name;
}

uint32_t FolderTimeFromUnix(int64_t seconds, uint32_t nanoseconds) {
  const int64_t since_1601 = seconds + kEpochDifference;
  if (since_1601 < 0) return 0;
  const uint64_t ticks =
      static_cast<uint64_t>(since_1601) * 10000000u + nanoseconds / 100u;
  return static_cast<uint32_t>(ticks >> 32);
}

RootState ScanRoot(const std::string& root, const ScanSettings& settings,
                   std::stop_token stop, const AlbumBatchSink& deliver,
                   int threads, Clock* clock) {
  std::promise<RootState> ended;
  std::future<RootState> walked = ended.get_future();
  ScanPool pool(threads);
  pool.Walk(
      root, std::make_shared<const ScanSettings>(settings), std::move(stop),
      deliver, [&ended](RootState state) { ended.set_value(state); }, clock);
  return walked.get();
}

RootState RootStateOfError(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return RootState::kMissing;
    case EACCES:
    case EPERM:
      return RootState::kDenied;
    default:
      return RootState::kUnreadable;
  }
}

bool ListFolder(const std::string& path, std::vector<ListedEntry>* listing) {
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  Listing read;
  const bool listed = read.Read(fd);
  close(fd);
  listing->clear();
  if (!listed) return false;
  listing->reserve(read.size());
  for (size_t i = 0; i < read.size(); ++i) {
    listing->push_back({std::string(read.Name(i)), read.IsFolder(i)});
  }
  return true;
}

}  // namespace vellumix
