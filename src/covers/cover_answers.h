// SPDX-License-Identifier: GPL-3.0-or-later
// Readers of the answers that the cover services give. Each takes the answer
// body as bytes and never fails: garbage reads as no match.
#ifndef VELLUMIX_COVERS_COVER_ANSWERS_H_
#define VELLUMIX_COVERS_COVER_ANSWERS_H_

#include <string>
#include <string_view>
#include <vector>

namespace vellumix {

// What the storefront's search answer names: the product page and the large
// picture of its first item.
struct StorefrontAnswer {
  bool found = false;
  std::string page_address;   // CoverPageAddress, may be empty
  std::string image_address;  // CoverImageAddress
};

// The storefront's own reading rule: the text after the body's first byte;
// "PageURL" (optional), then the first "LargeImage" behind it, whose URL
// element follows at once. A "PageURL" without a closing "<" gives no page,
// a "LargeImage" without a "/URL" no match.
StorefrontAnswer ReadStorefrontAnswer(std::string_view body);

// Whether `address` may go into a request line: printable ASCII without
// blanks, of at most 2,048 bytes.
bool IsRequestTarget(std::string_view address);

// Whether `address` is an absolute http or https address, the only kind
// ever opened or fetched.
bool IsWebAddress(std::string_view address);

// One album that a search answer offers.
struct CoverCandidate {
  std::string id;
  std::string artist;
  std::string title;
  int year = 0;   // 0 when the answer does not say
  int width = 0;  // of the picture, 0 when not known
  int height = 0;
  std::string picture_address;
  std::string page_address;
};

// A MusicBrainz release-group search answer (JSON). Picture and page
// addresses are formed from the servers' base addresses; release groups
// with an id that is not a plain MBID are left out.
std::vector<CoverCandidate> ReadMusicBrainzAnswer(
    std::string_view body, std::string_view musicbrainz_server,
    std::string_view cover_art_server);

// A Deezer album search answer (JSON); the picture is "cover_xl". Entries
// whose addresses are not http or https lose them.
std::vector<CoverCandidate> ReadDeezerAnswer(std::string_view body);

}  // namespace vellumix

#endif  // VELLUMIX_COVERS_COVER_ANSWERS_H_
