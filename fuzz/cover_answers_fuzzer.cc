// SPDX-License-Identifier: GPL-3.0-or-later
// The readers of the cover services' answers (the storefront's XML rule,
// MusicBrainz and Deezer JSON), the keyword and folder-name rules and the
// ranking, on any bytes.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "covers/cover_answers.h"
#include "covers/cover_keywords.h"
#include "covers/cover_ranking.h"

namespace {

// Traps rather than calling assert, so a broken rule stops the run in a build with NDEBUG as well.
void Check(bool holds) {
  if (!holds) __builtin_trap();
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vellumix;
  FuzzedDataProvider input(data, size);
  // The order of these reads gives saved inputs their meaning, and the body must come last because
  // it takes all that is left.
  const std::string name = input.ConsumeRandomLengthString(512);
  const int scheme = input.ConsumeIntegralInRange<int>(0, 1);
  const std::string body = input.ConsumeRemainingBytesAsString();

  const std::string keywords = EncodeKeywords(name);
  for (size_t i = 0; i < keywords.size(); ++i) {
    // As a signed char, a byte above 0x7f would be negative and fail the comparison with 'A'. A
    // space, '&', '=', '?', CR and LF all lie below 'A' and trap. For "a%20b" the '%' is matched
    // with its two digits, which then pass on their own turns.
    const auto byte = static_cast<unsigned char>(keywords[i]);
    // Nothing that could end a request line or a query value.
    Check(byte >= 'A' || byte == '\'' ||
          (byte == '%' && keywords.compare(i, 3, "%20") == 0) ||
          ((byte == '2' || byte == '0') && i > 0));
  }
  const AlbumName album = ParseAlbumName(name, scheme);
  Check(album.year == 0 || (album.year >= 1900 && album.year <= 2099));

  const StorefrontAnswer storefront = ReadStorefrontAnswer(body);
  if (storefront.found) Check(!storefront.image_address.empty());
  // At most the body's own length, so an empty body must give an empty page address.
  Check(storefront.page_address.size() < body.size() + 1);

  const std::vector<CoverCandidate> groups =
      ReadMusicBrainzAnswer(body, "https://mb.test", "https://caa.test");
  for (const CoverCandidate& group : groups) {
    // A MusicBrainz id is a UUID: 32 hex digits and 4 hyphens.
    Check(group.id.size() == 36);
    Check(StartsWith(group.page_address, "https://mb.test/release-group/"));
    Check(IsWebAddress(group.picture_address));
  }
  std::vector<CoverCandidate> albums = ReadDeezerAnswer(body);
  for (const CoverCandidate& offered : albums) {
    // An album may lack either address here, while a group above must have its picture address.
    Check(offered.page_address.empty() || IsWebAddress(offered.page_address));
    Check(offered.picture_address.empty() ||
          IsWebAddress(offered.picture_address));
  }
  albums.insert(albums.end(), groups.begin(), groups.end());
  // Counted before the move, which leaves the vector's contents unspecified. Ranking may drop
  // candidates but not add any.
  const size_t offered = albums.size();
  Check(RankCandidates(album, std::move(albums)).size() <= offered);
  return 0;
}
