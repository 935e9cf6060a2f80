#include "library/text_order.h"

#include <algorithm>

namespace vellumix {
namespace {

QString Shown(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

char FoldAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

}  // namespace

TextOrder::TextOrder()
    : fold_case_(collator_.locale().language() == QLocale::C) {
  collator_.setCaseSensitivity(Qt::CaseInsensitive);
}

QCollatorSortKey TextOrder::Key(std::string_view text) const {
  const QString shown = Shown(text);
  return collator_.sortKey(fold_case_ ? shown.toCaseFolded() : shown);
}

int TextOrder::Compare(std::string_view a, std::string_view b) const {
  if (fold_case_) return CompareWithoutCase(a, b);
  return collator_.compare(Shown(a), Shown(b));
}

int CompareWithoutCase(std::string_view a, std::string_view b) {
  if (!IsAscii(a) || !IsAscii(b)) {
    return Shown(a).compare(Shown(b), Qt::CaseInsensitive);
  }
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const char x = FoldAscii(a[i]), y = FoldAscii(b[i]);
    if (x != y) {
      return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1
                                                                           : 1;
    }
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

}  // namespace vellumix
