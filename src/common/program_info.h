// SPDX-License-Identifier: GPL-3.0-or-later
// Who made the program and what it is called, in one place.
#ifndef VELLUMIX_COMMON_PROGRAM_INFO_H_
#define VELLUMIX_COMMON_PROGRAM_INFO_H_

namespace vellumix {

inline constexpr char kProgramTitle[] = "Vellumix 1.17";
inline constexpr char kProgramVersion[] = "1.17";
inline constexpr char kMakerNotice[] = "(c) Orskelt 2026";
inline constexpr char kMakerWebAddress[] = "https://www.orskelt.example/";
inline constexpr char kMakerEmailAddress[] = "vellumix@orskelt.example";

}  // namespace vellumix

#endif  // VELLUMIX_COMMON_PROGRAM_INFO_H_
