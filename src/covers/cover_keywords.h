// SPDX-License-Identifier: GPL-3.0-or-later
// What a cover search asks for: the keywords of the storefront exchange, and
// the artist, album and year that an album folder's name gives.
#ifndef VELLUMIX_COVERS_COVER_KEYWORDS_H_
#define VELLUMIX_COVERS_COVER_KEYWORDS_H_

#include <string>
#include <string_view>

namespace vellumix {

// The folder name as search keywords: bracketed parts dropped, every run of
// bytes below 'A' (digits included) one "%20" when a letter follows it,
// apostrophes and bytes from 'A' up passed unchanged.
std::string EncodeKeywords(std::string_view name);

struct AlbumName {
  std::string artist;  // empty when the name does not say
  std::string album;
  int year = 0;  // 0 when the name does not say
  // What the name's brackets add ("Deluxe 2CD" of "Album (Deluxe) [2CD]"),
  // a year apart: it tells one edition of the album from another.
  std::string additions;
};

// Reads "Artist - Year - Album", "Year - Album", "Artist - Album" or "Album"
// from the last folder of `folder_path`, after dropping bracketed parts, disc
// numbers and format tags. Under `scheme_album` 1 the parent folder names the
// artist. A disc folder ("CD1") is read as the album folder above it.
AlbumName ParseAlbumName(std::string_view folder_path, int scheme_album);

// `text` with every character that a Lucene query treats specially escaped
// by a backslash.
std::string EscapeLucene(std::string_view text);

}  // namespace vellumix

#endif  // VELLUMIX_COVERS_COVER_KEYWORDS_H_
