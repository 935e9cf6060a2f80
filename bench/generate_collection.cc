// SPDX-License-Identifier: GPL-3.0-or-later
#include "generate_collection.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "common/path.h"

namespace vellumix::bench {
namespace {

// Builds a tree of empty track files whose names and places follow from the album index alone, so
// equal options give equal paths. The loop picks artist, year, file type and folder for each
// index, then has the folder made and filled. File errors are passed over, and existing files keep
// their contents.
void Touch(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd >= 0) close(fd);
}

// Zero-padded to at least `width` digits; a longer value is kept whole, so 100 at width 2 gives
// "100".
std::string Number(int value, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*d", width, value);
  return text;
}

void MakeTracks(const std::string& folder, int tracks, const char* extension) {
  MakeFolders(folder);
  for (int t = 1; t <= tracks; ++t) {
    Touch(folder + "/" + Number(t, 2) + " - Track " + std::to_string(t) +
          extension);
  }
  Touch(folder + "/folder.jpg");
}

}  // namespace

int GenerateCollection(const std::string& root,
                       const CollectionOptions& options) {
  static const char* const kGenres[] = {"Rock", "Jazz", "Classical", "Pop",
                                        "Electronic"};
  for (int album = 0; album < options.albums; ++album) {
    // Must not be zero. At 4 per artist, albums 0 to 3 share artist 0.
    const int artist = album / options.albums_per_artist;
    const std::string artist_name = "Artist " + Number(artist, 5);
    // Years repeat after 60 albums; the album number keeps names distinct.
    const std::string album_name =
        Number(1960 + album % 60, 4) + " - Album " + Number(album, 6);
    const char* extension =
        options.flac_every > 0 && album % options.flac_every == 0 ? ".flac"
                                                                  : ".mp3";
    std::string folder;
    // Tested before the shape, so these albums never split into discs.
    if (options.special_every > 0 && album % options.special_every == 0) {
      folder = root + (album % 2 ? "/# Various/" : "/# OST/") + artist_name +
               "/" + album_name;
    } else if (options.shape == Shape::kFlat) {
      folder = root + "/" + artist_name + " - " + album_name;
    } else if (options.shape == Shape::kNested) {
      folder = root + "/" + artist_name + "/" + album_name;
    } else {
      // Artist 27 lands in Classical/B: 27 % 5 is 2, 27 % 26 is 1.
      folder = root + "/" + kGenres[artist % 5] + "/" +
               std::string(1, static_cast<char>('A' + artist % 26)) + "/" +
               artist_name + "/" + album_name;
      if (album % 7 == 0) {  // a two-disc album: CD1 and CD2 are the albums
        MakeTracks(folder + "/CD1", options.tracks / 2, extension);
        // Takes the odd track: 13 split into 6 and 7.
        MakeTracks(folder + "/CD2", options.tracks - options.tracks / 2,
                   extension);
        continue;
      }
    }
    MakeTracks(folder, options.tracks, extension);
  }
  return options.albums;
}

}  // namespace vellumix::bench
