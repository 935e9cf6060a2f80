// SPDX-License-Identifier: GPL-3.0-or-later
// The program's private temp folder, $XDG_CACHE_HOME/<program>/: the album
// cache, the track index and the play queue live there. It names the user's
// music, so it is used only when it is the user's own and nobody else's.
#ifndef VELLUMIX_LIBRARY_TEMP_FOLDER_H_
#define VELLUMIX_LIBRARY_TEMP_FOLDER_H_

#include <sys/types.h>

#include <QString>
#include <string>
#include <vector>

namespace vellumix {

// Files in the temp folder: readable by their owner only.
inline constexpr mode_t kPrivateFileMode = 0600;

// Paths only; nothing is created or checked.
std::string TempFolder(const std::string& program_name);
std::string AlbumCachePath(const std::string& program_name);
std::string TrackIndexPath(const std::string& program_name);
std::string PlayQueuePath(const std::string& program_name);

enum class TempFolderState {
  kUsable,
  kNotCreated,  // missing and could not be made, or not a folder
  kLink,        // a symbolic link
  kForeign,     // owned by another user
  kOpen,        // others may write into it
};

// Whether `folder` is ours alone, as PrepareTempFolder judges it; nothing is
// created or changed.
TempFolderState CheckTempFolder(const std::string& folder);

// Why a folder in `state` is not used, for the user; empty for kUsable.
QString TempFolderProblem(TempFolderState state);

// Run once at start: creates every missing level of the temp folder (each
// with mode 0700), checks that the folder is ours alone and makes it 0700
// when its permissions are looser, then removes the temporary files of our
// own files that a killed run left behind.
TempFolderState PrepareTempFolder(const std::string& program_name);

// Removes the temporary files of an interrupted atomic write of our own
// files in `folder` whose writing process no longer runs. The number removed.
int RemoveStaleTemporaryFiles(const std::string& folder,
                              const std::string& program_name);
// The same for the files named `targets` (names without folder).
int RemoveStaleTemporaryFiles(const std::string& folder,
                              const std::vector<std::string>& targets);

}  // namespace vellumix

#endif  // VELLUMIX_LIBRARY_TEMP_FOLDER_H_
