// SPDX-License-Identifier: GPL-3.0-or-later
// The CRC-32 of a PNG chunk's type and data, for the fuzz targets that make
// their own PNG files: a check sum that is wrong would end each run in the
// decoder instead of in our code.
#ifndef VELLUMIX_FUZZ_PNG_CHECK_SUM_H_
#define VELLUMIX_FUZZ_PNG_CHECK_SUM_H_

#include <QByteArray>
#include <array>
#include <cstdint>

namespace vellumix::fuzz {

inline uint32_t PngCheckSum(const QByteArray& bytes) {
  static const std::array<uint32_t, 256> kTable = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    return table;
  }();
  uint32_t c = 0xffffffffu;
  for (const char byte : bytes) {
    c = kTable[(c ^ static_cast<uint8_t>(byte)) & 0xff] ^ (c >> 8);
  }
  return c ^ 0xffffffffu;
}

}  // namespace vellumix::fuzz

#endif  // VELLUMIX_FUZZ_PNG_CHECK_SUM_H_
