// SPDX-License-Identifier: GPL-3.0-or-later
// The HTTP answer reader of the cover download on any bytes, cut into any
// chunks: the header may be split anywhere without changing what is read.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "covers/http_answer.h"

namespace {

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using vellumix::HttpAnswerReader;
  FuzzedDataProvider input(data, size);
  const uint64_t limit = input.ConsumeIntegralInRange<uint64_t>(0, 1 << 16);
  const std::string answer = input.ConsumeRemainingBytesAsString();

  HttpAnswerReader whole(limit);
  whole.Feed(answer);
  // The same bytes in chunks whose sizes come from the bytes themselves.
  HttpAnswerReader chunked(limit);
  size_t at = 0;
  while (at < answer.size()) {
    const size_t n = 1 + static_cast<unsigned char>(answer[at]) % 7;
    chunked.Feed(std::string_view(answer).substr(at, n));
    at += n;
  }
  Check(whole.refused() == chunked.refused());
  Check(whole.header_complete() == chunked.header_complete());
  Check(whole.status_code() == chunked.status_code());
  Check(whole.content_length() == chunked.content_length());
  Check(whole.body() == chunked.body());
  Check(whole.body().size() <= limit);
  if (whole.refused()) Check(whole.body().empty() && !whole.complete());
  if (whole.complete() && whole.content_length()) {
    Check(whole.body().size() >= *whole.content_length());
  }
  return 0;
}
