// SPDX-License-Identifier: GPL-3.0-or-later
// What the C library's heap holds in use, to see memory given back.
#ifndef VELLUMIX_TESTS_SUPPORT_HEAP_IN_USE_H_
#define VELLUMIX_TESTS_SUPPORT_HEAP_IN_USE_H_

#include <malloc.h>

#include <cstddef>
#include <memory>

namespace vellumix::testing {

// Bytes in use in blocks and in mapped regions.
inline size_t HeapInUse() {
  const struct mallinfo2 heap = mallinfo2();
  return heap.uordblks + heap.hblkhd;
}

// False where the heap is not the C library's (a sanitizer's own), so that
// its figures say nothing.
inline bool HeapIsMeasurable() {
  const size_t before = HeapInUse();
  const auto block = std::make_unique<char[]>(1 << 20);
  block[0] = 1;
  return HeapInUse() >= before + (1 << 20);
}

}  // namespace vellumix::testing

#endif  // VELLUMIX_TESTS_SUPPORT_HEAP_IN_USE_H_
