// SPDX-License-Identifier: GPL-3.0-or-later
// The byte-string, number and path routines, and the rules that turn folder
// names into display names, artists and formats, on names of any bytes.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/command_line.h"
#include "common/numbers.h"
#include "common/path.h"
#include "common/text.h"
#include "library/album_tree.h"
#include "library/contents.h"
#include "library/scan.h"
#include "library/text_order.h"

namespace {

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

// Reduces a comparison's result to -1, 0 or 1, since two orders of the same pair may differ in
// magnitude: 5 and -3 become 1 and -1.
int Sign(int value) { return (value > 0) - (value < 0); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vellumix;
  FuzzedDataProvider input(data, size);
  const std::string text = input.ConsumeRandomLengthString(4096);
  const std::string other = input.ConsumeRandomLengthString(256);
  // Both numbers can pass the text's 4096 bytes, and the start can also be zero or negative, so
  // positions out of range are tried too.
  const int start = input.ConsumeIntegralInRange<int>(-2, 5000);
  const size_t n = input.ConsumeIntegralInRange<size_t>(0, 5000);
  const int32_t a = input.ConsumeIntegral<int32_t>();
  const int32_t b = input.ConsumeIntegral<int32_t>();

  const int found = FindText(start, text, other);
  // Positions count from 1, so a find at the very start is 1 and compares from offset 0.
  if (found > 0) Check(text.compare(found - 1, other.size(), other) == 0);
  Check(LeftText(text, n).size() <= n);
  Check(MidText(text, n, n).size() <= n);
  // The min keeps the subtraction from wrapping: 3 bytes with n = 5 must give the whole text.
  Check(RightText(text, n) ==
        text.substr(text.size() - std::min(n, text.size())));
  std::string lowered = text;
  LowerText(&lowered);
  Check(lowered.size() == text.size());
  Check(RemoveText(text, other).size() <= text.size());
  std::string trimmed = text;
  Check(TrimText(&trimmed) == trimmed.size());
  Check(TrimRightText(text).size() <= text.size());
  const std::string cut = CutText(text, n);
  // The cut must be a prefix of the text and may be shorter than n.
  Check(cut.size() <= n && text.compare(0, cut.size(), cut) == 0);

  Check(MatchesFindMask(text, "*"));
  // Only a mask without wildcards is held to match itself; the empty one is included.
  if (other.find_first_of("*?") == std::string::npos) {
    Check(MatchesFindMask(other, other));
  }
  MatchesFindMask(text, other);
  Check(FolderOfPath(text).size() <= text.size());
  Check(NameOfPath(text).size() <= text.size());

  // These results are not checked, only computed. The operands span all of int32_t, so zero and
  // the most negative value occur.
  TextToNumber(text);
  NumberToText(a);
  PercentOf(a, b);
  CenterOffset(a, b);

  // Comparisons hold in both argument orders.
  Check(Sign(CompareWithoutCase(text, other)) ==
        -Sign(CompareWithoutCase(other, text)));
  Check(CompareWithoutCase(text, text) == 0);
  // Bit 0 of a sets the flag here and bit 1 chooses between a special name and null below, so the
  // two vary independently.
  const NameParts parts = SplitDisplayName(text, (a & 1) != 0);
  Check(parts.album.size() <= text.size() &&
        parts.artist.size() <= text.size());
  TrackArtistPrefix(text);
  const std::string special = other;
  AlbumDisplayName(b & 1, text, other, (a & 2) ? &special : nullptr);
  const std::vector<ListedEntry> listing = {{text, false}, {other, true}};
  // The formats are the two names in swapped order, each used as a mask. The result is an index
  // into them or -1.
  const int format = FindAlbumFormat(listing, {other, text});
  Check(format >= -1 && format <= 1);

  const std::vector<std::string> arguments = {"vellumix", text, other};
  std::string argument;
  // The index runs from 0 to 3, one past the last of the three arguments.
  CommandLineArgument(arguments, n % 4, &argument);
  return 0;
}
