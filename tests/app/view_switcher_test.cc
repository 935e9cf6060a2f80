// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view_switcher.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "app/browse_controller.h"
#include "app/command_table.h"
#include "app/commands.h"
#include "library/album_store.h"
#include "support/controller_fixture.h"
#include "support/settings_values.h"
#include "support/test_home.h"

namespace vellumix {

// The switcher over real models and the real settings file, without a
// window: what it emits is what the panes and the menu do.
class ViewSwitcherTest : public QObject, public testing::ControllerFixture {
  Q_OBJECT

 private Q_SLOTS:
  void init() {
    SetUp();
    // The cases rely on this order: Cream - Wheels is album 0 and Nirvana - Bleach is album 1.
    MakeAlbums({"Cream - Wheels", "Nirvana - Bleach"});
    tree_ = std::make_unique<AlbumTreeModel>();
    tree_->Build(*store_, false);
    contents_ = std::make_unique<ContentsModel>();
    MakeBrowse(tree_.get(), contents_.get());
    views_ = std::make_unique<ViewSwitcher>(
        ViewSwitcher::Context{settings_store_.get(), &settings_, tree_.get(),
                              contents_.get(), browse_.get()});
    // Notes by name each tree item the switcher asks for; a request to select nothing is noted as
    // "-".
    connect(views_.get(), &ViewSwitcher::treeItemWanted, this,
            [this](const QModelIndex& item) { items_ << Name(item); });
    items_.clear();
  }
  void cleanup() {
    // The switcher was given pointers to the fixture's settings store and browse controller, so it
    // goes before the fixture is torn down.
    views_.reset();
    TearDown();
  }

  void SwitchFromTo_data() {
    QTest::addColumn<View>("from");
    QTest::addColumn<View>("to");
    QTest::addColumn<bool>("emptied");       // the list comes empty
    QTest::addColumn<int>("pane");           // -1: unchanged, else the list's
    QTest::addColumn<int>("splitter");       // 200 as it was, 123 from the file
    QTest::addColumn<QStringList>("items");  // the tree selects
    const QStringList none;
    const QStringList music = {QStringLiteral("Music")};
    const QStringList no_item = {QStringLiteral("-")};
    QTest::newRow("tree to tree")
        << View::kTree << View::kTree << false << 0 << 200 << none;
    QTest::newRow("tree to list")
        << View::kTree << View::kList << true << 1 << 200 << none;
    // Choosing the List view again is not a no-op: it empties the list and asks for its pane once
    // more.
    QTest::newRow("list to list")
        << View::kList << View::kList << true << 1 << 200 << none;
    QTest::newRow("list to tree")
        << View::kList << View::kTree << false << 0 << 200 << none;
    // The Jukebox asks for neither pane, sets the splitter to 0 in memory and has the tree select
    // Music, which keeps the list filled.
    QTest::newRow("tree to jukebox")
        << View::kTree << View::kJukebox << false << -1 << 0 << music;
    QTest::newRow("list to jukebox")
        << View::kList << View::kJukebox << false << -1 << 0 << music;
    QTest::newRow("jukebox to jukebox")
        << View::kJukebox << View::kJukebox << false << -1 << 0 << music;
    // Leaving the Jukebox takes the splitter from the file, 123, as the position in memory no
    // longer holds a usable width. It also clears the tree's selection.
    QTest::newRow("jukebox to tree")
        << View::kJukebox << View::kTree << false << 0 << 123 << no_item;
    QTest::newRow("jukebox to list")
        << View::kJukebox << View::kList << true << 1 << 123 << no_item;
  }
  void SwitchFromTo() {
    QFETCH(View, from);
    QFETCH(View, to);
    QFETCH(bool, emptied);
    QFETCH(int, pane);
    QFETCH(int, splitter);
    QFETCH(QStringList, items);
    settings_.default_view = static_cast<int32_t>(from);
    // Memory and file differ on purpose: a splitter at 200 afterwards was left alone, one at 123
    // was read back from xSep.
    settings_.splitter_position = 200;
    testing::Write(*settings_store_, "xSep", 123);
    // Still 99 after the switch means that nothing was written, which is what a switch to the same
    // view must do.
    testing::Write(*settings_store_, "DefaultView", 99);  // not a view
    // Puts one row in the list and sets the album list flag, so that a switch that empties the
    // list shows in both.
    browse_->ListAlbumTracks(0, true);
    browse_->SetAlbumList(true, ListSource::kFavorites);
    const int listed = contents_->size();
    QCOMPARE(listed, 1);
    QSignalSpy emptied_spy(views_.get(), &ViewSwitcher::listEmptied);
    QSignalSpy pane_spy(views_.get(), &ViewSwitcher::paneWanted);
    QSignalSpy layout_spy(views_.get(), &ViewSwitcher::layoutWanted);
    QSignalSpy changed_spy(views_.get(), &ViewSwitcher::viewChanged);
    QSignalSpy counted(browse_.get(), &BrowseController::listCounted);

    // The Jukebox has an entry of its own; ShowTreeOrList is called for the other two views only.
    if (to == View::kJukebox) {
      views_->ShowJukebox();
    } else {
      views_->ShowTreeOrList(to);
    }

    QCOMPARE(views_->view(), to);
    QCOMPARE(settings_.default_view, static_cast<int32_t>(to));
    // Written only when it changes: a synced write is not made for nothing.
    QCOMPARE(testing::Number(*settings_store_, "DefaultView"),
             from == to ? 99 : static_cast<int32_t>(to));
    QCOMPARE(settings_.splitter_position, splitter);
    QCOMPARE(emptied_spy.count(), emptied ? 1 : 0);
    QCOMPARE(contents_->size(), emptied ? 0 : listed);
    // Emptying the list also drops the flag set above, and the browse controller then reports a
    // new count; otherwise neither happens.
    QCOMPARE(browse_->album_list_flag(), !emptied);
    QCOMPARE(counted.count(), emptied ? 1 : 0);
    QCOMPARE(pane_spy.count(), pane < 0 ? 0 : 1);
    // The signal's argument is true for the list's pane and false for the tree's. With -1 the
    // signal must not have come at all.
    if (pane >= 0) QCOMPARE(pane_spy.at(0).at(0).toBool(), pane == 1);
    // Layout and view change are announced once for every pair, even when the view stays the same.
    QCOMPARE(layout_spy.count(), 1);
    QCOMPARE(changed_spy.count(), 1);
    QCOMPARE(changed_spy.at(0).at(0).value<View>(), to);
    QCOMPARE(items_, items);
  }

  // As a library that is ready shows the view on file.
  void DefaultViewIsTheOneOnFile_data() {
    QTest::addColumn<View>("view");
    QTest::addColumn<bool>("emptied");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("tree") << View::kTree << false << QStringList();
    QTest::newRow("list") << View::kList << true << QStringList();
    // Music twice: the Jukebox selects it, and the library-ready again.
    QTest::newRow("jukebox")
        << View::kJukebox << false
        << QStringList{QStringLiteral("Music"), QStringLiteral("Music")};
  }
  void DefaultViewIsTheOneOnFile() {
    QFETCH(View, view);
    QFETCH(bool, emptied);
    QFETCH(QStringList, items);
    settings_.default_view = static_cast<int32_t>(view);
    QSignalSpy emptied_spy(views_.get(), &ViewSwitcher::listEmptied);
    QSignalSpy changed_spy(views_.get(), &ViewSwitcher::viewChanged);
    views_->ShowDefaultView();
    QCOMPARE(views_->view(), view);
    QCOMPARE(emptied_spy.count(), emptied ? 1 : 0);
    // One announcement even for the Jukebox, although Music is selected twice there.
    QCOMPARE(changed_spy.count(), 1);
    QCOMPARE(changed_spy.at(0).at(0).value<View>(), view);
    QCOMPARE(items_, items);
  }

  void GoCommandsSelectTheirNodes_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("favorites") << static_cast<int>(kFavorites)
                               << QStringList{QStringLiteral("Favorites")};
    QTest::newRow("latest")
        << static_cast<int>(kLatest) << QStringList{QStringLiteral("Latest")};
    // Away first, so that Music lists anew.
    QTest::newRow("music") << static_cast<int>(kMusic)
                           << QStringList{QStringLiteral("-"),
                                          QStringLiteral("Music")};
    QTest::newRow("back to the artist")
        << static_cast<int>(kBack) << QStringList{QStringLiteral("Cream")};
  }
  void GoCommandsSelectTheirNodes() {
    QFETCH(int, id);
    QFETCH(QStringList, items);
    // The artist's thumbnails were shown: Back returns to it.
    const QModelIndex artist = tree_->index(0, 0, tree_->MusicRoot());
    // This selection is what the browse controller keeps as its back item. Without it Back would
    // have no artist to return to.
    browse_->TreeSelectionChanged(artist, false);
    QCOMPARE(browse_->back_item(), artist);
    CommandTable table;
    views_->RegisterCommands(&table);
    for (int view_id : {kTreeView, kListView, kJukeboxView}) {
      QVERIFY(table.Has(view_id));
    }
    // Runs the command through the table, so both its registration and its effect are tested.
    // items_ then holds only what the command itself asked for, as the selection above went to the
    // browse controller directly.
    table.Run(id);
    QCOMPARE(items_, items);
    QCOMPARE(settings_.default_view, static_cast<int32_t>(View::kTree));
  }

  // Where a revealed album shows depends on the view.
  void AnAlbumIsRevealedInTheLeftPane_data() {
    QTest::addColumn<View>("view");
    QTest::addColumn<QString>("tree");  // the album the tree scrolls to
    QTest::addColumn<int>("row");       // the row the List view scrolls to
    QTest::newRow("tree") << View::kTree << "Bleach" << -1;
    QTest::newRow("list") << View::kList << "" << 1;
    // The Jukebox reveals the album in neither place, so both signals must stay silent.
    QTest::newRow("jukebox") << View::kJukebox << "" << -1;
  }
  void AnAlbumIsRevealedInTheLeftPane() {
    QFETCH(View, view);
    QFETCH(QString, tree);
    QFETCH(int, row);
    settings_.default_view = static_cast<int32_t>(view);
    QSignalSpy in_tree(views_.get(), &ViewSwitcher::treeAlbumRevealed);
    QSignalSpy in_list(views_.get(), &ViewSwitcher::storeRowRevealed);
    // Album 1 is Nirvana - Bleach: the Tree view gets its node, the List view its row, 1.
    views_->RevealAlbum(1);
    QCOMPARE(in_tree.count(), tree.isEmpty() ? 0 : 1);
    if (!tree.isEmpty()) {
      const auto album = in_tree.at(0).at(0).value<QModelIndex>();
      QCOMPARE(album.data().toString(), tree);
      // The parent shows that the index is the album's node below its artist, not an entry
      // elsewhere in the tree.
      QCOMPARE(album.parent().data().toString(), QStringLiteral("Nirvana"));
    }
    QCOMPARE(in_list.count(), row < 0 ? 0 : 1);
    if (row >= 0) QCOMPARE(in_list.at(0).at(0).toInt(), row);
  }

 private:
  static QString Name(const QModelIndex& item) {
    return item.isValid() ? item.data().toString() : QStringLiteral("-");
  }

  // The tree and the contents are lent to the browse controller and the switcher as plain
  // pointers, so they must outlive their use there.
  std::unique_ptr<AlbumTreeModel> tree_;
  std::unique_ptr<ContentsModel> contents_;
  std::unique_ptr<ViewSwitcher> views_;
  // Names of the items the switcher wanted selected, oldest first; emptied by init after the
  // setup.
  QStringList items_;
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::ViewSwitcherTest)
#include "view_switcher_test.moc"
