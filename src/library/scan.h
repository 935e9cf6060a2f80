// The collection scan: finds the album folders below one root folder. An
// album folder directly holds an entry that matches a Formats mask; it is
// not entered. Each folder is listed once.
#ifndef VELLUMIX_LIBRARY_SCAN_H_
#define VELLUMIX_LIBRARY_SCAN_H_

#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "library/album_store.h"

namespace vellumix {

struct ScanSettings {
  std::vector<std::string> formats;   // find masks such as "*.mp3"
  std::vector<std::string> specials;  // folder names set apart in the tree
  int32_t scheme_album = 0;           // 1: albums nested under artists
};

// One entry of a folder listing.
struct ListedEntry {
  std::string name;
  bool is_folder = false;
};

// The number of the first mask that matches an entry of `listing`, or -1.
int FindAlbumFormat(const std::vector<ListedEntry>& listing,
                    const std::vector<std::string>& formats);

// The display name of an album folder named `name` whose containing folder
// is named `parent_name`, inside the special folder `special` (null when
// none).
std::string AlbumDisplayName(int32_t scheme_album, const std::string& name,
                             const std::string& parent_name,
                             const std::string* special);

// FolderTime of a folder from its birth time, else its modification time:
// the high 32 bits of 100-ns ticks since 1601.
uint32_t FolderTimeFromUnix(int64_t seconds, uint32_t nanoseconds);

using AlbumBatchSink = std::function<void(std::vector<AlbumEntry>)>;

// Walks `root` and hands its albums to `deliver` in batches, in the order
// found. Returns early, delivering nothing more, once `stop` is requested.
void ScanRoot(const std::string& root, const ScanSettings& settings,
              std::stop_token stop, const AlbumBatchSink& deliver);

// Reads a folder's listing by path; false when it cannot be listed.
bool ListFolder(const std::string& path, std::vector<ListedEntry>* listing);

}  // namespace vellumix

#endif  // VELLUMIX_LIBRARY_SCAN_H_
