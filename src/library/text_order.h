// SPDX-License-Identifier: GPL-3.0-or-later
// The order of names in every list of the program: the user's locale,
// without regard to case.
#ifndef VELLUMIX_LIBRARY_TEXT_ORDER_H_
#define VELLUMIX_LIBRARY_TEXT_ORDER_H_

#include <QCollator>
#include <QCollatorSortKey>
#include <cstdint>
#include <string>
#include <string_view>

namespace vellumix {

class TextOrder {
 public:
  TextOrder();

  // A key whose comparison orders texts as Compare does.
  QCollatorSortKey Key(std::string_view text) const;
  // Negative, zero or positive as `a` sorts before, with or after `b`.
  int Compare(std::string_view a, std::string_view b) const;
  // True where Compare needs no collator (the C locale): comparing is then
  // cheaper than making keys.
  bool folds_case() const { return fold_case_; }

 private:
  QCollator collator_;
  // The C locale's collator ignores the case setting; there the order is
  // that of folded code points.
  bool fold_case_;
};

// Compares without regard to case, in folded code point order; ASCII texts,
// the common case, without converting them. Texts that differ in bytes that
// are not UTF-8 never compare equal.
int CompareWithoutCase(std::string_view a, std::string_view b);

// `text` with its case folded: equal for two texts exactly when they are the
// same apart from case. Bytes that are not UTF-8 are kept, each marked, so
// that they never match one another or a character.
std::string FoldedText(std::string_view text);
// A hash of FoldedText(text).
uint64_t FoldedHash(std::string_view text);

}  // namespace vellumix

#endif  // VELLUMIX_LIBRARY_TEXT_ORDER_H_
