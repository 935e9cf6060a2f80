// SPDX-License-Identifier: GPL-3.0-or-later
// Byte-string routines. Positions and lengths count bytes; nothing is
// re-encoded, so names with any bytes pass through unchanged.
#ifndef VELLUMIX_COMMON_TEXT_H_
#define VELLUMIX_COMMON_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace vellumix {

// Number of bytes of `text`.
size_t TextLength(std::string_view text);

// 1-based position of the first occurrence of `pattern` at or after `start`,
// 0 when absent, -2 when `start` is below 1. A pattern is never found in a
// text that is not longer than itself. An empty pattern gives 0.
int FindText(int start, std::string_view text, std::string_view pattern);

// The first `n` bytes of `source` (all of it when shorter).
std::string LeftText(std::string_view source, size_t n);

// The `n` bytes of `source` that begin at the 0-based `offset`, cut at its end.
std::string MidText(std::string_view source, size_t offset, size_t n);

// The last `n` bytes of `source` (all of it when shorter).
std::string RightText(std::string_view source, size_t n);

// In place: 'A'..'Z' become 'a'..'z'; every other byte stays.
void LowerText(std::string* text);

// `source` with every occurrence of `pattern` removed, scanning from the left.
std::string RemoveText(std::string_view source, std::string_view pattern);

// In place: drops leading blanks and tabs and everything after the last byte
// of code 33 or above. Returns the new length.
size_t TrimText(std::string* text);

// `source` cut right after its last byte of code 33 or above; leading blanks
// stay. Empty when it holds no such byte.
std::string TrimRightText(std::string_view source);

// `text` cut to at most `max_bytes` bytes without splitting a UTF-8 sequence.
std::string CutText(std::string_view text, size_t max_bytes);

// Whether `text` holds a CR or an LF, which no line of our files may.
bool HoldsLineBreak(std::string_view text);

}  // namespace vellumix

#endif  // VELLUMIX_COMMON_TEXT_H_
