// SPDX-License-Identifier: GPL-3.0-or-later
// The reference for how fast a folder tree can be walked: a plain readdir
// walker that takes entry types from the listing and does nothing else.
#ifndef VELLUMIX_BENCH_READDIR_WALKER_H_
#define VELLUMIX_BENCH_READDIR_WALKER_H_

#include <string>

namespace vellumix::bench {

// Walks every folder below `root` on `threads` threads sharing one stack of
// open folders; returns the number of folders listed.
long WalkFolders(const std::string& root, int threads);

}  // namespace vellumix::bench

#endif  // VELLUMIX_BENCH_READDIR_WALKER_H_
