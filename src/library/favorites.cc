/*
 * Reads, extends and trims the favourites playlist. Each operation reads the file anew, and each
 * change is made on the contents in memory and then written back whole, so no state but the path
 * is kept between calls. FavoriteLines records the byte range of every entry, which lets
 * WithoutLines cut lines out and copy the rest unchanged. Entries become items through
 * EntryAttacher, both for showing them and for finding the lines to remove.
 */
#include "library/favorites.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QStandardPaths>
#include <deque>
#include <map>
#include <utility>

#include "common/atomic_file.h"
#include "common/path.h"
#include "common/text.h"

namespace vellumix {
namespace {

// A missing file is kept apart from a failed read because adding treats the first as an empty list
// but must stop at the second.
enum class Read { kRead, kMissing, kFailed };

Read ReadFile(const std::string& path, std::string* contents) {
  contents->clear();
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? Read::kMissing : Read::kFailed;
  char buffer[65536];
  while (true) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      // A signal can interrupt the read before any data arrives; that is no failure, so it is
      // tried again.
      if (errno == EINTR) continue;
      close(fd);
      return Read::kFailed;
    }
    contents->append(buffer, static_cast<size_t>(got));
  }
  close(fd);
  return Read::kRead;
}

bool Writable(std::string_view entry) {
  return !entry.empty() && !HoldsLineBreak(entry);
}

}  // namespace

std::string DocumentsFolder() {
  const std::string documents =
      QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
          .toStdString();
  if (!documents.empty() && MakeFolders(documents)) return documents;
  return QDir::homePath().toStdString();
}

std::string FavoritesPath(const std::string& program_name) {
  return DocumentsFolder() + "/" + program_name + ".m3u";
}

// The texts are views into `contents`, which must outlive them unchanged. "a\r\nb\r\nc" gives "a"
// with bytes 0 to 3 and "b" with bytes 3 to 6; "c" has no line end and is no entry.
std::vector<FavoriteLine> FavoriteLines(std::string_view contents) {
  std::vector<FavoriteLine> lines;
  size_t at = 0;
  while (at < contents.size()) {
    const size_t cr = contents.find('\r', at);
    if (cr == std::string_view::npos) break;  // no line end: no entry
    // A CR may be the very last byte; the limit keeps `end` inside the contents then.
    const size_t end = std::min(cr + 2, contents.size());
    lines.push_back({contents.substr(at, cr - at), at, end});
    at = end;
  }
  return lines;
}

std::vector<ContentsItem> Favorites::LoadFavorites(
    const AlbumDirectory& directory, const EntryRules& rules) const {
  std::vector<ContentsItem> items;
  std::string contents;
  switch (ReadFile(path_, &contents)) {
    case Read::kMissing:
      WriteFileAtomically(path_, "");
      return items;
    case Read::kFailed:
      return items;
    case Read::kRead:
      break;
  }
  EntryAttacher attacher(&directory, &rules);
  for (const FavoriteLine& line : FavoriteLines(contents)) {
    // An entry that attaches to no album is only left out of the result; its line stays in the
    // file.
    if (auto entry = attacher.AttachPath(line.text, kFavoritesImage)) {
      items.push_back(std::move(entry->item));
    }
  }
  return items;
}

std::string WithEntries(std::string contents,
                        const std::vector<std::string>& entries) {
  // A last line without its end is finished first, so that the first new
  // entry does not run into it.
  if (!contents.empty() && !contents.ends_with("\r\n")) {
    if (contents.back() == '\n') contents.pop_back();  // a lone LF ends none
    // Endings "a", "a\r" and "a\n" all become "a\r\n" here. This happens even when no entry
    // follows.
    if (!contents.ends_with('\r')) contents += '\r';
    contents += '\n';
  }
  for (const std::string& entry : entries) {
    if (!Writable(entry)) continue;
    contents += entry;
    contents += "\r\n";
  }
  return contents;
}

// Copies the stretches between dropped lines, so `lines` must be in file order and come from these
// same contents. Dropping "b" from "a\r\nb\r\nc" copies bytes 0 to 3, then everything from 6.
std::string WithoutLines(std::string_view contents,
                         const std::vector<FavoriteLine>& lines,
                         const std::vector<bool>& dropped) {
  std::string kept;
  kept.reserve(contents.size());
  size_t at = 0;
  for (size_t i = 0; i < lines.size() && i < dropped.size(); ++i) {
    if (!dropped[i]) continue;
    kept.append(contents, at, lines[i].begin - at);
    at = lines[i].end;
  }
  kept.append(contents, at, std::string_view::npos);
  return kept;
}

bool Favorites::AddToFavorites(const std::vector<std::string>& entries) const {
  std::string contents;
  // Stopping here keeps a file that could not be read from being replaced by the new entries
  // alone.
  if (ReadFile(path_, &contents) == Read::kFailed) return false;
  return WriteFileAtomically(path_, WithEntries(std::move(contents), entries));
}

bool Favorites::RemoveFromFavorites(const std::vector<ContentsItem>& removed,
                                    const AlbumDirectory& directory,
                                    const EntryRules& rules) const {
  std::string contents;
  if (ReadFile(path_, &contents) != Read::kRead) return false;
  const std::vector<FavoriteLine> lines = FavoriteLines(contents);
  // The lines that show as each item, in file order.
  std::map<std::pair<std::string, std::string>, std::deque<size_t>> shown;
  // An item matches a line by text and folder, so `directory` and `rules` should give the same
  // texts as when the items were loaded.
  EntryAttacher attacher(&directory, &rules);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (auto entry = attacher.AttachPath(lines[i].text, kFavoritesImage)) {
      shown[{std::move(entry->item.text), entry->item.record->folder_path}]
          .push_back(i);
    }
  }
  std::vector<bool> dropped(lines.size(), false);
  bool any = false;
  for (const ContentsItem& item : removed) {
    const auto found = shown.find({item.text, item.record->folder_path});
    if (found == shown.end() || found->second.empty()) continue;
    dropped[found->second.front()] = true;
    found->second.pop_front();
    any = true;
  }
  // Items without a matching line count as success, and the file is not rewritten.
  if (!any) return true;
  return WriteFileAtomically(path_, WithoutLines(contents, lines, dropped));
}

}  // namespace vellumix
