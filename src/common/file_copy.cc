// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/file_copy.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

#include "common/path.h"

namespace vellumix {
namespace {

// Opens a fresh temporary file in `folder`; its name goes to `*temp_path`.
int CreateTemp(const std::string& folder, std::string* temp_path) {
  const auto ticks = static_cast<unsigned long long>(
      std::chrono::steady_clock::now().time_since_epoch().count());
  for (unsigned attempt = 0; attempt < 16; ++attempt) {
    char name[80];
    std::snprintf(name, sizeof name, "/.vellumix-%d-%llx-%u.part",
                  static_cast<int>(getpid()), ticks, attempt);
    *temp_path = folder + name;
    // 0666 lets the user's umask decide, as for any file the user creates.
    const int fd =
        open(temp_path->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// Copies the rest of `in` into `out`: a shared extent where the file system
// offers one, else a copy in the kernel, else through a buffer.
bool CopyData(int in, int out) {
  if (ioctl(out, FICLONE, in) == 0) return true;
  bool kernel_copy = true;
  for (;;) {
    const ssize_t copied =
        copy_file_range(in, nullptr, out, nullptr, size_t{1} << 30, 0);
    if (copied == 0) return true;
    if (copied > 0) continue;
    if (errno == EINTR) continue;
    // Across file systems and on older kernels: copy by hand from where
    // the kernel stopped.
    if (errno == EXDEV || errno == EINVAL || errno == ENOSYS ||
        errno == EOPNOTSUPP || errno == EBADF) {
      kernel_copy = false;
      break;
    }
    return false;
  }
  if (kernel_copy) return true;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = read(in, buffer, sizeof buffer);
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (!WriteAll(out, buffer, static_cast<size_t>(got))) return false;
  }
}

bool FinishTemp(int fd, bool sync) {
  const bool synced = !sync || fsync(fd) == 0;
  return close(fd) == 0 && synced;
}

// Once a no-replace rename has failed with `error`: a hard link where the
// file system lacks that rename, else a copy into a file created
// exclusively. The temporary file stays for the caller to remove.
CopyResult LinkOrCopy(int error, const std::string& temp,
                      const std::string& target, bool sync) {
  if (error == EEXIST) return CopyResult::kTargetExists;
  if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP) {
    return CopyResult::kFailed;
  }
  if (link(temp.c_str(), target.c_str()) == 0) return CopyResult::kCopied;
  if (errno == EEXIST) return CopyResult::kTargetExists;
  if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) {
    return CopyResult::kFailed;
  }
  const int in = open(temp.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return CopyResult::kFailed;
  const int out =
      open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (out < 0) {
    const bool exists = errno == EEXIST;
    close(in);
    return exists ? CopyResult::kTargetExists : CopyResult::kFailed;
  }
  const bool copied = CopyData(in, out);
  close(in);
  if (!FinishTemp(out, sync) || !copied) {
    unlink(target.c_str());  // created by us just now
    return CopyResult::kFailed;
  }
  return CopyResult::kCopied;
}

// Gives the finished temporary file the name `target` unless that name is
// taken, also when it was taken after the first check.
CopyResult NameWithoutReplacing(const std::string& temp,
                                const std::string& target, bool sync) {
  if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(),
                RENAME_NOREPLACE) == 0) {
    return CopyResult::kCopied;
  }
  const CopyResult result = LinkOrCopy(errno, temp, target, sync);
  unlink(temp.c_str());
  return result;
}

}  // namespace

CopyResult CopyWholeFile(const std::string& source, const std::string& target,
                         CopyMode mode, bool sync) {
  struct stat info;
  if (mode == CopyMode::kNoReplace && lstat(target.c_str(), &info) == 0) {
    return CopyResult::kTargetExists;  // spares the copy; the rename checks
  }
  // Non-blocking, so that a pipe by a track's name cannot stall the copy.
  const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (in < 0) return CopyResult::kFailed;
  if (fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(in);
    return CopyResult::kFailed;
  }
  std::string temp;
  const int out = CreateTemp(FolderOfPath(target), &temp);
  if (out < 0) {
    close(in);
    return CopyResult::kFailed;
  }
  const bool copied = CopyData(in, out);
  close(in);
  if (!FinishTemp(out, sync) || !copied) {
    unlink(temp.c_str());
    return CopyResult::kFailed;
  }
  if (mode == CopyMode::kNoReplace) {
    return NameWithoutReplacing(temp, target, sync);
  }
  if (rename(temp.c_str(), target.c_str()) != 0) {
    unlink(temp.c_str());
    return CopyResult::kFailed;
  }
  return CopyResult::kCopied;
}

bool WriteWholeFile(const std::string& target, std::string_view bytes) {
  std::string temp;
  const int out = CreateTemp(FolderOfPath(target), &temp);
  if (out < 0) return false;
  const bool written = WriteAll(out, bytes.data(), bytes.size());
  if (!FinishTemp(out, false) || !written ||
      rename(temp.c_str(), target.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace vellumix
