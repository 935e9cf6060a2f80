// SPDX-License-Identifier: GPL-3.0-or-later
// What the ContentsList is said to be (album list or not, which one, whose
// album is current) follows what it shows, through the real window: mouse
// clicks beside the rows, keys in the thumbnail grid, view changes,
// Refresh, Options and the tray's random album.
#include <QCheckBox>
#include <QFileInfo>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "app/album_tree_view.h"
#include "app/browse_controller.h"
#include "app/commands.h"
#include "app/contents_view.h"
#include "app/cover_display.h"
#include "app/main_window.h"
#include "app/menus.h"
#include "app/status_panes.h"
#include "common/program_info.h"
#include "dialogs/configuration_dialog.h"
#include "library/album_store.h"
#include "support/fake_prompter.h"
#include "support/fake_shell.h"
#include "support/settings_values.h"
#include "support/test_home.h"
#include "support/window_fixture.h"

namespace vellumix {
namespace {

using testing::Write;

// Each test starts the window on four small albums, brings it into a certain state by clicks, keys
// or commands, and then compares several witnesses of that state: the browse controller's flag and
// source, the rows of the contents view, the window title, the status bar and the cover. Commands
// such as Play or Open Folder serve as a further check, because the fake shell records which files
// they hand over. Files and settings that the first scan should see have to be written before
// Start, which every test calls itself.
QStringList MenuTexts(QMenu* menu) {
  QStringList texts;
  for (QAction* action : menu->actions()) {
    if (!action->isSeparator()) texts << action->text();
  }
  return texts;
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

class ListStateWindowTest : public QObject, public testing::WindowFixture {
  Q_OBJECT

 private Q_SLOTS:
  void init() {
    SetUp({.exposed = true});
    KeepCoverSearchesLocal();
    // With this setting the album name is joined from two folder levels, so Nirvana/Bleach is
    // listed as "Nirvana - Bleach".
    Write(*store_, "SchemeAlbum", 1);
    // Sorted by name, Beatles - Help takes store row 0 and the three Nirvana albums follow, which
    // the tests below count on when they use row and index numbers.
    MakeMusic(
        {"Nirvana/Bleach/01 - Blew.mp3", "Nirvana/In Utero/01 - Serve.mp3",
         "Nirvana/Nevermind/01 - Teen Spirit.mp3",
         "Nirvana/Nevermind/02 - In Bloom.mp3", "Beatles/Help/01 - Help.mp3",
         "Beatles/Help/02 - Yesterday.mp3"});
    // Help is the only album with a cover at first. Tests that need a cover for another album add
    // it themselves.
    home_->MakeFile("music/Beatles/Help/folder.jpg",
                    testing::EncodedPicture(QSize(40, 40), Qt::red, "JPG"));
  }
  void cleanup() { TearDown(); }

  // Each row names a key, the list it opens and a menu entry that belongs to that list alone, so
  // the menu shows which list the window believes it has.
  void AClickBelowTheTreeKeepsTheList_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("item");
    QTest::newRow("Favorites (F1)")
        << int{Qt::Key_F1} << static_cast<int>(ListSource::kFavorites)
        << QStringLiteral("Remove Favorites");
    QTest::newRow("Latest (F2)")
        << int{Qt::Key_F2} << static_cast<int>(ListSource::kLatest)
        << QStringLiteral("Increase time");
  }
  void AClickBelowTheTreeKeepsTheList() {
    QFETCH(int, key);
    QFETCH(int, source);
    QFETCH(QString, item);
    // The playlist mixes whole album folders with a single track, so Favorites has three items of
    // both kinds.
    const std::string favorites = home_->MakeFile(
        "home/Documents/vellumix.m3u",
        home_->Path("music/Beatles/Help") + "\r\n" +
            home_->Path("music/Nirvana/Nevermind/02 - In Bloom.mp3") + "\r\n" +
            home_->Path("music/Nirvana/Bleach") + "\r\n");
    Start();
    AlbumTreeView* tree = window_->album_tree();
    tree->setFocus();
    QTest::keyClick(tree, static_cast<Qt::Key>(key));
    // The key also moves the tree to the item of its list; this is the index that must survive the
    // click.
    const QModelIndex root = tree->currentIndex();
    ContentsView* view = window_->contents_view();
    QVERIFY(view->contents()->size() >= 3);
    QVERIFY(testing::RunAndHandOver(window_.get(), kPlay));
    QCOMPARE(shell_.files.size(), size_t{1});
    // The content is kept for comparison with what Play hands over after the click.
    const std::string played = testing::ReadFile(shell_.files.back().path);
    view->clearSelection();

    // Five pixels above the bottom of the viewport; the next line makes sure that no row reaches
    // down that far, otherwise the click would simply choose another item.
    const QPoint below(10, tree->viewport()->height() - 5);
    QVERIFY(!tree->indexAt(below).isValid());
    // Item views take their mouse events through the viewport, so the click is sent there and not
    // to the tree itself.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, below);
    QCOMPARE(tree->currentIndex(), root);
    QVERIFY(tree->selectionModel()->isSelected(root));
    QVERIFY(window_->browse()->album_list_flag());
    QCOMPARE(static_cast<int>(window_->browse()->list_source()), source);
    // The caller owns the composed menu, and it is built after the click so that it reflects the
    // state being checked.
    std::unique_ptr<QMenu> menu(
        window_->ComposeContextMenu(MenuPane::kContentsList));
    QVERIFY(MenuTexts(menu.get()).contains(item));
    QVERIFY(
        !MenuTexts(menu.get()).contains(QStringLiteral("Add to Favorites")));

    // Play hands over what it did before the click: paths that are there.
    QVERIFY(testing::RunAndHandOver(window_.get(), kPlay));
    QCOMPARE(shell_.files.size(), size_t{2});
    const std::string again = testing::ReadFile(shell_.files.back().path);
    QCOMPARE(again, played);
    // The playlist ends in CRLF, so splitting leaves an empty last piece, which is skipped. Every
    // other line must name a file or folder that exists.
    for (const QString& line :
         Q(again).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
      QVERIFY2(QFileInfo::exists(line), qPrintable(line));
    }

    view->clearSelection();
    // Either list has a command that works on it alone, and running it shows that the click did
    // not cut the command off from its list.
    if (source == static_cast<int>(ListSource::kFavorites)) {
      // The first item (Help) leaves the file; the count follows.
      QCOMPARE(view->contents()->data(view->contents()->index(0)).toString(),
               QStringLiteral("Beatles - Help"));
      // The selection was cleared just before, so this row alone is removed.
      view->selectionModel()->select(view->contents()->index(0),
                                     QItemSelectionModel::Select);
      window_->RunCommand(kRemoveFavorites);
      // Only the line for Help is gone; the other two keep their order and their line ends, and
      // the count drops from 3 to 2.
      QCOMPARE(testing::ReadFile(favorites),
               home_->Path("music/Nirvana/Nevermind/02 - In Bloom.mp3") +
                   "\r\n" + home_->Path("music/Nirvana/Bleach") + "\r\n");
      QCOMPARE(view->contents()->size(), 2);
      QCOMPARE(window_->status_panes()->Text(kListCountPart),
               QStringLiteral("Files : 2"));
    } else {
      // For Latest the text ends in the period covered, so a longer period has to change it, while
      // the list stays Latest.
      const QString before = window_->status_panes()->Text(kListCountPart);
      window_->RunCommand(kIncreaseTime);
      const QString after = window_->status_panes()->Text(kListCountPart);
      QVERIFY2(after != before && after.endsWith(QStringLiteral(" weeks)")),
               qPrintable(after));
      QCOMPARE(window_->browse()->list_source(), ListSource::kLatest);
    }
  }

  // The grid shows Bleach, In Utero and Nevermind at rows 0, 1 and 2. Moving between them by key
  // has to change the current album just as a click would, which the title, Open Folder and the
  // cover dialog each confirm.
  void KeysInTheGridChooseTheCurrentAlbum() {
    Start();
    AlbumTreeView* tree = window_->album_tree();
    const QModelIndex nirvana = tree->model()->index(1, 0, tree->music_root());
    QCOMPARE(nirvana.data().toString(), QStringLiteral("Nirvana"));
    tree->SelectItem(nirvana);
    ContentsView* view = window_->contents_view();
    QVERIFY(view->ShowsThumbnails());
    QCOMPARE(view->contents()->size(), 3);
    const auto folder = [&](const char* album) {
      return home_->Path(std::string("music/Nirvana/") + album);
    };
    QString dialog_title;
    // Opens the cover dialog with Alt+G, notes its title and closes it again. The title from an
    // earlier call would remain if no dialog came up, but the two calls expect different albums,
    // so a stale one fails the comparison.
    const auto get_album_cover = [&] {
      testing::WhenModal([&](QWidget* modal) {
        dialog_title = modal->windowTitle();
        qobject_cast<QDialog*>(modal)->reject();
      });
      QTest::keyClick(view, Qt::Key_G, Qt::AltModifier);
      return dialog_title;
    };
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Home);
    // Home goes to row 0 and Right one further, to In Utero.
    QTest::keyClick(view, Qt::Key_Right);
    QCOMPARE(window_->browse()->current_album_folder(), folder("In Utero"));
    QCOMPARE(window_->windowTitle(), Q(folder("In Utero")));
    window_->RunCommand(kOpenFolder);
    QCOMPARE(shell_.files.back().path, folder("In Utero"));
    QCOMPARE(get_album_cover(), QStringLiteral("In Utero"));
    QTest::keyClick(view, Qt::Key_End);
    QCOMPARE(window_->windowTitle(), Q(folder("Nevermind")));
    QCOMPARE(get_album_cover(), QStringLiteral("Nevermind"));

    // Ctrl moves the focus alone: the album it rests on is the one a saved
    // cover went into, and its thumbnail is the one loaded again.
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(window_->browse()->current_album_folder(), folder("Bleach"));
    // The selection is still on Nevermind in row 2, while the current album is Bleach in row 0.
    // The two may differ, and the steps below must follow the current one.
    QCOMPARE(view->SelectedRows(), std::vector<int>{2});
    home_->MakeFile("music/Nirvana/Bleach/folder.jpg",
                    testing::EncodedPicture(QSize(40, 40), Qt::yellow));
    window_->CoverSaved();
    const ContentsModel* contents = view->contents();
    // The thumbnail is loaded again in its own time, so the check is repeated until the pixel
    // turns yellow. Bleach had no picture before, so the colour can only come from the new file.
    QTRY_COMPARE(contents->data(contents->index(0), Qt::DecorationRole)
                     .value<QImage>()
                     .pixelColor(5, 5),
                 QColor(Qt::yellow));
  }

  void TheListViewStartsFromAnEmptyList() {
    Start();
    SelectAlbum("Beatles - Help");
    // The cover appears some time after the selection; waiting for it here gives the later check
    // that it is gone its meaning.
    QTRY_VERIFY(window_->cover()->cover_window() != nullptr);
    QCOMPARE(window_->status_panes()->Text(kListCountPart),
             QStringLiteral("Files : 2"));
    // A row chosen in the List view before, and Favorites shown since.
    window_->RunCommand(kListView);
    QListView* list = window_->album_list();
    // Row 0 is Beatles - Help, the same row that is chosen again further down.
    list->selectionModel()->setCurrentIndex(
        window_->album_store()->index(0), QItemSelectionModel::ClearAndSelect);
    window_->RunCommand(kTreeView);
    window_->RunCommand(kFavorites);
    QCOMPARE(window_->browse()->list_source(), ListSource::kFavorites);
    window_->RunCommand(kListView);
    // Entering the List view has to drop everything that belonged to Favorites: the cover, the
    // rows, the count, the flag and the source.
    QVERIFY(window_->cover()->cover_window() == nullptr);
    QCOMPARE(window_->contents_view()->contents()->size(), 0);
    QCOMPARE(window_->status_panes()->Text(kListCountPart), QString());
    QVERIFY(!window_->browse()->album_list_flag());
    QCOMPARE(window_->browse()->list_source(), ListSource::kOther);
    // Every row lists its album, the one chosen before too.
    QVERIFY(list->selectionModel()->selectedIndexes().isEmpty());
    // A selection model sends no signal when neither the current index nor the selection changes.
    // Had row 0 stayed chosen, choosing it again would do nothing; since it was cleared, its two
    // tracks are listed.
    list->selectionModel()->setCurrentIndex(
        window_->album_store()->index(0), QItemSelectionModel::ClearAndSelect);
    QCOMPARE(window_->contents_view()->contents()->size(), 2);

    // "Show album covers" turned on again shows no cover of a list that
    // shows nothing.
    SelectAlbum("Beatles - Help");
    window_->RunCommand(kListView);
    testing::WhenModal([&](QWidget* modal) {
      auto* dialog = qobject_cast<ConfigurationDialog*>(modal);
      QCoreApplication::processEvents();
      auto* covers =
          dialog->current_page()->findChild<QCheckBox*>(QStringLiteral("501"));
      // The first click turns covers off and the second turns them on again, so the box ends as it
      // began, but the window has been through the change.
      covers->click();
      covers->click();
      QTest::qWait(100);  // a cover would be read by now
      dialog->reject();
    });
    // The argument makes the dialog open on the Covers page, where the handler looks for the check
    // box.
    window_->RunCommand(kOptions,
                        static_cast<int>(ConfigurationPageId::kCovers));
    // Gives a cover that was still on its way time to appear after the dialog has closed.
    QTest::qWait(50);
    QVERIFY(window_->cover()->cover_window() == nullptr);
  }

  void ARefreshForgetsWhatWasShown_data() {
    QTest::addColumn<bool>("options");
    QTest::newRow("F5") << false;
    QTest::newRow("OK in Options") << true;
  }
  // The album folder is deleted while it is the one shown. F5 and OK in Options both lead to a new
  // scan, and after either nothing on screen may still refer to it.
  void ARefreshForgetsWhatWasShown() {
    QFETCH(bool, options);
    // Added before Start so that the first scan finds the album along with its cover.
    home_->MakeFile("music/Cream/Wheels/01 - White Room.mp3");
    home_->MakeFile("music/Cream/Wheels/folder.jpg",
                    testing::EncodedPicture(QSize(40, 40), Qt::red, "JPG"));
    Start();
    SelectAlbum("Cream - Wheels");
    QTRY_VERIFY(window_->cover()->cover_window() != nullptr);
    const std::string gone = home_->Path("music/Cream");
    QCOMPARE(window_->windowTitle(), Q(gone + "/Wheels"));
    // The whole artist folder goes, behind the window's back; the quotes keep a path with spaces
    // in one piece.
    QCOMPARE(std::system(("rm -rf '" + gone + "'").c_str()), 0);
    // Created after the album has been shown, so the first load is already over and the next
    // signal belongs to the refresh.
    QSignalSpy ready(window_.get(), &MainWindow::libraryReady);
    if (options) {
      testing::WhenModal([](QWidget* modal) {
        modal->findChild<QPushButton*>(QStringLiteral("1"))->click();
      });
      window_->RunCommand(kOptions);
    } else {
      QTest::keyClick(window_->album_tree(), Qt::Key_F5);
    }
    QVERIFY(ready.wait(5000));
    QVERIFY(window_->cover()->cover_window() == nullptr);
    QCOMPARE(window_->status_panes()->Text(kListCountPart), QString());
    // Without a current album the title falls back to the program's name.
    QCOMPARE(window_->windowTitle(), QString::fromUtf8(kProgramTitle));
    window_->RunCommand(kOpenFolder);  // no album to open
    QVERIFY(shell_.files.empty());
    // The list that was shown is no album list either.
    window_->RunCommand(kLatest);
    window_->RunCommand(kRefresh);
    QVERIFY(ready.wait(5000));
    QCOMPARE(window_->browse()->list_source(), ListSource::kOther);
    QVERIFY(!window_->browse()->album_list_flag());
  }

  void ARandomAlbumFromTheTrayWaitsForTheWindow_data() {
    QTest::addColumn<bool>("dragged");
    QTest::newRow("docked") << false;
    QTest::newRow("dragged away") << true;
  }
  void ARandomAlbumFromTheTrayWaitsForTheWindow() {
    QFETCH(bool, dragged);
    Write(*store_, "TrayAction", 1);
    // With these three and the one for Help every album has a cover, so it does not matter which
    // one the random choice hits.
    for (const char* album : {"music/Nirvana/Bleach", "music/Nirvana/In Utero",
                              "music/Nirvana/Nevermind"}) {
      home_->MakeFile(std::string(album) + "/folder.jpg",
                      testing::EncodedPicture(QSize(40, 40), Qt::red, "JPG"));
    }
    Start();
    CoverDisplay* cover = window_->cover();
    QPoint place;
    // For this row a cover is dragged off its place first, and where it lands is remembered for
    // the comparison at the end.
    if (dragged) {
      SelectAlbum("Beatles - Help");
      QTRY_VERIFY(cover->cover_window() != nullptr);
      CoverWidget* shown = cover->cover_window();
      QTest::mousePress(shown, Qt::LeftButton, {}, QPoint(10, 10));
      // The position within the cover stays at (10, 10), while the global one is 50 to the left
      // and 40 up, with the left button held. That is what a drag looks like to the widget, and it
      // undocks the cover.
      QMouseEvent move(QEvent::MouseMove, QPointF(10, 10),
                       shown->mapToGlobal(QPointF(10, 10)) - QPointF(50, 40),
                       Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(shown, &move);
      QTest::mouseRelease(shown, Qt::LeftButton, {}, QPoint(10, 10));
      QVERIFY(!cover->docked());
      place = shown->pos();
    }
    window_->showMinimized();
    // The window system may take a while to carry this out, so the state is waited for.
    QTRY_VERIFY(window_->isMinimized());
    for (int pick = 0; pick < 2; ++pick) {  // the second replaces the first
      window_->TrayActivated(QSystemTrayIcon::Context);
      QTRY_VERIFY(cover->cover_popup() != nullptr);
      // The next pick must not begin while this cover is still being read, or the check would not
      // know which pick it sees.
      QTRY_VERIFY(!cover->loading());
      QVERIFY(cover->cover_popup()->isVisible());
      // While the window is minimized only the popup may show; a cover window left from before has
      // to be hidden.
      QVERIFY(cover->cover_window() == nullptr ||
              !cover->cover_window()->isVisible());
    }
    // Each of the two picks handed one playlist to the shell.
    QCOMPARE(shell_.files.size(), size_t{2});
    // A plain click on the tray icon brings the window back, and the cover then moves from the
    // popup to its own window.
    window_->TrayActivated(QSystemTrayIcon::Trigger);
    QTRY_VERIFY(!window_->isMinimized());
    QTRY_VERIFY(cover->cover_window() != nullptr &&
                cover->cover_window()->isVisible());
    QVERIFY(cover->cover_popup() == nullptr);
    // The cover window is placed in screen coordinates, so the contents view's rectangle is
    // converted to them before the two are compared.
    const QRect list(window_->contents_view()->mapToGlobal(QPoint(0, 0)),
                     window_->contents_view()->size());
    if (dragged) {  // where the user left it, not in the popup's corner
      QCOMPARE(cover->cover_window()->pos(), place);
    } else {
      QVERIFY(list.contains(cover->cover_window()->geometry()));
    }
    QVERIFY(!cover->picture().isNull());
  }
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::ListStateWindowTest)
#include "list_state_window_test.moc"
