// The two files that keep what a scan found: the album cache (the whole
// store, read at a cached start) and the track index (every album folder and
// its track names, read by the search and random tracks).
#ifndef VELLUMIX_LIBRARY_LIBRARY_FILES_H_
#define VELLUMIX_LIBRARY_LIBRARY_FILES_H_

#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "library/album_store.h"
#include "library/album_tree.h"

namespace vellumix {

// The program's private temp folder, created with mode 0700 when missing.
std::string TempFolder(const std::string& program_name);
std::string AlbumCachePath(const std::string& program_name);
std::string TrackIndexPath(const std::string& program_name);

// Four CR LF lines per album, in row order: display name, folder, format
// number, folder time. Albums whose name or folder holds CR or LF cannot be
// written in that format and are left out. True when the file was replaced.
bool WriteAlbumCache(const AlbumStore& store, const std::string& path);

// The albums of an album cache's contents. Damage costs only what it
// touches: a file cut short keeps its last album with zero fields, garbage
// numbers read as what their bytes give, and a NUL ends the contents.
std::vector<AlbumEntry> ParseAlbumCache(std::string_view contents);

// Adds the albums of the cache file at `path` to `store`; nothing when it is
// missing or unreadable. The file is taken to be in row order, as it is
// written: a cache from another locale keeps its order until the next scan.
void ReadAlbumCache(const std::string& path, AlbumStore* store);

// The cache's albums and their tree, made off the window thread while the
// window is being built.
struct PreparedCache {
  std::vector<AlbumEntry> albums;
  std::vector<TreeArtistNode> tree;
  bool remove_the = false;
};
PreparedCache PrepareAlbumCache(const std::string& path, bool remove_the);

// What the track index writer needs of one album, taken on the window
// thread so that the writer never touches the store.
struct IndexedAlbum {
  std::string folder_path;
  std::string mask;  // empty when its Formats entry is gone
};

std::vector<IndexedAlbum> TrackIndexSnapshot(
    const AlbumStore& store, const std::vector<std::string>& formats);

// Writes each album line, then "\" and the name of every entry of the folder
// that matches its mask, each line ending in CR LF. The file is replaced
// atomically at the end; a stop leaves the old file. True when replaced.
bool WriteTrackIndex(const std::vector<IndexedAlbum>& albums,
                     const std::string& path, std::stop_token stop);

}  // namespace vellumix

#endif  // VELLUMIX_LIBRARY_LIBRARY_FILES_H_
