// SPDX-License-Identifier: GPL-3.0-or-later
// Small collections of album folders for the export tests, and reading
// back what the exports write of them.
#ifndef VELLUMIX_TESTS_SUPPORT_COLLECTION_H_
#define VELLUMIX_TESTS_SUPPORT_COLLECTION_H_

#include <string>
#include <string_view>

#include "support/test_home.h"

namespace vellumix::testing {

// Makes `count` tracks in `folder` of the home, numbered from `first`:
// "<number><suffix>", e.g. "11 - Song.mp3" for suffix " - Song.mp3".
void MakeTracks(const TestHome& home, std::string_view folder, int first,
                int count, std::string_view suffix);

// How often `pattern` stands in `text`, not overlapping.
int Count(const std::string& text, const std::string& pattern);

}  // namespace vellumix::testing

#endif  // VELLUMIX_TESTS_SUPPORT_COLLECTION_H_
