// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/collection.h"

namespace vellumix::testing {

// Fills test folders with numbered files and counts matches in text; numbers get no padding, so
// first 9 and count 2 give "9" and "10" before the suffix.
void MakeTracks(const TestHome& home, std::string_view folder, int first,
                int count, std::string_view suffix) {
  for (int number = first; number < first + count; ++number) {
    home.MakeFile(std::string(folder) + "/" + std::to_string(number) +
                  std::string(suffix));
  }
}

int Count(const std::string& text, const std::string& pattern) {
  int count = 0;
  // Resuming after the whole match makes "aa" count twice in "aaaa", not three times.
  for (size_t at = text.find(pattern); at != std::string::npos;
       at = text.find(pattern, at + pattern.size())) {
    ++count;
  }
  return count;
}

}  // namespace vellumix::testing
