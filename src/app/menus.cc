#include "app/menus.h"

#include <QMenu>
#include <QMenuBar>
#include <span>

#include "app/commands.h"

namespace vellumix {
namespace {

struct MenuEntry {
  const char* caption;  // null for a separator
  int id;
  std::span<const MenuEntry> submenu;
};

constexpr MenuEntry kSeparator{nullptr, 0, {}};

constexpr MenuEntry kExportEntries[] = {
    {"Plain text", kExportText, {}},
    {"Tab separated", kExportTabSeparated, {}},
    {"HTML", kExportHtml, {}},
};

constexpr MenuEntry kFileEntries[] = {
    {"Open folder", kOpenFolder, {}},
    kSeparator,
    {"Export list", 0, kExportEntries},
    kSeparator,
    {"Options", kOptions, {}},
    {"About", kAbout, {}},
    kSeparator,
    {"Exit", kExit, {}},
};

constexpr MenuEntry kViewEntries[] = {
    {"Tree View", kTreeView, {}},
    {"List View", kListView, {}},
    {"Jukebox", kJukeboxView, {}},
    kSeparator,
    {"Expand All", kExpandAll, {}},
    {"Collapse All", kCollapseAll, {}},
    kSeparator,
    {"Refresh album list\tF5", kRefresh, {}},
};

constexpr MenuEntry kGoEntries[] = {
    {"Back\t Alt+Left Arrow", kBack, {}},
    kSeparator,
    {"Favorites\t F1", kFavorites, {}},
    {"Latest\t F2", kLatest, {}},
    {"Music\t F3", kMusic, {}},
    kSeparator,
    {"Get album cover\t Alt+G", kGetAlbumCover, {}},
    kSeparator,
    {"Search\t Alt+S", kFocusSearch, {}},
};

constexpr MenuEntry kPlayEntries[] = {
    {"Play", kPlay, {}},
    {"Enqueue", kEnqueue, {}},
    kSeparator,
    {"Random album\tF9", kRandomAlbum, {}},
    {"Random tracks\tF10", kRandomTracks, {}},
    kSeparator,
    {"Create playlist", kCreatePlaylist, {}},
};

constexpr MenuEntry kContextEntries[] = {
    {"Play", kPlay, {}},
    {"Enqueue", kEnqueue, {}},
    kSeparator,
    {"Tree View", kTreeView, {}},
    {"List View", kListView, {}},
    kSeparator,
    {"Add to Favorites", kAddToFavorites, {}},
    kSeparator,
    {"Open folder", kOpenFolder, {}},
    {"Create playlist", kCreatePlaylist, {}},
    {"Get album cover", kGetAlbumCover, {}},
    kSeparator,
    {"Exit", kExit, {}},
};

constexpr MenuEntry kTrayEntries[] = {
    {"Restore", kRestore, {}},
    kSeparator,
    {"Random Album", kRandomAlbum, {}},
    {"Random Tracks", kRandomTracks, {}},
    kSeparator,
    {"Exit", kExit, {}},
};

struct Accelerator {
  int key;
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
  QAction* action = menu->addAction(QString::fromUtf8(caption));
  action->setData(id);
  QObject::connect(action, &QAction::triggered, menu, [run, id] { run(id); });
  return action;
}

void Fill(QMenu* menu, std::span<const MenuEntry> entries,
          const std::function<void(int)>& run) {
  for (const MenuEntry& entry : entries) {
    if (entry.caption == nullptr) {
      menu->addSeparator();
    } else if (!entry.submenu.empty()) {
      Fill(menu->addMenu(QString::fromUtf8(entry.caption)), entry.submenu, run);
    } else {
      AddItem(menu, entry.caption, entry.id, run);
    }
  }
}

QMenu* AddMenu(QMenuBar* bar, const char* caption,
               std::span<const MenuEntry> entries,
               const std::function<void(int)>& run) {
  QMenu* menu = bar->addMenu(QString::fromUtf8(caption));
  Fill(menu, entries, run);
  return menu;
}

}  // namespace

MainMenu BuildMainMenu(QMenuBar* bar, const std::function<void(int)>& run) {
  MainMenu menu;
  AddMenu(bar, "&File", kFileEntries, run);
  menu.view = AddMenu(bar, "&View", kViewEntries, run);
  AddMenu(bar, "&Go", kGoEntries, run);
  menu.play = AddMenu(bar, "&Play", kPlayEntries, run);
  return menu;
}

int AcceleratorCommand(int key, Qt::KeyboardModifiers modifiers) {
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
  auto* menu = new QMenu;
  Fill(menu, kContextEntries, run);
  QList<QAction*> items = menu->actions();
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
        QString::fromUtf8(source == 1 ? "Remove Favorites" : "Increase time"),
        menu);
    const int id = source == 1 ? kRemoveFavorites : kIncreaseTime;
    replacement->setData(id);
    QObject::connect(replacement, &QAction::triggered, menu,
                     [run, id] { run(id); });
    menu->insertAction(favorites, replacement);
    menu->removeAction(favorites);
  } else {
    QAction* transfer = new QAction(QStringLiteral("Transfer files"), menu);
    transfer->setData(static_cast<int>(kTransferFiles));
    QObject::connect(transfer, &QAction::triggered, menu,
                     [run] { run(kTransferFiles); });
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
