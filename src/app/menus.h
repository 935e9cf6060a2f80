// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu bar, built from its table.
#ifndef VELLUMIX_APP_MENUS_H_
#define VELLUMIX_APP_MENUS_H_

#include <Qt>
#include <functional>

class QMenu;
class QMenuBar;

namespace vellumix {

struct MainMenu {
  QMenu* view = nullptr;  // shows the current view by a check mark
  QMenu* play = nullptr;  // captioned after the detected player
};

// Fills `bar`; every item calls `run` with its command id.
MainMenu BuildMainMenu(QMenuBar* bar, const std::function<void(int)>& run);

// The command of an accelerator key, or 0.
int AcceleratorCommand(int key, Qt::KeyboardModifiers modifiers);

// Where a context menu opens.
enum class MenuPane { kAlbumTree, kAlbumList, kContentsList };

// The context menu of the panes as it shows for `pane`; with the
// ContentsList it depends on `source` (0 other, 1 Favorites, 2 Latest).
// The item that a double click does (Play or Enqueue, by `enqueue`) is the
// default. Every item calls `run` with its command id.
QMenu* BuildContextMenu(MenuPane pane, int source, int enqueue,
                        const std::function<void(int)>& run);

// The tray icon's menu.
QMenu* BuildTrayMenu(const std::function<void(int)>& run);

}  // namespace vellumix

#endif  // VELLUMIX_APP_MENUS_H_
