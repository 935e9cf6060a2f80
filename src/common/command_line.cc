// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/command_line.h"

namespace vellumix {

// Looks up one argument by index, telling a missing one from an empty one.
ArgumentResult CommandLineArgument(std::span<const std::string> arguments,
                                   size_t n, std::string* destination) {
  // Cleared before the arguments are read, so `destination` must not be one of them.
  destination->clear();
  if (n >= arguments.size()) return ArgumentResult::kMissing;
  if (arguments[n].empty()) return ArgumentResult::kEmpty;
  *destination = arguments[n];
  return ArgumentResult::kPresent;
}

}  // namespace vellumix
