#include "common/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

namespace vellumix {
namespace {

constexpr size_t kBufferSize = 1 << 16;

std::string TempNameFor(const std::string& path, unsigned attempt) {
  const auto ticks = static_cast<unsigned long long>(
      std::chrono::steady_clock::now().time_since_epoch().count());
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, ".tmp-%d-%llx-%u",
                static_cast<int>(getpid()), ticks, attempt);
  return path + suffix;
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::string path) : path_(std::move(path)) {
  for (unsigned attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
    temp_path_ = TempNameFor(path_, attempt);
    // 0666 lets the user's umask decide, as for any file the user creates.
    fd_ =
        open(temp_path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  buffer_.reserve(kBufferSize);
}

AtomicFileWriter::~AtomicFileWriter() {
  if (fd_ >= 0) close(fd_);
  if (!committed_ && fd_ >= 0) unlink(temp_path_.c_str());
}

void AtomicFileWriter::Write(std::string_view bytes) {
  if (!ok()) return;
  buffer_.append(bytes);
  if (buffer_.size() >= kBufferSize) FlushBuffer();
}

void AtomicFileWriter::FlushBuffer() {
  const char* data = buffer_.data();
  size_t left = buffer_.size();
  while (left > 0 && !failed_) {
    const ssize_t written = write(fd_, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      failed_ = true;
    } else {
      data += written;
      left -= static_cast<size_t>(written);
    }
  }
  buffer_.clear();
}

bool AtomicFileWriter::Commit() {
  if (!ok() || committed_) return false;
  FlushBuffer();
  if (failed_ || fsync(fd_) != 0) {
    failed_ = true;
    return false;
  }
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0 || rename(temp_path_.c_str(), path_.c_str()) != 0) {
    unlink(temp_path_.c_str());
    failed_ = true;
    return false;
  }
  committed_ = true;
  return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view contents) {
  AtomicFileWriter writer(path);
  writer.Write(contents);
  return writer.Commit();
}

}  // namespace vellumix
