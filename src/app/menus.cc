// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/menus.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <span>

#include "app/commands.h"

namespace vellumix {
namespace {

// Builds the menu bar, the context menu of the panes and the tray menu from constant tables, and
// maps key presses to command ids. Fill walks a table and calls itself for submenus, and AddItem
// makes each command row call `run` with its id; BuildContextMenu then reworks the filled menu by
// position. A row is a separator when its caption is null, a submenu when its span is not empty,
// and otherwise a command. The accelerators are a separate table that the menus do not read, so a
// key named in a caption must be listed there as well.
struct MenuEntry {
  const char* caption;  // null for a separator
  int id;
  std::span<const MenuEntry> submenu;
};

constexpr MenuEntry kSeparator{nullptr, 0, {}};

// The captions of the tables are translated as they are shown.
QString Caption(const char* caption) {
  // The context string has to equal the one in the QT_TRANSLATE_NOOP marks, which only tag the
  // text for extraction; with another context the lookup finds nothing and the English caption
  // shows.
  return QCoreApplication::translate("vellumix::Menus", caption);
}

constexpr MenuEntry kExportEntries[] = {
    {QT_TRANSLATE_NOOP("vellumix::Menus", "Plain text"), kExportText, {}},
    {QT_TRANSLATE_NOOP("vellumix::Menus", "Tab separated"),
     kExportTabSeparated,
     {}},
    {QT_TRANSLATE_NOOP("vellumix::Menus", "HTML"), kExportHtml, {}},
};

// The export table has to be defined above this one, because its row holds a span over it. That
// row's id of 0 is never used: Fill does not read the id of a row with a submenu.
constexpr MenuEntry kFileEntries[] = {
    {QT_TRANSLATE_NOOP("vellumix::Menus", "Open folder"), kOpenFolder, {}},
    kSeparator,
    {QT_TRANSLATE_NOOP("vellumix::Menus", "Export list"), 0, kExportEntries},
    kSeparator,
    {QT_TRANSLATE_NOOP("vellumix::Menus", "Options"), kOptions, {}},
    {QT_TRANSLATE_NOOP("vellumix::Menus", "About"), kAbout, {}},
    kSeparator,
    {QT_TRANSLATE_NOOP("vellumix::Menus", "Exit"), kExit, {}},
};

constexpr MenuEntry kViewEntries[] = {
    {QT_TRANSLATE_NOOP("vellumix::Menus", "Tree View"), kTreeView, {}},
    {QT_TRANSLATE_NOOP("vellumix::Menus", "List View"), kListView, {}},
    {QT_TRANSLATE_NOOP("vellumix::Menus", "Jukebox"), kJukeboxView, {}},
    kSeparator,
    {QT_TRANSLATE_NOOP("vellumix::Menus", "Expand All"), kExpandAll, {}},
    {QT_TRANSLATE_NOOP("vellumix::Menus", "Collapse All"), kCollapseAll, {}},
    kSeparator,
    {QT_TRANSLATE_NOOP("vellumix::Menus", "Refresh album list\tF5"),
     kRefresh,
     {}},
};

// QMenu shows the text after a tab in its shortcut column but binds no key to it. A changed key
// therefore needs an edit both here and in kAccelerators.
constexpr MenuEntry kGoEntries[] = {
    {QT_TRANSLATE_NOOP("vellumix::Menus", "Back\t Alt+Left Arrow"), kBack, {}},
    kSeparator,
    {QT_TRANSLATE_NOOP("vellumix::Menus", "Favorites\t F1"), kFavorites, {}},
    {QT_TRANSLATE_NOOP("vellumix::Menus", "Latest\t F2"), kLatest, {}},
    {QT_TRANSLATE_NOOP("vellumix::Menus", "Music\t F3"), kMusic, {}},
    kSeparator,
    {QT_TRANSLATE_NOOP("vellumix::Menus", "Get album cover\t Alt+G"),
     kGetAlbumCover,
     {}},
    kSeparator,
    {QT_TRANSLATE_NOOP("vellumix::Menus", "Search\t Alt+S"), kFocusSearch, {}},
};

constexpr MenuEntry kPlayEntries[] = {
    {QT_TRANSLATE_NOOP("vellumix::Menus", "Play"), kPlay, {}},
    {QT_TRANSLATE_NOOP("vellumix::Menus", "Enqueue"), kEnqueue, {}},
    kSeparator,
    {QT_TRANSLATE_NOOP("vellumix::Menus", "Random album\tF9"),
     kRandomAlbum,
     {}},
    {QT_TRANSLATE_NOOP("vellumix::Menus", "Random tracks\tF10"),
     kRandomTracks,
     {}},
    kSeparator,
    {QT_TRANSLATE_NOOP("vellumix::Menus", "Create playlist"),
     kCreatePlaylist,
     {}},
};

// BuildContextMenu picks these rows by index, separators counted: 0 Play, 1 Enqueue, 3 Tree View,
// 4 List View, 5 separator, 6 Add to Favorites, 7 separator. Adding, removing or moving a row up
// to there means changing the indexes in that function too.
constexpr MenuEntry kContextEntries[] = {
    {QT_TRANSLATE_NOOP("vellumix::Menus", "Play"), kPlay, {}},
    {QT_TRANSLATE_NOOP("vellumix::Menus", "Enqueue"), kEnqueue, {}},
    kSeparator,
    {QT_TRANSLATE_NOOP("vellumix::Menus", "Tree View"), kTreeView, {}},
    {QT_TRANSLATE_NOOP("vellumix::Menus", "List View"), kListView, {}},
    kSeparator,
    {QT_TRANSLATE_NOOP("vellumix::Menus", "Add to Favorites"),
     kAddToFavorites,
     {}},
    kSeparator,
    {QT_TRANSLATE_NOOP("vellumix::Menus", "Open folder"), kOpenFolder, {}},
    {QT_TRANSLATE_NOOP("vellumix::Menus", "Create playlist"),
     kCreatePlaylist,
     {}},
    {QT_TRANSLATE_NOOP("vellumix::Menus", "Get album cover"),
     kGetAlbumCover,
     {}},
    kSeparator,
    {QT_TRANSLATE_NOOP("vellumix::Menus", "Exit"), kExit, {}},
};

constexpr MenuEntry kTrayEntries[] = {
    {QT_TRANSLATE_NOOP("vellumix::Menus", "Restore"), kRestore, {}},
    kSeparator,
    {QT_TRANSLATE_NOOP("vellumix::Menus", "Random Album"), kRandomAlbum, {}},
    {QT_TRANSLATE_NOOP("vellumix::Menus", "Random Tracks"), kRandomTracks, {}},
    kSeparator,
    {QT_TRANSLATE_NOOP("vellumix::Menus", "Exit"), kExit, {}},
};

struct Accelerator {
  int key;
  // Compared for equality, not as a subset: an F5 row with no modifier does not match Ctrl+F5.
  Qt::KeyboardModifiers modifiers;
  int command;
};

const Accelerator kAccelerators[] = {
    {Qt::Key_A, Qt::ControlModifier, kSelectAll},
    {Qt::Key_G, Qt::AltModifier, kGetAlbumCover},
    {Qt::Key_S, Qt::AltModifier, kFocusSearch},
    {Qt::Key_Left, Qt::AltModifier, kBack},
    {Qt::Key_F1, Qt::NoModifier, kFavorites},
    {Qt::Key_F2, Qt::NoModifier, kLatest},
    {Qt::Key_F3, Qt::NoModifier, kMusic},
    {Qt::Key_F10, Qt::NoModifier, kRandomTracks},
    {Qt::Key_F9, Qt::NoModifier, kRandomAlbum},
    {Qt::Key_F4, Qt::NoModifier, kNothing},
    {Qt::Key_F5, Qt::NoModifier, kRefresh},
};

QAction* AddItem(QMenu* menu, const char* caption, int id,
                 const std::function<void(int)>& run) {
  QAction* action = menu->addAction(Caption(caption));
  action->setData(id);
  // The lambda keeps its own copy of `run`, so the caller's function object may go once the menu
  // is built. With `menu` as the context object, the connection ends when the menu is destroyed.
  QObject::connect(action, &QAction::triggered, menu, [run, id] { run(id); });
  return action;
}

void Fill(QMenu* menu, std::span<const MenuEntry> entries,
          const std::function<void(int)>& run) {
  for (const MenuEntry& entry : entries) {
    // Tested first, since a separator also has an empty submenu and would otherwise reach AddItem
    // with a null caption.
    if (entry.caption == nullptr) {
      menu->addSeparator();
    } else if (!entry.submenu.empty()) {
      Fill(menu->addMenu(Caption(entry.caption)), entry.submenu, run);
    } else {
      AddItem(menu, entry.caption, entry.id, run);
    }
  }
}

QMenu* AddMenu(QMenuBar* bar, const char* caption,
               std::span<const MenuEntry> entries,
               const std::function<void(int)>& run) {
  // The bar owns the menu it creates here, so callers may drop the returned pointer, as
  // BuildMainMenu does for File and Go.
  QMenu* menu = bar->addMenu(Caption(caption));
  Fill(menu, entries, run);
  return menu;
}

}  // namespace

MainMenu BuildMainMenu(QMenuBar* bar, const std::function<void(int)>& run) {
  MainMenu menu;
  AddMenu(bar, QT_TRANSLATE_NOOP("vellumix::Menus", "&File"), kFileEntries,
          run);
  menu.view = AddMenu(bar, QT_TRANSLATE_NOOP("vellumix::Menus", "&View"),
                      kViewEntries, run);
  AddMenu(bar, QT_TRANSLATE_NOOP("vellumix::Menus", "&Go"), kGoEntries, run);
  menu.play = AddMenu(bar, QT_TRANSLATE_NOOP("vellumix::Menus", "&Play"),
                      kPlayEntries, run);
  return menu;
}

int AcceleratorCommand(int key, Qt::KeyboardModifiers modifiers) {
  // Drops other flags, such as the keypad one that some platforms set for arrow keys, so that
  // Alt+Left still finds kBack. Shift is kept, so Ctrl+Shift+A does not select all.
  const Qt::KeyboardModifiers relevant =
      modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
  for (const Accelerator& accelerator : kAccelerators) {
    if (accelerator.key == key && accelerator.modifiers == relevant) {
      return accelerator.command;
    }
  }
  return 0;
}

QMenu* BuildContextMenu(MenuPane pane, int source, int enqueue,
                        const std::function<void(int)>& run) {
  // Created without a parent, so the caller has to delete it; the actions made below are its
  // children and go with it.
  auto* menu = new QMenu;
  Fill(menu, kContextEntries, run);
  // A copy of the action list, separators included, taken before any change. Its indexes keep
  // matching kContextEntries while actions are removed from and inserted into the menu below.
  QList<QAction*> items = menu->actions();
  // Any value of `enqueue` other than 1 makes Play the default.
  menu->setDefaultAction(items[enqueue == 1 ? 1 : 0]);
  if (pane != MenuPane::kContentsList) {
    QAction* view = items[pane == MenuPane::kAlbumTree ? 3 : 4];
    view->setCheckable(true);
    view->setChecked(true);
    return menu;
  }
  // The two view items and the separator after them go; what the list
  // shows decides the item at their place.
  for (int i = 3; i <= 5; ++i) menu->removeAction(items[i]);
  QAction* favorites = items[6];
  if (source == 1 || source == 2) {
    QAction* replacement = new QAction(
        source == 1
            ? QCoreApplication::translate("vellumix::Menus", "Remove Favorites")
            : QCoreApplication::translate("vellumix::Menus", "Increase time"),
        menu);
    const int id = source == 1 ? kRemoveFavorites : kIncreaseTime;
    replacement->setData(id);
    QObject::connect(replacement, &QAction::triggered, menu,
                     [run, id] { run(id); });
    // Inserted before the old item is removed, because that item marks the place; with an anchor
    // no longer in the menu, Qt would append the new item after Exit. For Favorites the menu then
    // reads Play, Enqueue, separator, Remove Favorites, separator, Open folder and so on.
    menu->insertAction(favorites, replacement);
    menu->removeAction(favorites);
  } else {
    QAction* transfer = new QAction(
        QCoreApplication::translate("vellumix::Menus", "Transfer files"), menu);
    transfer->setData(static_cast<int>(kTransferFiles));
    QObject::connect(transfer, &QAction::triggered, menu,
                     [run] { run(kTransferFiles); });
    // Index 7 is the separator after Add to Favorites, so the new item lands directly below that
    // one, in the same group.
    menu->insertAction(items[7], transfer);
  }
  return menu;
}

QMenu* BuildTrayMenu(const std::function<void(int)>& run) {
  auto* menu = new QMenu;
  Fill(menu, kTrayEntries, run);
  return menu;
}

}  // namespace vellumix
