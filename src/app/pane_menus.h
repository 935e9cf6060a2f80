// SPDX-License-Identifier: GPL-3.0-or-later
// The context menus of the panes and the status bar. A right click on the
// AlbumTree selects the node under it (none while a scan runs), one on a
// thumbnail makes its album the current one (none on the empty grid);
// the menu's items run their commands through the table.
#ifndef VELLUMIX_APP_PANE_MENUS_H_
#define VELLUMIX_APP_PANE_MENUS_H_

#include <QObject>

#include "app/menus.h"
#include "settings/settings.h"

class QListView;
class QMenu;
class QPoint;
class QWidget;

namespace vellumix {

class AlbumTreeView;
class BrowseController;
class CommandTable;
class ContentsView;
class LibraryLoader;

class PaneMenus : public QObject {
  Q_OBJECT

 public:
  struct Context {
    AlbumTreeView* album_tree = nullptr;
    QListView* album_list = nullptr;
    ContentsView* contents = nullptr;
    QWidget* status = nullptr;  // its menu is the List view's
    BrowseController* browse = nullptr;
    const LibraryLoader* loader = nullptr;
    const Settings* settings = nullptr;
    const CommandTable* commands = nullptr;
  };

  explicit PaneMenus(Context context, QObject* parent = nullptr);

  // The context menu of `pane` as it would show now; the caller owns it.
  QMenu* Compose(MenuPane pane) const;

 private:
  void Show(MenuPane pane, QWidget* widget, const QPoint& at);

  Context context_;
};

}  // namespace vellumix

#endif  // VELLUMIX_APP_PANE_MENUS_H_
