// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/temp_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QStandardPaths>
#include <cerrno>
#include <memory>

#include "common/atomic_file.h"

namespace vellumix {
namespace {

// Names the program's files in its cache folder, judges whether that folder may be used, and
// clears temporary files left by dead processes. PrepareTempFolder drives the sequence of
// creating, checking, tightening and sweeping; the last two steps run only once CheckTempFolder
// has answered kUsable, and TempFolderProblem words the other answers for the user. The sweep gets
// a process id from a temporary file's name and asks Running about it. Signal 0 delivers nothing,
// and an error other than ESRCH, such as EPERM for another user's process, counts as running, so
// the file stays.
bool Running(pid_t pid) { return kill(pid, 0) == 0 || errno != ESRCH; }

}  // namespace

std::string TempFolder(const std::string& program_name) {
  return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
             .toStdString() +
         "/" + program_name;
}

std::string AlbumCachePath(const std::string& program_name) {
  return TempFolder(program_name) + "/" + program_name + ".002";
}

std::string TrackIndexPath(const std::string& program_name) {
  return TempFolder(program_name) + "/" + program_name + ".001";
}

std::string PlayQueuePath(const std::string& program_name) {
  return TempFolder(program_name) + "/temp.m3u";
}

TempFolderState PrepareTempFolder(const std::string& program_name) {
  const std::string folder = TempFolder(program_name);
  // Every missing level, as a fresh account has no cache folder yet.
  for (size_t slash = folder.find('/', 1); slash != std::string::npos;
       slash = folder.find('/', slash + 1)) {
    // Failure is ignored, since mkdir also fails for a level that exists; the check below judges
    // the final folder. For "/home/u/.cache/p" the loop makes "/home", "/home/u" and
    // "/home/u/.cache", and starting the search at 1 skips the root's slash.
    mkdir(folder.substr(0, slash).c_str(), 0700);
  }
  mkdir(folder.c_str(), 0700);
  const TempFolderState state = CheckTempFolder(folder);
  if (state != TempFolderState::kUsable) return state;
  struct stat info;
  // A folder that group or others may write into was refused above, so this takes away only read
  // and search rights, as from 0755 to 0700.
  if (lstat(folder.c_str(), &info) == 0 && (info.st_mode & 077) != 0) {
    chmod(folder.c_str(), 0700);
  }
  RemoveStaleTemporaryFiles(folder, program_name);
  return TempFolderState::kUsable;
}

TempFolderState CheckTempFolder(const std::string& folder) {
  struct stat info;
  // lstat describes a link itself; stat would follow it, and the link test below could never
  // match.
  if (lstat(folder.c_str(), &info) != 0) return TempFolderState::kNotCreated;
  if (S_ISLNK(info.st_mode)) return TempFolderState::kLink;
  if (!S_ISDIR(info.st_mode)) return TempFolderState::kNotCreated;
  if (info.st_uid != geteuid()) return TempFolderState::kForeign;
  // Anyone else who may write there could have placed what we would read.
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) return TempFolderState::kOpen;
  return TempFolderState::kUsable;
}

QString TempFolderProblem(TempFolderState state) {
  const char* text = "";
  switch (state) {
    case TempFolderState::kUsable:
      return {};
    case TempFolderState::kNotCreated:
      text = QT_TRANSLATE_NOOP("vellumix::TempFolder",
                               "No cache: the cache folder cannot be made");
      break;
    case TempFolderState::kLink:
      text = QT_TRANSLATE_NOOP("vellumix::TempFolder",
                               "No cache: the cache folder is a link");
      break;
    case TempFolderState::kForeign:
      text = QT_TRANSLATE_NOOP("vellumix::TempFolder",
                               "No cache: the cache folder is another user's");
      break;
    case TempFolderState::kOpen:
      text =
          QT_TRANSLATE_NOOP("vellumix::TempFolder",
                            "No cache: others may write in the cache folder");
      break;
  }
  // QT_TRANSLATE_NOOP only marks the literals for extraction. The lookup happens here, so the
  // context must be the same in both places.
  return QCoreApplication::translate("vellumix::TempFolder", text);
}

int RemoveStaleTemporaryFiles(const std::string& folder,
                              const std::string& program_name) {
  // These names must stay in step with the path functions above, or leftovers of a renamed file
  // are no longer found.
  return RemoveStaleTemporaryFiles(
      folder,
      std::vector<std::string>{program_name + ".001", program_name + ".002",
                               "temp.m3u", "temp.dat"});
}

int RemoveStaleTemporaryFiles(const std::string& folder,
                              const std::vector<std::string>& targets) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(
      opendir(folder.c_str()), [](DIR* d) { return d ? closedir(d) : 0; });
  if (!dir) return 0;
  int removed = 0;
  while (const dirent* entry = readdir(dir.get())) {
    for (const std::string& target : targets) {
      const std::optional<pid_t> owner =
          TemporaryFileOwner(entry->d_name, target);
      // Our own id is skipped too, as this process may still be writing the file.
      if (!owner || *owner == getpid() || Running(*owner)) continue;
      // Deleting relative to the open directory keeps to the folder that was listed, even if its
      // path changes meanwhile.
      if (unlinkat(dirfd(dir.get()), entry->d_name, 0) == 0) ++removed;
      break;
    }
  }
  return removed;
}

}  // namespace vellumix
