// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/atomic_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <utility>

namespace vellumix {
namespace {

// Replaces a file by writing a temporary one beside it, syncing that and renaming it over the
// target, so a reader of the path finds either the old contents or the new. Errors are remembered
// in failed_ and surface in Commit, which must be called for anything to reach the target; without
// it the destructor removes the temporary file. Since rename replaces a symbolic link itself,
// LinkTarget can find the file behind one, and TemporaryFileOwner reads the process id back out of
// a temporary name.
constexpr size_t kBufferSize = 1 << 16;

// The suffix goes after the full path, so both names share a folder and the rename stays within
// one file system. Changing the form means changing TemporaryFileOwner too.
std::string TempNameFor(const std::string& path, unsigned attempt) {
  const auto ticks = static_cast<unsigned long long>(
      std::chrono::steady_clock::now().time_since_epoch().count());
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, ".tmp-%d-%llx-%u",
                static_cast<int>(getpid()), ticks, attempt);
  return path + suffix;
}

// Writes all of `bytes` through `write_some(data, size, done)`, which
// writes some of them after the `done` first; again where a signal cut it
// short. False on an error.
template <typename WriteSome>
bool WriteWhole(std::string_view bytes, const WriteSome& write_some) {
  const char* data = bytes.data();
  size_t left = bytes.size();
  uint64_t done = 0;
  while (left > 0) {
    // If 6 of 10 bytes get written, the next call receives data + 6, size 4 and done 6.
    const ssize_t written = write_some(data, left, done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    left -= static_cast<size_t>(written);
    done += static_cast<uint64_t>(written);
  }
  return true;
}

}  // namespace

// The source is left with -1, so only one object closes the descriptor.
ReplacedFile::ReplacedFile(ReplacedFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)) {}

ReplacedFile& ReplacedFile::operator=(ReplacedFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

void ReplacedFile::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

AtomicFileWriter::AtomicFileWriter(std::string path, mode_t mode)
    : path_(std::move(path)) {
  for (unsigned attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
    temp_path_ = TempNameFor(path_, attempt);
    // 0666 lets the user's umask decide, as for any file the user creates.
    fd_ =
        open(temp_path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    // Only a name already taken is worth another attempt; on other errors fd_ stays negative.
    if (fd_ < 0 && errno != EEXIST) break;
  }
  buffer_.reserve(kBufferSize);
}

AtomicFileWriter::~AtomicFileWriter() {
  if (fd_ >= 0) close(fd_);
  // fd_ still holds its old number here, which tells that this object created the file; a name it
  // failed to create is left alone.
  if (!committed_ && fd_ >= 0) unlink(temp_path_.c_str());
}

void AtomicFileWriter::Write(std::string_view bytes) {
  if (!ok()) return;
  buffer_.append(bytes);
  if (buffer_.size() >= kBufferSize) FlushBuffer();
}

void AtomicFileWriter::FlushBuffer() {
  if (!failed_ &&
      !WriteWhole(buffer_, [this](const char* data, size_t size, uint64_t) {
        return write(fd_, data, size);
      })) {
    failed_ = true;
  }
  buffer_.clear();
}

// Goes past the buffer and, through pwrite, leaves the file position alone, so buffered writes
// still continue where the last flush ended.
void AtomicFileWriter::WriteAt(uint64_t offset, std::string_view bytes) {
  if (!ok()) return;
  if (!WriteWhole(
          bytes, [this, offset](const char* data, size_t size, uint64_t done) {
            return pwrite(fd_, data, size, static_cast<off_t>(offset + done));
          })) {
    failed_ = true;
    return;
  }
  // The disk starts on this part now, so that the commit's fsync waits for
  // less.
  if (!bytes.empty()) {
    // Only a head start, so its result is ignored; the fsync in Commit decides.
    sync_file_range(fd_, static_cast<off_t>(offset),
                    static_cast<off_t>(bytes.size()), SYNC_FILE_RANGE_WRITE);
  }
}

bool AtomicFileWriter::Commit(ReplacedFile* replaced) {
  if (!ok() || committed_) return false;
  FlushBuffer();
  if (failed_ || fsync(fd_) != 0) {
    failed_ = true;
    return false;
  }
  // From here the destructor neither closes the descriptor again nor unlinks the name; the failure
  // path below does its own unlink.
  const int fd = fd_;
  fd_ = -1;
  // A path-only descriptor: whatever the target is, it is not opened.
  ReplacedFile old(replaced != nullptr
                       ? open(path_.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC)
                       : -1);
  if (close(fd) != 0 || rename(temp_path_.c_str(), path_.c_str()) != 0) {
    unlink(temp_path_.c_str());
    failed_ = true;
    return false;
  }
  committed_ = true;
  // Opened before the rename, while the path still named the former file; holds -1 if that open
  // failed.
  if (replaced != nullptr) *replaced = std::move(old);
  return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view contents,
                         mode_t mode) {
  AtomicFileWriter writer(path, mode);
  writer.Write(contents);
  return writer.Commit();
}

std::string LinkTarget(const std::string& path) {
  constexpr int kMostLinks = 40;  // the kernel's own limit
  std::string at = path;
  for (int hop = 0; hop <= kMostLinks; ++hop) {
    struct stat info;
    // A missing path is returned too, so a dangling link yields the name it points to.
    if (lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return at;
    char target[PATH_MAX];
    const ssize_t size = readlink(at.c_str(), target, sizeof target);
    // A result that fills the buffer may have been cut short.
    if (size <= 0 || static_cast<size_t>(size) >= sizeof target) return {};
    std::string next(target, static_cast<size_t>(size));
    if (next[0] != '/') {
      // Relative to the folder that holds the link.
      const size_t slash = at.rfind('/');
      // "/a/b/link" pointing to "../c" becomes "/a/b/../c"; the dots are left for the kernel to
      // resolve.
      next = (slash == std::string::npos ? std::string()
                                         : at.substr(0, slash + 1)) +
             next;
    }
    at = std::move(next);
  }
  return {};
}

// For the target "db", the name "db.tmp-1234-5f3a-0" gives 1234; a name that departs from the form
// gives nullopt.
std::optional<pid_t> TemporaryFileOwner(std::string_view name,
                                        std::string_view target) {
  // TempNameFor's form: target ".tmp-" pid "-" hex ticks "-" attempt.
  constexpr std::string_view kMarker = ".tmp-";
  if (name.size() <= target.size() + kMarker.size() ||
      name.substr(0, target.size()) != target ||
      name.substr(target.size(), kMarker.size()) != kMarker) {
    return std::nullopt;
  }
  std::string_view rest = name.substr(target.size() + kMarker.size());
  // Takes the leading digits off rest and returns them, empty if there are none; hex accepts lower
  // case only, as %llx prints it.
  const auto digits = [&rest](bool hex) {
    size_t n = 0;
    while (n < rest.size() && ((rest[n] >= '0' && rest[n] <= '9') ||
                               (hex && rest[n] >= 'a' && rest[n] <= 'f'))) {
      ++n;
    }
    const std::string_view field = rest.substr(0, n);
    rest.remove_prefix(n);
    return field;
  };
  const std::string_view pid = digits(false);
  // Nine digits at most keep the sum below within a 32-bit pid_t.
  if (pid.empty() || pid.size() > 9 || rest.empty() || rest[0] != '-') {
    return std::nullopt;
  }
  rest.remove_prefix(1);
  if (digits(true).empty() || rest.empty() || rest[0] != '-') {
    return std::nullopt;
  }
  rest.remove_prefix(1);
  if (digits(false).empty() || !rest.empty()) return std::nullopt;
  pid_t owner = 0;
  for (char c : pid) owner = owner * 10 + (c - '0');
  return owner;
}

}  // namespace vellumix
