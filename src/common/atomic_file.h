// Whole-file writes that never leave a half-written file behind: the bytes go
// to a temporary file in the same folder, which is then renamed over the
// target. Readers see the old file or the new one, never a mix.
#ifndef VELLUMIX_COMMON_ATOMIC_FILE_H_
#define VELLUMIX_COMMON_ATOMIC_FILE_H_

#include <string>
#include <string_view>

namespace vellumix {

class AtomicFileWriter {
 public:
  // Creates the temporary file beside `path`; see ok().
  explicit AtomicFileWriter(std::string path);
  // Discards the temporary file unless Commit() succeeded.
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // False once anything failed; later writes are then ignored.
  bool ok() const { return fd_ >= 0 && !failed_; }

  void Write(std::string_view bytes);

  // Flushes, syncs and renames over the target. True on success.
  bool Commit();

 private:
  void FlushBuffer();

  std::string path_;
  std::string temp_path_;
  std::string buffer_;
  int fd_ = -1;
  bool failed_ = false;
  bool committed_ = false;
};

// Replaces `path` with `contents` atomically. True on success.
bool WriteFileAtomically(const std::string& path, std::string_view contents);

}  // namespace vellumix

#endif  // VELLUMIX_COMMON_ATOMIC_FILE_H_
