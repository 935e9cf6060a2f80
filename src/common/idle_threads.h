// SPDX-License-Identifier: GPL-3.0-or-later
// How long an idle thread of a pool waits for more work before it ends.
#ifndef VELLUMIX_COMMON_IDLE_THREADS_H_
#define VELLUMIX_COMMON_IDLE_THREADS_H_

namespace vellumix {

// Work comes in bursts: a load, a search, a listing's pictures. A thread
// that waits on keeps the heap the C library gave it, so the next burst's
// threads make heaps of their own and memory grows at every Refresh; a
// thread that has ended leaves its heap to them.
constexpr int kIdleThreadMs = 1000;

}  // namespace vellumix

#endif  // VELLUMIX_COMMON_IDLE_THREADS_H_
