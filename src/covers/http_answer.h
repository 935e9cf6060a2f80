// SPDX-License-Identifier: GPL-3.0-or-later
// Reads an HTTP answer as it arrives in chunks of any size: the header may
// be split anywhere, the body is bounded.
#ifndef VELLUMIX_COVERS_HTTP_ANSWER_H_
#define VELLUMIX_COVERS_HTTP_ANSWER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vellumix {

// The most an answer's header may take, its status line included.
inline constexpr size_t kHttpHeaderLimit = 64 * 1024;

class HttpAnswerReader {
 public:
  // Answers whose body would grow past `body_limit` bytes are refused.
  explicit HttpAnswerReader(uint64_t body_limit) : body_limit_(body_limit) {}

  // Takes the next chunk. False once the answer is refused (a header past
  // kHttpHeaderLimit, a body or a stated length past the bound); later
  // chunks are then ignored.
  bool Feed(std::string_view chunk);

  bool refused() const { return refused_; }
  bool header_complete() const { return header_complete_; }
  // The status code of the first line; 0 when it has none.
  int status_code() const { return status_code_; }
  // The Content-Length value, read whole; none when the header gave none.
  std::optional<uint64_t> content_length() const { return content_length_; }
  const std::string& body() const { return body_; }
  // Whether the body holds all that the header announced (any body when it
  // announced no length).
  bool complete() const;

 private:
  void ReadHeader(std::string_view header);

  uint64_t body_limit_;
  std::string header_;
  std::string body_;
  bool header_complete_ = false;
  bool refused_ = false;
  int status_code_ = 0;
  std::optional<uint64_t> content_length_;
};

}  // namespace vellumix

#endif  // VELLUMIX_COVERS_HTTP_ANSWER_H_
