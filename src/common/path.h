// SPDX-License-Identifier: GPL-3.0-or-later
// Path routines on byte strings; components are separated by '/'.
#ifndef VELLUMIX_COMMON_PATH_H_
#define VELLUMIX_COMMON_PATH_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace vellumix {

// The path up to, not including, its last '/'; a path without one is returned
// whole.
std::string FolderOfPath(std::string_view path);

// The part after the last '/' (empty when the path ends with one); a path
// without one is returned whole.
std::string NameOfPath(std::string_view path);

// Whether `name` matches a find mask such as "*.mp3" ('*' any run of bytes,
// '?' one byte). Letters compare without regard to ASCII case, as file
// searches did on the platform the masks come from.
bool MatchesFindMask(std::string_view name, std::string_view mask);

// Creates the folder at `path` and every missing folder above it, by the
// path's exact bytes. True when the folder exists afterwards.
bool MakeFolders(const std::string& path);

// Low 32 bits of the size of the first file found for `path`, whose name part
// may hold a find mask; a folder counts as size 0. 0xFFFFFFFF when nothing
// matches.
uint32_t FileSizeOf(const std::string& path);

}  // namespace vellumix

#endif  // VELLUMIX_COMMON_PATH_H_
