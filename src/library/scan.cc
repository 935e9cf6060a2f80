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
  if (names_.capacity() > kListingKeepBytes) {
    names_ = {};  // what one huge folder needed is not kept for the rest
    entries_ = {};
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

int FindFormat(const Listing& listing,
               const std::vector<std::string>& formats) {
  for (size_t k = 0; k < formats.size(); ++k) {
    for (size_t i = 0; i < listing.size(); ++i) {
      if (MatchesFindMask(listing.Name(i), formats[k])) {
        return static_cast<int>(k);
      }
    }
  }
  return -1;
}

std::string JoinPath(const std::string& folder, std::string_view name) {
  std::string path;
  path.reserve(folder.size() + 1 + name.size());
  path = folder;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

// What each thread of the pool keeps from folder to folder.
struct ScanThreadTools {
  Listing listing;
  TextOrder order;  // a collator is not shared between threads
};

}  // namespace

// A folder of a walk, from its queueing until the walk's albums have passed
// it. Its `parent` lives at least until it is listed: a folder leaves the
// walk only after every folder below it has been listed.
struct ScanFolderNode {
  ScanFolderNode* parent = nullptr;
  // Set when it is listed: a queued folder costs little more than its name.
  std::string path;
  // The entry name; the root path at the root, whose albums name it so.
  std::string name;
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
    std::string display_name;
    RowKey key;  // made here, so the window thread only compares
    uint32_t format_index = 0;
    uint32_t folder_time = 0;
    std::string track_lines;  // as the track index holds them
  };
  std::unique_ptr<Album> album;
  std::vector<std::shared_ptr<ScanFolderNode>> subfolders;
};

struct ScanWalk : std::enable_shared_from_this<ScanWalk> {
  ScanPool* pool = nullptr;
  std::shared_ptr<const ScanSettings> settings;
  std::stop_token stop;
  AlbumBatchSink deliver;
  std::function<void(RootState)> done;
  std::shared_ptr<ScanFolderNode> root;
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

  void Visit(const std::shared_ptr<ScanFolderNode>& folder,
             ScanThreadTools* tools);

 private:
  void List(ScanFolderNode* folder, ScanThreadTools* tools,
            std::vector<ScanPool::Task>* subtasks);
  void TakeAlbum(ScanFolderNode* folder, ScanThreadTools* tools, int format,
                 const struct statx& info);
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

void ScanWalk::Visit(const std::shared_ptr<ScanFolderNode>& folder,
                     ScanThreadTools* tools) {
  std::vector<ScanPool::Task> subtasks;
  if (stop.stop_requested()) {
    if (folder->parent != nullptr) ReleaseParent(folder->parent);
  } else {
    List(folder.get(), tools, &subtasks);
  }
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
  const int fd = parent == nullptr ? open(folder->path.c_str(),
                                          O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                                   : openat(parent->fd, folder->name.c_str(),
                                            O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parent != nullptr) {
    ReleaseParent(parent);
    folder->path = JoinPath(parent->path, folder->name);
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
    const int format = FindFormat(*listing, settings->formats);
    if (format >= 0) {
      close(fd);  // an album folder is not entered
      TakeAlbum(folder, tools, format, info);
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
  for (size_t i = 0; i < listing->size(); ++i) {
    const std::string_view name = listing->Name(i);
    if (name.front() == '.' || !listing->IsFolder(i)) continue;
    // Reached here through openat, but nothing could open it by its path.
    if (folder->path.size() + 1 + name.size() >= PATH_MAX) continue;
    auto subfolder = std::make_shared<ScanFolderNode>();
    subfolder->parent = folder;
    subfolder->name = name;
    folder->subfolders.push_back(std::move(subfolder));
  }
  if (folder->subfolders.empty()) {
    close(fd);
    return;
  }
  folder->fd = fd;
  folder->unopened = folder->subfolders.size();
  // Queued last to first, so that the first is taken first.
  for (auto it = folder->subfolders.rbegin(); it != folder->subfolders.rend();
       ++it) {
    subtasks->push_back({shared_from_this(), *it});
  }
}

void ScanWalk::TakeAlbum(ScanFolderNode* folder, ScanThreadTools* tools,
                         int format, const struct statx& info) {
  const Listing& listing = tools->listing;
  const ScanFolderNode& parent = *folder->parent;
  auto album = std::make_unique<ScanFolderNode::Album>();
  album->display_name = AlbumDisplayName(settings->scheme_album, folder->name,
                                         parent.name, parent.special);
  album->key.Make(tools->order.Key(album->display_name));
  album->format_index = static_cast<uint32_t>(format);
  const statx_timestamp& when =
      (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime;
  album->folder_time = FolderTimeFromUnix(when.tv_sec, when.tv_nsec);
  const std::string& mask = settings->formats[static_cast<size_t>(format)];
  for (size_t i = 0; i < listing.size(); ++i) {
    const std::string_view name = listing.Name(i);
    if (MatchesFindMask(name, mask)) {
      ScanBatch::AppendTrackLine(name, &album->track_lines);
    }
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
      batch.Add(album->display_name, folder->path, album->format_index,
                album->folder_time, std::move(album->key));
      batch.AddTrackLines(album->track_lines);
      if (batch.size() >= kBatchSize) Flush(clock->TickCount());
    }
    size_t& next = cursor.back().next;
    if (next < folder->subfolders.size()) {
      ScanFolderNode* const subfolder = folder->subfolders[next++].get();
      cursor.push_back({subfolder, 0});
      continue;
    }
    cursor.pop_back();
    // Every folder below has been listed and passed: it can go, with them.
    if (cursor.empty()) {
      std::vector<std::shared_ptr<ScanFolderNode>>().swap(folder->subfolders);
    } else {
      cursor.back().folder->subfolders[cursor.back().next - 1].reset();
    }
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
  names_ = {};
  albums_ = {};
  keys_ = {};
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
  walk->settings = std::move(settings);
  walk->stop = std::move(stop);
  walk->deliver = std::move(deliver);
  walk->done = std::move(done);
  walk->root = std::make_shared<ScanFolderNode>();
  walk->root->path = root;
  walk->root->name = std::move(root);  // the root level's parent name
  walk->cursor.push_back({walk->root.get(), 0});
  walk->clock = clock != nullptr ? clock : &system_clock_;
  walk->last_delivery = walk->clock->TickCount();
  walk->pending = 1;
  std::vector<Task> first;
  first.push_back({walk, walk->root});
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

std::string AlbumDisplayName(int32_t scheme_album, const std::string& name,
                             const std::string& parent_name,
                             const std::string* special) {
  if (scheme_album == 1) {
    if (special != nullptr)
      return *special + " : " + parent_name + " - " + name;
    return parent_name + " - " + name;
  }
  if (special != nullptr) return *special + " : " + name;
  return name;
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
