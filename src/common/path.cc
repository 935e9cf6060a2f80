// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace vellumix {
namespace {

// Splits paths at the last slash, matches names against wildcard masks, creates chains of folders
// and looks up file sizes. The size lookup draws on the others: it takes the name part of the
// path, asks for that file directly when the name has no wildcard, and otherwise scans the folder
// for an entry that fits the mask.
char FoldAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

uint32_t SizeOfEntry(const struct stat& info) {
  if (S_ISDIR(info.st_mode)) return 0;
  return static_cast<uint32_t>(static_cast<uint64_t>(info.st_size));
}

constexpr uint32_t kNotFound = 0xFFFFFFFFu;

}  // namespace

// A path directly under the root, such as "/song", gives an empty string.
std::string FolderOfPath(std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return std::string(path);
  return std::string(path.substr(0, slash));
}

std::string NameOfPath(std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return std::string(path);
  return std::string(path.substr(slash + 1));
}

bool MatchesFindMask(std::string_view name, std::string_view mask) {
  // The usual mask, "*" and an extension, is an ending; a scan asks it of
  // every entry of every folder.
  if (!mask.empty() && mask.front() == '*' &&
      std::none_of(mask.begin() + 1, mask.end(),
                   [](char c) { return c == '*' || c == '?'; })) {
    // For "*.mp3" the tail is 4 bytes, so "A.MP3" matches on its last four.
    const size_t tail = mask.size() - 1;
    if (name.size() < tail) return false;
    const char* const ending = name.data() + (name.size() - tail);
    for (size_t i = 0; i < tail; ++i) {
      if (FoldAscii(ending[i]) != FoldAscii(mask[i + 1])) return false;
    }
    return true;
  }
  // Iterative glob with one backtrack point: linear in practice, no recursion.
  size_t n = 0, m = 0;
  size_t star = std::string_view::npos, star_name = 0;
  while (n < name.size()) {
    // A '*' of the mask is always a wildcard, even facing a '*' in the name.
    if (m < mask.size() && mask[m] == '*') {
      star = m++;
      star_name = n;
    } else if (m < mask.size() &&
               (mask[m] == '?' || FoldAscii(mask[m]) == FoldAscii(name[n]))) {
      ++n;
      ++m;
    } else if (star != std::string_view::npos) {
      // The latest '*' takes one more byte and matching resumes after it. With "a*bc" and "abbc",
      // 'c' fails against the second 'b', so the star takes the first 'b' and "bc" then fits.
      m = star + 1;
      n = ++star_name;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

bool MakeFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    // The result is ignored because folders that already exist make mkdir fail; the final stat
    // decides.
    mkdir(path.substr(0, slash).c_str(), 0755);
  }
  mkdir(path.c_str(), 0755);
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

uint32_t FileSizeOf(const std::string& path) {
  const std::string name = NameOfPath(path);
  // A name holding '*' or '?' is treated as a mask even if a file has exactly that name.
  if (name.find_first_of("*?") == std::string::npos) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return kNotFound;
    return SizeOfEntry(info);
  }
  const size_t slash = path.rfind('/');
  const std::string folder =
      slash == std::string::npos
          ? std::string(".")
          : (slash == 0 ? std::string("/") : path.substr(0, slash));
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
  if (!dir) return kNotFound;
  while (const dirent* entry = readdir(dir.get())) {
    const std::string_view entry_name = entry->d_name;
    if (entry_name == "." || entry_name == "..") continue;
    if (!MatchesFindMask(entry_name, name)) continue;
    struct stat info;
    // Flags of 0 follow symbolic links; a dangling one fails here and the scan goes on.
    if (fstatat(dirfd(dir.get()), entry->d_name, &info, 0) != 0) continue;
    return SizeOfEntry(info);
  }
  return kNotFound;
}

}  // namespace vellumix
