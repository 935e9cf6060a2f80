// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_table.h"

#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <set>
#include <vector>

#include "app/browse_controller.h"
#include "app/commands.h"
#include "app/contents_view.h"
#include "app/main_window.h"
#include "app/menus.h"
#include "support/command_ids.h"
#include "support/fake_prompter.h"
#include "support/fake_shell.h"
#include "support/settings_values.h"
#include "support/test_home.h"
#include "support/window_fixture.h"

namespace vellumix {
namespace {

// Every item of `menu` and of its submenus.
void CollectItems(QMenu* menu, std::vector<QAction*>* items) {
  // An action that carries a submenu is followed and not itself collected, and separators are
  // dropped, so `items` gains only entries that can be triggered. The pointers are borrowed: they
  // hold only while the menus that own the actions live.
  for (QAction* action : menu->actions()) {
    if (action->menu() != nullptr) {
      CollectItems(action->menu(), items);
    } else if (!action->isSeparator()) {
      items->push_back(action);
    }
  }
}

}  // namespace

// Every command id has its handler, and each way to a command (its menu
// items in every menu, its key, RunCommand) reaches that one handler.
class CommandTableTest : public QObject, public testing::WindowFixture {
  Q_OBJECT

 private Q_SLOTS:
  // Runs once for the whole class, so all rows share one window and its spies. Each test therefore
  // has to clear arrived_ and put back what it changes.
  void initTestCase() {
    SetUp({.exposed = true});
    testing::Write(*store_, "Startup", 1);
    testing::Write(*store_, "TrayAction", 0);  // the tray's menu
    MakeMusic({"Cream - Wheels/01 - a.mp3"});
    Start();
    // A failed check inside a helper returns only from that helper, so the failure flag is asked
    // before window_ is used.
    if (QTest::currentTestFailed()) return;
    // Every command goes to the spy from here on, so that a route that
    // reaches another command shows as well.
    CommandTable* table = window_->commands();
    // Has() must come before Replace(). Asked afterwards, it would tell of the spies and not of
    // the handlers that the window set up.
    for (int id : testing::AllCommandIds()) {
      if (table->Has(id)) registered_.insert(id);
      table->Replace(
          id, [this, id](intptr_t param) { arrived_.emplace_back(id, param); });
    }
  }
  void cleanupTestCase() { TearDown(); }

  void EveryRouteReachesTheCommandsHandler_data() {
    QTest::addColumn<int>("id");
    // MenuItems() composes the contents list's menu three times, so a command that stands in each
    // of its forms counts three times there. A change to any menu has to be matched here.
    QTest::addColumn<int>("items");  // in all the menus together
    QTest::addColumn<int>("key");    // 0: none
    QTest::addColumn<int>("modifiers");
    const int none = Qt::NoModifier;
    const auto row = [](const char* name, int id, int items, int key = 0,
                        int modifiers = Qt::NoModifier) {
      QTest::newRow(name) << id << items << key << modifiers;
    };
    row("open folder", kOpenFolder, 6);
    row("add to favorites", kAddToFavorites, 3);
    row("remove favorites", kRemoveFavorites, 1);
    row("transfer files", kTransferFiles, 1);
    // With 0 items the row demands that no menu offers the command: the expected list of arrivals
    // is then empty, and only RunCommand and the key reach it.
    row("select all", kSelectAll, 0, Qt::Key_A, Qt::ControlModifier);
    row("search", kFocusSearch, 1, Qt::Key_S, Qt::AltModifier);
    row("increase time", kIncreaseTime, 1);
    row("restore", kRestore, 1);
    row("exit", kExit, 7);
    row("play", kPlay, 6, Qt::Key_Return, none);
    row("enqueue", kEnqueue, 6);
    row("create playlist", kCreatePlaylist, 6);
    row("random album", kRandomAlbum, 2, Qt::Key_F9, none);
    row("plain text", kExportText, 1);
    row("tab separated", kExportTabSeparated, 1);
    row("html", kExportHtml, 1);
    row("random tracks", kRandomTracks, 2, Qt::Key_F10, none);
    row("nothing", kNothing, 0, Qt::Key_F4, none);
    row("tree view", kTreeView, 3);
    row("list view", kListView, 3);
    row("expand all", kExpandAll, 1);
    row("collapse all", kCollapseAll, 1);
    row("refresh", kRefresh, 1, Qt::Key_F5, none);
    row("jukebox", kJukeboxView, 1);
    row("back", kBack, 1, Qt::Key_Left, Qt::AltModifier);
    row("favorites", kFavorites, 1, Qt::Key_F1, none);
    row("latest", kLatest, 1, Qt::Key_F2, none);
    row("music", kMusic, 1, Qt::Key_F3, none);
    row("about", kAbout, 1);
    row("options", kOptions, 1);
    row("get album cover", kGetAlbumCover, 6, Qt::Key_G, Qt::AltModifier);
  }
  void EveryRouteReachesTheCommandsHandler() {
    QFETCH(int, id);
    QFETCH(int, items);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QVERIFY(registered_.contains(id));
    arrived_.clear();
    // Menu items and keys deliver 0, so 7 shows that RunCommand passes its own parameter on.
    window_->RunCommand(id, 7);
    QCOMPARE(arrived_, (std::vector<std::pair<int, intptr_t>>{{id, 7}}));
    arrived_.clear();
    int found = 0;
    for (QAction* item : MenuItems()) {
      if (item->data().toInt() != id) continue;
      ++found;
      // trigger() works without showing the menu, but an explicitly disabled item emits nothing.
      // It would be counted in `found` and be missing from arrived_.
      item->trigger();
    }
    // Closed before the comparisons, since a failing QCOMPARE leaves the function at once and the
    // next row would start with these menus still open.
    CloseMenus();
    QCOMPARE(found, items);
    // The whole list is compared, not just its length. For "play" it must be six times {kPlay, 0},
    // so an item that also set off another command fails.
    QCOMPARE(arrived_, (std::vector<std::pair<int, intptr_t>>(
                           static_cast<size_t>(items), {id, 0})));
    arrived_.clear();
    if (key != 0) {
      QTest::keyClick(window_->contents_view(), static_cast<Qt::Key>(key),
                      static_cast<Qt::KeyboardModifiers>(modifiers));
      QCOMPARE(arrived_, (std::vector<std::pair<int, intptr_t>>{{id, 0}}));
    }
  }

  // A menu item whose id has no row above would go untested.
  void EveryMenuItemIsACommandOfTheTable() {
    // The same ids that initTestCase() laid the spies over, so an item that passes here is also
    // one whose arrival would be recorded.
    const std::vector<int> ids = testing::AllCommandIds();
    const std::set<int> known(ids.begin(), ids.end());
    for (QAction* item : MenuItems()) {
      QVERIFY2(known.contains(item->data().toInt()), qPrintable(item->text()));
    }
    CloseMenus();
  }

 private:
  // The items of the menu bar, of the panes' context menus in each form and
  // of the tray's menu, as the window makes them.
  std::vector<QAction*> MenuItems() {
    std::vector<QAction*> items;
    // Each entry of the bar must open a menu, because CollectItems() uses the pointer without
    // asking.
    for (QAction* menu : window_->menuBar()->actions()) {
      CollectItems(menu->menu(), &items);
    }
    const auto context = [&](MenuPane pane) {
      // menus_ keeps the composed menus alive after this function returns; without it the
      // collected actions would be destroyed with them.
      menus_.emplace_back(window_->ComposeContextMenu(pane));
      CollectItems(menus_.back().get(), &items);
    };
    context(MenuPane::kAlbumTree);
    context(MenuPane::kAlbumList);
    BrowseController* browse = window_->browse();
    // The contents list's menu is composed from this state, so it is saved here and put back after
    // the loop, and later rows start from the same window.
    const bool flag = browse->album_list_flag();
    const ListSource source = browse->list_source();
    for (ListSource shown :
         {ListSource::kOther, ListSource::kFavorites, ListSource::kLatest}) {
      // The flag goes with the source: false for kOther, true for favorites and latest.
      browse->SetAlbumList(shown != ListSource::kOther, shown);
      context(MenuPane::kContentsList);
    }
    browse->SetAlbumList(flag, source);
    // The tray's menu is made on request, so the activation comes before tray_menu() is asked.
    window_->TrayActivated(QSystemTrayIcon::Context);
    if (window_->tray_menu() != nullptr) {
      CollectItems(window_->tray_menu(), &items);
    }
    return items;
  }

  // Pointers got from MenuItems() are dead after this call. The window lets go of the tray's menu
  // some time after close(), hence the waiting checks.
  void CloseMenus() {
    menus_.clear();
    if (window_->tray_menu() != nullptr) window_->tray_menu()->close();
    QTRY_VERIFY(window_->tray_menu() == nullptr);
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
  }

  std::vector<std::unique_ptr<QMenu>> menus_;
  std::set<int> registered_;  // before the spies came
  // Id and parameter of every command that ran, in order of arrival.
  std::vector<std::pair<int, intptr_t>> arrived_;
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::CommandTableTest)
#include "command_table_test.moc"
