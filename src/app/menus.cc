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

void Fill(QMenu* menu, std::span<const MenuEntry> entries,
          const std::function<void(int)>& run) {
  for (const MenuEntry& entry : entries) {
    if (entry.caption == nullptr) {
      menu->addSeparator();
    } else if (!entry.submenu.empty()) {
      Fill(menu->addMenu(QString::fromUtf8(entry.caption)), entry.submenu, run);
    } else {
      const int id = entry.id;
      QAction* action = menu->addAction(QString::fromUtf8(entry.caption));
      action->setData(id);
      QObject::connect(action, &QAction::triggered, menu,
                       [run, id] { run(id); });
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

}  // namespace vellumix
