// SPDX-License-Identifier: GPL-3.0-or-later
// Reading one argument of the program's command line.
#ifndef VELLUMIX_COMMON_COMMAND_LINE_H_
#define VELLUMIX_COMMON_COMMAND_LINE_H_

#include <span>
#include <string>

namespace vellumix {

enum class ArgumentResult {
  kPresent = 1,  // argument n exists and is not empty
  kMissing = 2,  // fewer than n + 1 arguments
  // 3 (unbalanced quotes) belongs to raw command-line text; here the shell
  // has already split and unquoted the arguments, so it cannot occur.
  kEmpty = 4,  // argument n exists but is empty
};

// Argument `n` of `arguments` (0 is the program itself) into `destination`,
// which is emptied unless the argument is present. No length limit.
ArgumentResult CommandLineArgument(std::span<const std::string> arguments,
                                   size_t n, std::string* destination);

}  // namespace vellumix

#endif  // VELLUMIX_COMMON_COMMAND_LINE_H_
