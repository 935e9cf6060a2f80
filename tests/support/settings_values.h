// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing single numbers of a settings store in tests.
#ifndef VELLUMIX_TESTS_SUPPORT_SETTINGS_VALUES_H_
#define VELLUMIX_TESTS_SUPPORT_SETTINGS_VALUES_H_

#include <cstdint>

#include "settings/settings.h"

namespace vellumix::testing {

// The stored number, or -999 when it cannot be read.
inline int32_t Number(const SettingsStore& store, const char* name) {
  int32_t value = -999;
  if (!store.SettingAccess(Access::kRead, name, &value)) return -999;
  return value;
}

inline bool Write(const SettingsStore& store, const char* name, int32_t value) {
  return store.SettingAccess(Access::kWrite, name, &value);
}

}  // namespace vellumix::testing

#endif  // VELLUMIX_TESTS_SUPPORT_SETTINGS_VALUES_H_
