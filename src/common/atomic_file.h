// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-file writes that never leave a half-written file behind: the bytes go
// to a temporary file in the same folder, which is then renamed over the
// target. Readers see the old file or the new one, never a mix.
#ifndef VELLUMIX_COMMON_ATOMIC_FILE_H_
#define VELLUMIX_COMMON_ATOMIC_FILE_H_

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vellumix {

// The file that a commit replaced, held open. A file system frees a file's
// blocks when its last link and its last descriptor have gone, which for a
// file of megabytes takes milliseconds; held, they are freed when this is
// closed, not inside the rename. (Over NFS the client keeps the held file
// under a hidden name until then.)
class ReplacedFile {
 public:
  ReplacedFile() = default;
  explicit ReplacedFile(int fd) : fd_(fd) {}
  ReplacedFile(ReplacedFile&& other) noexcept;
  ReplacedFile& operator=(ReplacedFile&& other) noexcept;
  ~ReplacedFile() { Close(); }

  // Frees the blocks, if this held the last of the file: it may take a
  // while.
  void Close();

 private:
  int fd_ = -1;
};

class AtomicFileWriter {
 public:
  // Creates the temporary file beside `path` with `mode` (less the umask);
  // see ok().
  explicit AtomicFileWriter(std::string path, mode_t mode = 0666);
  // Discards the temporary file unless Commit() succeeded.
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // False once anything failed; later writes are then ignored.
  bool ok() const { return fd_ >= 0 && !failed_; }

  void Write(std::string_view bytes);
  // Writes `bytes` at `offset` of the new file, not through Write's buffer.
  // Several threads may write parts that do not overlap at once, in any
  // order, as long as nothing else writes meanwhile.
  void WriteAt(uint64_t offset, std::string_view bytes);

  // Flushes, syncs and renames over the target. True on success. With
  // `replaced`, which should hold nothing, the file that was there is held
  // in it on success; on failure it is left as it was.
  bool Commit(ReplacedFile* replaced = nullptr);

 private:
  void FlushBuffer();

  std::string path_;
  std::string temp_path_;
  std::string buffer_;
  int fd_ = -1;
  std::atomic<bool> failed_{false};
  bool committed_ = false;
};

// Replaces `path` with `contents` atomically. True on success.
bool WriteFileAtomically(const std::string& path, std::string_view contents,
                         mode_t mode = 0666);

// The file that `path` names once every symbolic link of its last part is
// followed: an atomic write of the result replaces the file a link points
// to, and the link stays. The target need not exist (a dangling link gives
// where it points). Empty for a loop of links or an unreadable link.
std::string LinkTarget(const std::string& path);

// The process that made `name` as a temporary file for the file named
// `target` (both names without folder); nothing when it is not one.
std::optional<pid_t> TemporaryFileOwner(std::string_view name,
                                        std::string_view target);

}  // namespace vellumix

#endif  // VELLUMIX_COMMON_ATOMIC_FILE_H_
