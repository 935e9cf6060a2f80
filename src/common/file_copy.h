// SPDX-License-Identifier: GPL-3.0-or-later
// Copies of whole files that never leave a half file under the target name:
// the bytes go to a temporary file in the target's folder, which then takes
// the target's name.
#ifndef VELLUMIX_COMMON_FILE_COPY_H_
#define VELLUMIX_COMMON_FILE_COPY_H_

#include <string>
#include <string_view>

namespace vellumix {

enum class CopyMode {
  kReplace,    // an existing target is replaced
  kNoReplace,  // an existing target stays, even one that appears meanwhile
};

enum class CopyResult {
  kCopied,
  kTargetExists,  // kNoReplace only; nothing was written
  kFailed,        // missing or unreadable source, or the target cannot be
                  // written; nothing is left behind
};

// Copies the regular file `source` to `target`. With `sync` the data reaches
// the disk before the target gets its name, so a device pulled out
// afterwards holds the whole file or none.
CopyResult CopyWholeFile(const std::string& source, const std::string& target,
                         CopyMode mode, bool sync);

// Writes `bytes` as the file `target`, replacing it; false on failure, which
// leaves no partial file.
bool WriteWholeFile(const std::string& target, std::string_view bytes);

}  // namespace vellumix

#endif  // VELLUMIX_COMMON_FILE_COPY_H_
