// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/favorites.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QStandardPaths>
#include <chrono>
#include <deque>
#include <map>
#include <thread>
#include <utility>

#include "common/atomic_file.h"
#include "common/path.h"
#include "common/text.h"
#include "library/temp_folder.h"

namespace vellumix {
namespace {

// How long a change waits for another program's lock. Instances hold it
// for a few milliseconds; one that is stopped holds it for good, and the
// window thread must not wait for that.
constexpr auto kLockPatience = std::chrono::milliseconds(1000);
constexpr auto kLockRetry = std::chrono::milliseconds(2);

class Descriptor {
 public:
  Descriptor() = default;
  ~Descriptor() { Reset(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  void Reset(int fd = -1) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

enum class Open { kOpened, kMissing, kNotRegular, kFailed };

// Opens the regular file `target` (no link: see LinkTarget). Whatever else
// is there is refused before it is opened, and opened without blocking in
// case it changed meanwhile: a FIFO's open would wait for its other end.
Open OpenRegular(const std::string& target, int flags, Descriptor* fd,
                 struct stat* info) {
  if (lstat(target.c_str(), info) == 0) {
    if (!S_ISREG(info->st_mode)) return Open::kNotRegular;
  } else if (errno != ENOENT) {
    return Open::kFailed;
  } else if ((flags & O_CREAT) == 0) {
    return Open::kMissing;
  }
  fd->Reset(
      open(target.c_str(), flags | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (fd->get() < 0) {
    if (errno == ENOENT) return Open::kMissing;
    return errno == ELOOP || errno == ENXIO ? Open::kNotRegular : Open::kFailed;
  }
  if (fstat(fd->get(), info) != 0) return Open::kFailed;
  if (!S_ISREG(info->st_mode)) {
    fd->Reset();
    return Open::kNotRegular;
  }
  return Open::kOpened;
}

FavoritesResult ResultOf(Open open) {
  return open == Open::kNotRegular ? FavoritesResult::kNotRegular
                                   : FavoritesResult::kFailed;
}

// Opens `target` as OpenRegular does and takes its lock. A removal replaces
// the file by a rename, so a lock won after waiting may be on a file that
// no longer has the name: then the new file is opened and locked.
Open LockRegular(const std::string& target, int flags, Descriptor* fd,
                 struct stat* info, bool* busy) {
  *busy = false;
  const auto deadline = std::chrono::steady_clock::now() + kLockPatience;
  while (true) {
    const Open opened = OpenRegular(target, flags, fd, info);
    if (opened != Open::kOpened) return opened;
    while (flock(fd->get(), LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      // A file system without locks: changed as it was before locks.
      if (errno == ENOLCK || errno == EOPNOTSUPP) return Open::kOpened;
      if (errno != EWOULDBLOCK) return Open::kFailed;
      if (std::chrono::steady_clock::now() >= deadline) {
        *busy = true;
        return Open::kFailed;
      }
      std::this_thread::sleep_for(kLockRetry);
    }
    struct stat named;
    if (lstat(target.c_str(), &named) == 0 && named.st_dev == info->st_dev &&
        named.st_ino == info->st_ino) {
      return Open::kOpened;
    }
    fd->Reset();
    if (std::chrono::steady_clock::now() >= deadline) {
      *busy = true;
      return Open::kFailed;
    }
  }
}

bool ReadAll(int fd, std::string* contents) {
  contents->clear();
  char buffer[65536];
  off_t at = 0;
  while (true) {
    const ssize_t got = pread(fd, buffer, sizeof buffer, at);
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    contents->append(buffer, static_cast<size_t>(got));
    at += got;
  }
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

bool Writable(std::string_view entry) {
  return !entry.empty() && !HoldsLineBreak(entry);
}

}  // namespace

std::string DocumentsFolder() {
  const std::string documents =
      QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
          .toStdString();
  if (!documents.empty() && MakeFolders(documents)) return documents;
  return QDir::homePath().toStdString();
}

std::string FavoritesPath(const std::string& program_name) {
  return DocumentsFolder() + "/" + program_name + ".m3u";
}

// The texts are views into `contents`, which must outlive them unchanged. "a\r\nb\r\nc" gives "a"
// with bytes 0 to 3 and "b" with bytes 3 to 6; "c" has no line end and is no entry.
std::vector<FavoriteLine> FavoriteLines(std::string_view contents) {
  std::vector<FavoriteLine> lines;
  size_t at = 0;
  while (at < contents.size()) {
    const size_t cr = contents.find('\r', at);
    if (cr == std::string_view::npos) break;  // no line end: no entry
    // A CR may be the very last byte; the limit keeps `end` inside the contents then.
    const size_t end = std::min(cr + 2, contents.size());
    lines.push_back({contents.substr(at, cr - at), at, end});
    at = end;
  }
  return lines;
}

int RemoveStaleFavoritesTemporaries(const std::string& program_name) {
  // Where FavoritesPath would put the file, without making the folder.
  const QString documents =
      QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const std::string folder = !documents.isEmpty() && QDir(documents).exists()
                                 ? documents.toStdString()
                                 : QDir::homePath().toStdString();
  const std::string name = program_name + ".m3u";
  int removed =
      RemoveStaleTemporaryFiles(folder, std::vector<std::string>{name});
  const std::string target = LinkTarget(folder + "/" + name);
  if (!target.empty() && target != folder + "/" + name) {
    removed += RemoveStaleTemporaryFiles(
        FolderOfPath(target), std::vector<std::string>{NameOfPath(target)});
  }
  return removed;
}

std::vector<ContentsItem> Favorites::LoadFavorites(
    const AlbumDirectory& directory, const EntryRules& rules,
    FavoritesResult* result) const {
  FavoritesResult ignored;
  if (result == nullptr) result = &ignored;
  *result = FavoritesResult::kFailed;
  std::vector<ContentsItem> items;
  const std::string target = LinkTarget(path_);
  if (target.empty()) return items;
  // Made empty when missing; never emptied when another instance has just
  // made it.
  Descriptor fd;
  struct stat info;
  const Open opened = OpenRegular(target, O_RDONLY | O_CREAT, &fd, &info);
  if (opened != Open::kOpened) {
    *result = ResultOf(opened);
    return items;
  }
  std::string contents;
  if (!ReadAll(fd.get(), &contents)) return items;
  fd.Reset();
  *result = FavoritesResult::kDone;
  EntryAttacher attacher(&directory, &rules);
  for (const FavoriteLine& line : FavoriteLines(contents)) {
    if (auto entry = attacher.AttachPath(line.text, kFavoritesImage)) {
      items.push_back(std::move(entry->item));
    }
  }
  return items;
}

std::string WithEntries(std::string contents,
                        const std::vector<std::string>& entries) {
  // A last line without its end is finished first, so that the first new
  // entry does not run into it.
  if (!contents.empty() && !contents.ends_with("\r\n")) {
    if (contents.back() == '\n') contents.pop_back();  // a lone LF ends none
    // Endings "a", "a\r" and "a\n" all become "a\r\n" here. This happens even when no entry
    // follows.
    if (!contents.ends_with('\r')) contents += '\r';
    contents += '\n';
  }
  for (const std::string& entry : entries) {
    if (!Writable(entry)) continue;
    contents += entry;
    contents += "\r\n";
  }
  return contents;
}

// Copies the stretches between dropped lines, so `lines` must be in file order and come from these
// same contents. Dropping "b" from "a\r\nb\r\nc" copies bytes 0 to 3, then everything from 6.
std::string WithoutLines(std::string_view contents,
                         const std::vector<FavoriteLine>& lines,
                         const std::vector<bool>& dropped) {
  std::string kept;
  kept.reserve(contents.size());
  size_t at = 0;
  for (size_t i = 0; i < lines.size() && i < dropped.size(); ++i) {
    if (!dropped[i]) continue;
    kept.append(contents, at, lines[i].begin - at);
    at = lines[i].end;
  }
  kept.append(contents, at, std::string_view::npos);
  return kept;
}

FavoritesResult Favorites::AddToFavorites(
    const std::vector<std::string>& entries) const {
  const std::string target = LinkTarget(path_);
  if (target.empty()) return FavoritesResult::kFailed;
  Descriptor fd;
  struct stat info;
  bool busy = false;
  const Open opened =
      LockRegular(target, O_RDWR | O_APPEND | O_CREAT, &fd, &info, &busy);
  if (busy) return FavoritesResult::kBusy;
  if (opened != Open::kOpened) return ResultOf(opened);
  std::string contents;
  if (!ReadAll(fd.get(), &contents)) return FavoritesResult::kFailed;
  if (!contents.empty() && !contents.ends_with("\r\n")) {
    // The last line must be finished first, which an append cannot do for
    // a lone LF: the file is rewritten, still under the lock.
    return WriteFileAtomically(target,
                               WithEntries(std::move(contents), entries),
                               info.st_mode & 0777)
               ? FavoritesResult::kDone
               : FavoritesResult::kFailed;
  }
  const std::string lines = WithEntries(std::string(), entries);
  if (lines.empty()) return FavoritesResult::kDone;
  if (!WriteAll(fd.get(), lines) || fdatasync(fd.get()) != 0) {
    // No half entry stays behind, as far as the disk allows; one that does
    // has no line end, and readers pass over it.
    if (ftruncate(fd.get(), static_cast<off_t>(contents.size())) != 0) {
    }
    return FavoritesResult::kFailed;
  }
  return FavoritesResult::kDone;
}

FavoritesResult Favorites::RemoveFromFavorites(
    const std::vector<ContentsItem>& removed, const AlbumDirectory& directory,
    const EntryRules& rules) const {
  const std::string target = LinkTarget(path_);
  if (target.empty()) return FavoritesResult::kFailed;
  Descriptor fd;
  struct stat info;
  bool busy = false;
  const Open opened = LockRegular(target, O_RDONLY, &fd, &info, &busy);
  if (busy) return FavoritesResult::kBusy;
  if (opened == Open::kMissing) return FavoritesResult::kDone;  // none there
  if (opened != Open::kOpened) return ResultOf(opened);
  std::string contents;
  if (!ReadAll(fd.get(), &contents)) return FavoritesResult::kFailed;
  const std::vector<FavoriteLine> lines = FavoriteLines(contents);
  // The lines that show as each item, in file order.
  std::map<std::pair<std::string, std::string>, std::deque<size_t>> shown;
  EntryAttacher attacher(&directory, &rules);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (auto entry = attacher.AttachPath(lines[i].text, kFavoritesImage)) {
      shown[{std::move(entry->item.text), entry->item.record->folder_path}]
          .push_back(i);
    }
  }
  std::vector<bool> dropped(lines.size(), false);
  bool any = false;
  for (const ContentsItem& item : removed) {
    const auto found = shown.find({item.text, item.record->folder_path});
    if (found == shown.end() || found->second.empty()) continue;
    dropped[found->second.front()] = true;
    found->second.pop_front();
    any = true;
  }
  if (!any) return FavoritesResult::kDone;
  // Renamed over the target while its lock is held: an instance waiting for
  // it then finds the new file.
  return WriteFileAtomically(target, WithoutLines(contents, lines, dropped),
                             info.st_mode & 0777)
             ? FavoritesResult::kDone
             : FavoritesResult::kFailed;
}

}  // namespace vellumix
