// SPDX-License-Identifier: GPL-3.0-or-later
// The favourites: albums and tracks the user collected, kept across runs in
// a playlist of absolute paths in the documents folder, one per CR LF line,
// and shown by attaching each entry to its album.
#ifndef VELLUMIX_LIBRARY_FAVORITES_H_
#define VELLUMIX_LIBRARY_FAVORITES_H_

#include <string>
#include <string_view>
#include <vector>

#include "library/contents.h"
#include "library/list_entry.h"

namespace vellumix {

// The user's documents folder (the XDG user folder), created when missing;
// the home folder when it cannot be.
std::string DocumentsFolder();
// "<documents>/<program name>.m3u".
std::string FavoritesPath(const std::string& program_name);

// One entry line of the file: its text, and the bytes it takes with its
// line end.
struct FavoriteLine {
  std::string_view text;
  size_t begin = 0;
  size_t end = 0;
};

// The entry lines of the file's contents: a line ends at a CR and the next
// begins after the byte that follows it; text after the last line end is no
// entry.
std::vector<FavoriteLine> FavoriteLines(std::string_view contents);

// `contents` with `entries` added as lines at the end: a last line without
// its end is finished first, and an entry holding CR or LF is left out.
std::string WithEntries(std::string contents,
                        const std::vector<std::string>& entries);

// `contents` without the lines of `lines` whose `dropped` is set; every
// other byte stays.
std::string WithoutLines(std::string_view contents,
                         const std::vector<FavoriteLine>& lines,
                         const std::vector<bool>& dropped);

enum class FavoritesResult {
  kDone,
  kFailed,      // could not be read or written
  kNotRegular,  // a FIFO, a device, a folder: never opened to be used
  kBusy,        // another program held its lock for too long
};

// Removes the temporary files that a writer of the favourites file left
// when it died, beside the file and, when it is a link, beside its target.
// Nothing else in those folders is touched. The number removed.
int RemoveStaleFavoritesTemporaries(const std::string& program_name);

// The favourites file may be a symbolic link to a playlist kept elsewhere:
// every change goes to the link's target, and the link stays. Changes are
// made under an exclusive lock (flock) on the target, so that instances
// running at once lose none of each other's entries; the lock is waited for
// a short time only.
class Favorites {
 public:
  explicit Favorites(std::string path) : path_(std::move(path)) {}
  const std::string& path() const { return path_; }

  // The items of every entry whose album is found, in file order; creates
  // the file empty when it is missing. None when it cannot be read, or is
  // no regular file (see `result`).
  std::vector<ContentsItem> LoadFavorites(
      const AlbumDirectory& directory, const EntryRules& rules,
      FavoritesResult* result = nullptr) const;

  // Adds `entries` (absolute paths) at the end. An entry holding CR or LF
  // cannot be a line and is left out; nothing checks for entries already
  // there. The lines are appended; a failed append is taken back.
  FavoritesResult AddToFavorites(const std::vector<std::string>& entries) const;

  // Removes, for each of `removed`, one line that shows as that item. Every
  // other line stays as it is, those whose album is not found too. The file
  // is replaced whole, so a failure leaves it as it was.
  FavoritesResult RemoveFromFavorites(const std::vector<ContentsItem>& removed,
                                      const AlbumDirectory& directory,
                                      const EntryRules& rules) const;

 private:
  std::string path_;
};

}  // namespace vellumix

#endif  // VELLUMIX_LIBRARY_FAVORITES_H_
