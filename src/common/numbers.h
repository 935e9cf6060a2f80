// SPDX-License-Identifier: GPL-3.0-or-later
// Decimal conversion and the two integer routines of window geometry.
#ifndef VELLUMIX_COMMON_NUMBERS_H_
#define VELLUMIX_COMMON_NUMBERS_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace vellumix {

// value = value * 10 + (byte - '0') for every byte, modulo 2^32. Bytes are not
// validated; only plain digit strings give meaningful results.
uint32_t TextToNumber(std::string_view text);

// Decimal text of `value`, with '-' for negative values.
std::string NumberToText(int32_t value);

// value / 100 * percent in floating point, rounded half to even; results
// beyond 32 bits saturate.
int32_t PercentOf(int32_t value, int32_t percent);

// Offset at which a span of length `a` starts when centred in a span of
// length `b`; each half is truncated before the subtraction.
int32_t CenterOffset(int32_t a, int32_t b);

}  // namespace vellumix

#endif  // VELLUMIX_COMMON_NUMBERS_H_
