// SPDX-License-Identifier: GPL-3.0-or-later
// Every command id of the program, for suites that spy on all of them.
#ifndef VELLUMIX_TESTS_SUPPORT_COMMAND_IDS_H_
#define VELLUMIX_TESTS_SUPPORT_COMMAND_IDS_H_

#include <vector>

#include "app/commands.h"

namespace vellumix::testing {

inline std::vector<int> AllCommandIds() {
  return {kOpenFolder,    kAddToFavorites, kRemoveFavorites,
          kTransferFiles, kSelectAll,      kFocusSearch,
          kIncreaseTime,  kRestore,        kExit,
          kPlay,          kEnqueue,        kCreatePlaylist,
          kRandomAlbum,   kExportText,     kExportTabSeparated,
          kExportHtml,    kRandomTracks,   kNothing,
          kTreeView,      kListView,       kExpandAll,
          kCollapseAll,   kRefresh,        kJukeboxView,
          kBack,          kFavorites,      kLatest,
          kMusic,         kAbout,          kOptions,
          kGetAlbumCover};
}

}  // namespace vellumix::testing

#endif  // VELLUMIX_TESTS_SUPPORT_COMMAND_IDS_H_
