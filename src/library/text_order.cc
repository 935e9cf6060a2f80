// SPDX-License-Identifier: GPL-3.0-or-later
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

// The length of the UTF-8 sequence at the start of `text`, 0 when those
// bytes are not one (overlong forms, surrogates and code points above
// U+10FFFF are not).
size_t SequenceLength(std::string_view text) {
  const auto byte = [&](size_t i) {
    return static_cast<unsigned char>(text[i]);
  };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  size_t length;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

bool IsUtf8(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const size_t length = SequenceLength(text.substr(at));
    if (length == 0) return false;
    at += length;
  }
  return true;
}

// 0xFF never occurs in UTF-8, so it marks a byte kept as it was.
constexpr char kRawByte = '\xFF';

// `text` for ordering by code point: a byte that is not UTF-8 stands for a
// private-use character of its own, not for the one replacement character
// that every such byte shows as, so names that differ there keep apart.
QString Ordered(std::string_view text) {
  QString ordered;
  ordered.reserve(static_cast<qsizetype>(text.size()));
  for (size_t at = 0; at < text.size();) {
    size_t run = at;
    while (run < text.size()) {
      const size_t length = SequenceLength(text.substr(run));
      if (length == 0) break;
      run += length;
    }
    ordered += Shown(text.substr(at, run - at));
    if (run < text.size()) {
      ordered += QChar(static_cast<char16_t>(
          0xF700 + static_cast<unsigned char>(text[run])));
      ++run;
    }
    at = run;
  }
  return ordered;
}

}  // namespace

TextOrder::TextOrder()
    : fold_case_(collator_.locale().language() == QLocale::C) {
  collator_.setCaseSensitivity(Qt::CaseInsensitive);
}

QCollatorSortKey TextOrder::Key(std::string_view text) const {
  if (!fold_case_) return collator_.sortKey(Shown(text));
  if (IsAscii(text)) {
    // The common case, made at once: folding changes only A to Z in ASCII.
    QString folded(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    QChar* const out = folded.data();
    for (size_t i = 0; i < text.size(); ++i) {
      out[i] = QLatin1Char(FoldAscii(text[i]));
    }
    return collator_.sortKey(folded);
  }
  return collator_.sortKey(Ordered(text).toCaseFolded());
}

int TextOrder::Compare(std::string_view a, std::string_view b) const {
  if (fold_case_) return CompareWithoutCase(a, b);
  return collator_.compare(Shown(a), Shown(b));
}

int CompareWithoutCase(std::string_view a, std::string_view b) {
  if (!IsAscii(a) || !IsAscii(b)) {
    const int ordered = Ordered(a).compare(Ordered(b), Qt::CaseInsensitive);
    if (ordered != 0 || (IsUtf8(a) && IsUtf8(b))) return ordered;
    // A private-use character and the byte that stands for it.
    return FoldedText(a).compare(FoldedText(b));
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

std::string FoldedText(std::string_view text) {
  std::string folded;
  folded.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    size_t run = at;  // the UTF-8 text from `at` on
    while (run < text.size()) {
      const size_t length = SequenceLength(text.substr(run));
      if (length == 0) break;
      run += length;
    }
    const std::string_view valid = text.substr(at, run - at);
    if (IsAscii(valid)) {
      for (char c : valid) folded += FoldAscii(c);
    } else {
      folded += Shown(valid).toCaseFolded().toStdString();
    }
    if (run < text.size()) {
      folded += kRawByte;
      folded += text[run];
      ++run;
    }
    at = run;
  }
  return folded;
}

uint64_t FoldedHash(std::string_view text) {
  // FNV-1a; ASCII texts are folded on the way, without a copy.
  uint64_t hash = 14695981039346656037ull;
  const auto add = [&hash](char c) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  };
  if (IsAscii(text)) {
    for (char c : text) add(FoldAscii(c));
  } else {
    for (char c : FoldedText(text)) add(c);
  }
  return hash;
}

}  // namespace vellumix
