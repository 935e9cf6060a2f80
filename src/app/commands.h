// SPDX-License-Identifier: GPL-3.0-or-later
// Command ids: every menu item, shortcut and pane action reaches the
// MainWindow's dispatcher as one of these.
#ifndef VELLUMIX_APP_COMMANDS_H_
#define VELLUMIX_APP_COMMANDS_H_

namespace vellumix {

enum CommandId : int {
  kOpenFolder = 1000,
  kAddToFavorites = 1001,
  kRemoveFavorites = 1002,
  kTransferFiles = 1003,
  kSelectAll = 1004,
  kFocusSearch = 1006,
  kIncreaseTime = 1007,
  kRestore = 1009,
  kExit = 1010,
  kPlay = 1100,
  kEnqueue = 1101,
  kCreatePlaylist = 1102,
  kRandomAlbum = 1103,
  kExportText = 1104,
  kExportTabSeparated = 1105,
  kExportHtml = 1106,
  kRandomTracks = 1107,
  kNothing = 1108,
  kTreeView = 1200,
  kListView = 1201,
  kExpandAll = 1202,
  kCollapseAll = 1203,
  kRefresh = 1204,
  kJukeboxView = 1205,
  kBack = 1300,
  kFavorites = 1301,
  kLatest = 1302,
  kMusic = 1303,
  kAbout = 1900,
  kOptions = 1901,
  kGetAlbumCover = 1903,
};

}  // namespace vellumix

#endif  // VELLUMIX_APP_COMMANDS_H_
