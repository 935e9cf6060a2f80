// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/text.h"

#include <cstring>

namespace vellumix {
namespace {

// Cuts, searches and trims byte strings. The functions share no state: those taking a view return
// a new string or a number, while LowerText and TrimText change the caller's string in place. Both
// trimming routines drop trailing bytes through the same test, which goes by unsigned value so
// that UTF-8 bytes of 0x80 and above count as text.
bool IsPrintable(char c) { return static_cast<unsigned char>(c) >= 33; }

}  // namespace

size_t TextLength(std::string_view text) { return text.size(); }

int FindText(int start, std::string_view text, std::string_view pattern) {
  if (start < 1) return -2;
  const size_t pattern_length = pattern.size();
  if (pattern_length == 0 || pattern_length >= text.size()) return 0;
  const size_t first = static_cast<size_t>(start) - 1;
  // The length check above keeps this subtraction from wrapping. In "abcabc", "abc" can begin at
  // offset 3 at the latest: start 3 gives first 2 and the answer 4, start 5 gives 0.
  if (first > text.size() - pattern_length) return 0;
  const size_t found = text.find(pattern, first);
  return found == std::string_view::npos ? 0 : static_cast<int>(found + 1);
}

std::string LeftText(std::string_view source, size_t n) {
  return std::string(source.substr(0, n));
}

std::string MidText(std::string_view source, size_t offset, size_t n) {
  // substr throws when the offset lies past the end.
  if (offset >= source.size()) return {};
  return std::string(source.substr(offset, n));
}

std::string RightText(std::string_view source, size_t n) {
  if (n >= source.size()) return std::string(source);
  return std::string(source.substr(source.size() - n));
}

void LowerText(std::string* text) {
  for (char& c : *text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
}

std::string RemoveText(std::string_view source, std::string_view pattern) {
  // An empty pattern would match without moving `at`, and the loop would not end.
  if (pattern.empty()) return std::string(source);
  std::string result;
  result.reserve(source.size());
  size_t at = 0;
  while (at < source.size()) {
    // The output is not scanned again: taking "ab" out of "aabb" leaves "ab".
    if (source.compare(at, pattern.size(), pattern) == 0) {
      at += pattern.size();
    } else {
      result.push_back(source[at++]);
    }
  }
  return result;
}

size_t TrimText(std::string* text) {
  size_t first = 0;
  while (first < text->size() &&
         ((*text)[first] == ' ' || (*text)[first] == '\t')) {
    ++first;
  }
  size_t end = text->size();
  while (end > first && !IsPrintable((*text)[end - 1])) --end;
  *text = text->substr(first, end - first);
  return text->size();
}

std::string TrimRightText(std::string_view source) {
  size_t end = source.size();
  while (end > 0 && !IsPrintable(source[end - 1])) --end;
  return std::string(source.substr(0, end));
}

bool HoldsLineBreak(std::string_view text) {
  // Not find_first_of, which costs a call per byte; memchr looks at many
  // bytes at a time, and the writers ask it of every folder and track.
  return !text.empty() &&
         (std::memchr(text.data(), '\r', text.size()) != nullptr ||
          std::memchr(text.data(), '\n', text.size()) != nullptr);
}

std::string CutText(std::string_view text, size_t max_bytes) {
  if (text.size() <= max_bytes) return std::string(text);
  // text[end] is the first byte dropped, in range because the text is longer than max_bytes. For
  // the bytes 61 C3 A9 and a limit of 2, A9 is a continuation byte, so end falls to 1 and only 61
  // remains.
  size_t end = max_bytes;
  // Back off continuation bytes so that no character is split.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
    --end;
  }
  return std::string(text.substr(0, end));
}

}  // namespace vellumix
