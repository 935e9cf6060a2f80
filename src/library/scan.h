// SPDX-License-Identifier: GPL-3.0-or-later
// The collection scan: finds the album folders below the root folders. An
// album folder directly holds an entry that matches a Formats mask; it is
// not entered. Each folder is listed once, by whichever thread of a small
// pool is free, and the albums come out in the order a walk on one thread
// would find them.
#ifndef VELLUMIX_LIBRARY_SCAN_H_
#define VELLUMIX_LIBRARY_SCAN_H_

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/clock.h"
#include "library/album_store.h"

namespace vellumix {

struct ScanSettings {
  std::vector<std::string> formats;   // find masks such as "*.mp3"
  std::vector<std::string> specials;  // folder names set apart in the tree
  int32_t scheme_album = 0;           // 1: albums nested under artists
};

// One entry of a folder listing.
struct ListedEntry {
  std::string name;
  bool is_folder = false;
};

// The number of the first mask that matches an entry of `listing`, or -1.
int FindAlbumFormat(const std::vector<ListedEntry>& listing,
                    const std::vector<std::string>& formats);

// The display name of an album folder named `name` whose containing folder
// is named `parent_name`, inside the special folder `special` (null when
// none).
std::string AlbumDisplayName(int32_t scheme_album, const std::string& name,
                             const std::string& parent_name,
                             const std::string* special);
// The same, appended to `out`.
void AppendAlbumDisplayName(int32_t scheme_album, std::string_view name,
                            std::string_view parent_name,
                            const std::string* special, std::string* out);

// FolderTime of a folder from its birth time, else its modification time:
// the high 32 bits of 100-ns ticks since 1601.
uint32_t FolderTimeFromUnix(int64_t seconds, uint32_t nanoseconds);

// What a walk hands over: albums in the order found and, for each, its
// lines of the track index, taken from the same listing that found it. The
// bytes travel in one block; the records are made by the receiver, so that
// what the library keeps is allocated on the thread that keeps it.
class ScanBatch {
 public:
  size_t size() const { return albums_.size(); }
  bool empty() const { return albums_.empty(); }

  // The albums as the store takes them, their keys made.
  std::vector<AlbumEntry> TakeAlbums();
  // "\" and the name of every entry that album `i`'s mask matched, each
  // line ending in CR LF; names holding CR or LF are left out.
  std::string_view TrackLines(size_t i) const;

  void Add(std::string_view display_name, std::string_view folder_path,
           uint32_t format_index, uint32_t folder_time, RowKey key = {});
  // Appends lines made by AppendTrackLine to the album added last.
  void AddTrackLines(std::string_view lines);
  // The track line of the entry `name` at the end of `lines`; a name
  // holding CR or LF makes none.
  static void AppendTrackLine(std::string_view name, std::string* lines);
  // Gives back what the track lines' growth left unused.
  void Seal();
  // Frees what the records were made of; the track lines stay where they
  // are.
  void ReleaseAlbums();

 private:
  struct Album {
    size_t name_at;  // display name and folder path, back to back
    size_t name_size;
    size_t path_size;
    size_t tracks_at;
    size_t tracks_size;
    uint32_t format_index;
    uint32_t folder_time;
  };
  std::string names_;
  std::string tracks_;
  std::vector<Album> albums_;
  std::vector<RowKey> keys_;  // one per album, made or not
};

using AlbumBatchSink = std::function<void(ScanBatch)>;

// What a walk found at its root folder. A drive that is not there leaves
// its mount point missing or empty, which a user reads otherwise than a
// collection without albums.
enum class RootState {
  kListed,      // read, and it holds something
  kEmpty,       // read, and it holds nothing at all
  kMissing,     // not there, or not a folder
  kDenied,      // there, but no permission to read it
  kUnreadable,  // there, but it cannot be read (a drive or network fault)
};

// The state of a root folder that could not be opened for `error` (errno).
RootState RootStateOfError(int error);

struct ScanWalk;
struct ScanFolderNode;

// Threads shared by the walks of every root. A walk is a queue of folders:
// any free thread lists the next one, so a listing that waits on a slow
// drive holds up only itself.
class ScanPool {
 public:
  // A few threads, from the hardware; never more than 8, where a local disk
  // stops gaining.
  static int DefaultThreads();

  explicit ScanPool(int threads = DefaultThreads());
  // Waits for the walks still running; stop them first.
  ~ScanPool();
  ScanPool(const ScanPool&) = delete;
  ScanPool& operator=(const ScanPool&) = delete;

  // Walks `root`: `deliver` gets its albums in batches (a few hundred, or
  // what ~20 ms by `clock` found; the system's clock when null), then `done`
  // is called once with what was found at the root, both on a thread of the
  // pool and never at once. Once `stop` is requested nothing more is
  // delivered and the walk ends soon.
  void Walk(std::string root, std::shared_ptr<const ScanSettings> settings,
            std::stop_token stop, AlbumBatchSink deliver,
            std::function<void(RootState)> done, Clock* clock = nullptr);

 private:
  struct Task {
    std::shared_ptr<ScanWalk> walk;
    ScanFolderNode* folder;  // held by the walk until it has been listed
  };
  friend struct ScanWalk;

  void Push(std::vector<Task> tasks);
  void Run();
  // Gives back to the system the memory the walks freed, once none is left.
  void Rest();

  std::mutex mutex_;
  std::condition_variable wanted_;
  // Taken from the back: the first subfolder of the folder listed last
  // comes next, so the walk goes deep first and its albums leave early.
  std::deque<Task> tasks_;
  bool ending_ = false;
  std::vector<std::thread> threads_;
  SystemClock system_clock_;
};

// Walks `root` on `threads` threads of a pool of its own and returns when
// the walk has ended, with what it found at the root.
RootState ScanRoot(const std::string& root, const ScanSettings& settings,
                   std::stop_token stop, const AlbumBatchSink& deliver,
                   int threads = 1, Clock* clock = nullptr);

// Reads a folder's listing by path; false when it cannot be listed.
bool ListFolder(const std::string& path, std::vector<ListedEntry>* listing);

}  // namespace vellumix

#endif  // VELLUMIX_LIBRARY_SCAN_H_
