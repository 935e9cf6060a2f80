// SPDX-License-Identifier: GPL-3.0-or-later
#include "covers/http_answer.h"

#include <algorithm>
#include <limits>

namespace vellumix {
namespace {

// With both ends given, std::equal is false for different lengths. Only ASCII letters are folded,
// so the locale plays no part.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lower = [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return lower(x) == lower(y);
  });
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() &&
         (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// All digits, without overflow; none otherwise.
std::optional<uint64_t> ParseLength(std::string_view text) {
  // A blank Content-Length thus counts as not given.
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    // Tests whether value * 10 + digit would exceed the maximum, without computing it. A length
    // too large to hold becomes the maximum instead of none, so Feed still refuses it under any
    // smaller body limit.
    if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) {
      return std::numeric_limits<uint64_t>::max();
    }
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace

// Collects bytes in `header_` until the blank line, then in `body_`. A refusal is final: later
// chunks are ignored and the result stays false.
bool HttpAnswerReader::Feed(std::string_view chunk) {
  if (refused_) return false;
  if (!header_complete_) {
    // The end marker may straddle the chunks; look from just before the new
    // bytes.
    const size_t from = header_.size() >= 3 ? header_.size() - 3 : 0;
    header_.append(chunk);
    const size_t end = header_.find("\r\n\r\n", from);
    if (end == std::string::npos) {
      // The last three bytes may begin the end marker.
      if (header_.size() > kHttpHeaderLimit + 3) refused_ = true;
      return !refused_;
    }
    // However it was cut into chunks, the same header is refused.
    if (end > kHttpHeaderLimit) {
      refused_ = true;
      return false;
    }
    // This view points into `header_`, so the body must be copied out before the header is cut.
    chunk = std::string_view(header_).substr(end + 4);
    body_.assign(chunk);
    header_.resize(end);
    header_complete_ = true;
    ReadHeader(header_);
    // An announced length over the limit is refused before the body has arrived.
    if (content_length_ && *content_length_ > body_limit_) refused_ = true;
  } else {
    body_.append(chunk);
  }
  // Also catches bodies that announce no length or grow beyond the one they gave.
  if (body_.size() > body_limit_) refused_ = true;
  if (refused_) body_.clear();
  return !refused_;
}

bool HttpAnswerReader::complete() const {
  if (!header_complete_ || refused_) return false;
  // Without a length, the answer counts as complete once the header is; only the end of the
  // connection can show that the body is over.
  return !content_length_ || body_.size() >= *content_length_;
}

void HttpAnswerReader::ReadHeader(std::string_view header) {
  size_t line_start = 0;
  bool first = true;
  // Moving past the assumed line break ends the loop: for "HTTP/1.0 200 OK\r\nA: b", 21 bytes
  // long, the lines start at 0 and 17, and the next start would be 23.
  while (line_start <= header.size()) {
    size_t line_end = header.find("\r\n", line_start);
    if (line_end == std::string_view::npos) line_end = header.size();
    const std::string_view line =
        header.substr(line_start, line_end - line_start);
    if (first) {
      // "HTTP/1.x 200 OK"
      const size_t blank = line.find(' ');
      if (line.substr(0, 5) == "HTTP/" && blank != std::string_view::npos) {
        const std::string_view code = line.substr(blank + 1, 3);
        const auto number = ParseLength(code);
        // Fewer than three digits leave the status code untouched.
        if (code.size() == 3 && number)
          status_code_ = static_cast<int>(*number);
      }
      first = false;
    } else {
      const size_t colon = line.find(':');
      if (colon != std::string_view::npos &&
          EqualsNoCase(Trim(line.substr(0, colon)), "content-length")) {
        // If the field is repeated, the last one counts, and an unreadable value clears the
        // length.
        content_length_ = ParseLength(Trim(line.substr(colon + 1)));
      }
    }
    line_start = line_end + 2;
  }
}

}  // namespace vellumix
