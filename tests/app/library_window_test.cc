// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractItemModelTester>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>

#include "app/album_tree_view.h"
#include "app/browse_controller.h"
#include "app/commands.h"
#include "app/contents_view.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "app/status_panes.h"
#include "dialogs/configuration_dialog.h"
#include "library/album_store.h"
#include "library/library_files.h"
#include "library/library_loader.h"
#include "support/fake_prompter.h"
#include "support/fake_shell.h"
#include "support/settings_values.h"
#include "support/test_home.h"
#include "support/window_fixture.h"

namespace vellumix {
namespace {

using testing::Number;
using testing::Write;

// Runs the real main window against a throwaway home folder and checks what a library load leaves
// in the album store, the tree, the status bar and the files on disk. A test first lays out music
// folders and settings, then starts the window, waits for libraryReady and compares the results.
// Folders and settings read at start-up have to be in place before Start or OpenedPage, because
// the load begins there. Questions and notices go to a fake prompter that records them, so their
// text can be compared without anyone answering.
QStringList Children(const QModelIndex& index) {
  QStringList texts;
  const QAbstractItemModel* model = index.model();
  for (int i = 0; i < model->rowCount(index); ++i) {
    texts << model->index(i, 0, index).data().toString();
  }
  return texts;
}

}  // namespace

// Qt Test runs the private slots as tests, once for each row where a slot has a _data twin, with
// init before and cleanup after every run. QObject has to stay the first base, as moc requires;
// the other base supplies the home, the settings store, the prompter and the window.
class LibraryWindowTest : public QObject, public testing::WindowFixture {
  Q_OBJECT

 private Q_SLOTS:
  void init() {
    SetUpFirstRun();
    // Both patterns matter to the tests below: mp3 and flac tracks make an album, while a .txt or
    // .jpg file does not. Two formats also mean that 0 and 1 are the format numbers a cache record
    // may hold.
    Configure({"*.mp3", "*.flac"}, {});
    plan_.ready = Ready::kWindow;
    Write(*store_, "Startup", 1);
  }
  void cleanup() { TearDown(); }

  void ScanFillsStoreTreeAndIndex() {
    MakeAlbum("music/Nirvana - Nevermind", "01 - a.mp3");
    MakeAlbum("music/Nirvana - Bleach", "01 - b.flac");
    MakeAlbum("music/Cream - Wheels", "01 - c.mp3");
    SetRoots({"music"});
    Start();
    // The spies are attached after Start has returned, so these checks rely on the load reporting
    // only once the event loop runs again, inside wait.
    QSignalSpy ready(window_.get(), &MainWindow::libraryReady);
    QSignalSpy indexed(window_->loader(), &LibraryLoader::trackIndexWritten);
    // Put in while the load is still under way, so that the check near the end can tell that the
    // box was emptied.
    window_->status_panes()->search_box()->setText(QStringLiteral("old words"));
    QVERIFY(ready.wait(5000));
    // Keeps the event loop running a little longer; a second libraryReady would arrive here and
    // raise the count above 1.
    QTest::qWait(50);
    QCOMPARE(ready.count(), 1);  // one load, one library-ready
    QCOMPARE(ready.at(0).at(0).toBool(), true);
    QCOMPARE(window_->album_store()->size(), 3);
    QCOMPARE(window_->status_panes()->Text(kAlbumCountPart),
             QStringLiteral("Total Albums : 3"));
    AlbumTreeView* tree = window_->album_tree();
    // The tester stays attached until the test returns, so it also checks the model's signals and
    // indexes during later changes, and reports a broken rule as a test failure.
    QAbstractItemModelTester tester(
        tree->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(tree->model()->rowCount(), 3);
    QCOMPARE(tree->favorites_root().data().toString(),
             QStringLiteral("Favorites"));
    QCOMPARE(tree->latest_root().data().toString(), QStringLiteral("Latest"));
    // The part of a folder name before " - " becomes the artist item and the rest the album below
    // it. Three folders therefore give two artists, sorted by name and not in the order they were
    // made.
    QCOMPARE(Children(tree->music_root()),
             QStringList({QStringLiteral("Cream"), QStringLiteral("Nirvana")}));
    QVERIFY(tree->isExpanded(tree->music_root()));
    const QModelIndex nirvana = tree->model()->index(1, 0, tree->music_root());
    QCOMPARE(Children(nirvana), QStringList({QStringLiteral("Bleach"),
                                             QStringLiteral("Nevermind")}));
    // An item that is no album answers with the store row of the first album below it. The sorted
    // store holds Cream - Wheels at 0, Nirvana - Bleach at 1 and Nirvana - Nevermind at 2, so
    // Nirvana gives 1 and the music root gives 0.
    QCOMPARE(AlbumTreeModel::StoreRowOf(nirvana), 1);
    QCOMPARE(AlbumTreeModel::StoreRowOf(tree->music_root()), 0);
    // The way back, from a store row to its tree item: row 2 is Nevermind, and its parent must be
    // the very index found for Nirvana above.
    QCOMPARE(tree->tree_model()->AlbumIndex(2).data().toString(),
             QStringLiteral("Nevermind"));
    QCOMPARE(tree->tree_model()->AlbumIndex(2).parent(), nirvana);
    // RowOf looks a record up by its pointer, so a record fetched from row 2 has to lead back to
    // 2.
    QCOMPARE(
        window_->album_store()->RowOf(window_->album_store()->Record(2).get()),
        2);
    QTRY_COMPARE(Number(*store_, "Startup"),
                 1);  // written off the window thread
    // The index may have been written during the earlier waits. QSignalSpy::wait only sees signals
    // that come after the call, so the count is looked at first.
    QVERIFY(indexed.count() > 0 || indexed.wait(5000));
    const std::string root = home_->Path("music");
    // The index has one line for each album folder, followed by its tracks as a backslash and the
    // file name. Every line ends in CRLF, and the albums come in store order.
    QCOMPARE(QByteArray::fromStdString(
                 testing::ReadFile(TrackIndexPath("vellumix"))),
             QByteArray::fromStdString(
                 root + "/Cream - Wheels\r\n\\01 - c.mp3\r\n" + root +
                 "/Nirvana - Bleach\r\n\\01 - b.flac\r\n" + root +
                 "/Nirvana - Nevermind\r\n\\01 - a.mp3\r\n"));
    QCOMPARE(window_->status_panes()->search_box()->text(), QString());
    // Every exit writes the album cache, whatever the Cache setting.
    window_->RunCommand(kExit);
    // A cache record takes four lines, so three albums make 3 * 4 = 12 line ends.
    QCOMPARE(
        QByteArray::fromStdString(testing::ReadFile(AlbumCachePath("vellumix")))
            .count("\r\n"),
        12);
  }

  // The cached albums lie under /gone, which the test never creates, and the root holds a
  // different album. What the tree shows therefore tells the two sources apart: Abba and Cream
  // come from the cache, Scanned could only come from a scan.
  void CachedStartShowsTheTreeWithoutScanning() {
    MakeAlbum("music/Scanned - Album", "01.mp3");
    SetRoots({"music"});
    Write(*store_, "Cache", 1);
    TempFolder("vellumix");
    // Two records of four lines: album name, absolute folder, format number and one more number.
    home_->MakeFile("cache/vellumix/vellumix.002",
                    "Abba - Gold\r\n/gone/Abba - Gold\r\n0\r\n5\r\n"
                    "Cream - Wheels\r\n/gone/Cream - Wheels\r\n0\r\n6\r\n");
    Start();
    // Built before the start-up returns: the first paint shows it.
    QCOMPARE(Children(window_->album_tree()->music_root()),
             QStringList({QStringLiteral("Abba"), QStringLiteral("Cream")}));
    QCOMPARE(window_->status_panes()->Text(kAlbumCountPart),
             QStringLiteral("Total Albums : 2"));
    // No event has been processed by the test since Start, so this shows that no load was even
    // begun, not merely that one has finished.
    QCOMPARE(window_->loader()->LibraryBusy(), 0);
    QTest::qWait(100);
    QCOMPARE(window_->album_store()->size(), 2);  // no scan followed
    // A scan leaves a track index behind, as the first test checks, so its absence is further
    // proof that none ran.
    QVERIFY(!QFile::exists(QString::fromStdString(TrackIndexPath("vellumix"))));
  }

  // A cache file of zero bytes holds no album to show. Even with Cache on, the window then ends up
  // with the album found on disk.
  void EmptyCacheFallsBackToAScan() {
    MakeAlbum("music/Scanned - Album", "01.mp3");
    SetRoots({"music"});
    Write(*store_, "Cache", 1);
    home_->MakeFile("cache/vellumix/vellumix.002", "");
    Start();
    QSignalSpy ready(window_.get(), &MainWindow::libraryReady);
    QVERIFY(ready.wait(5000));
    QCOMPARE(window_->album_store()->size(), 1);
  }

  // A cache the writer cannot have written fills no tree: the folders are
  // scanned, the user is told, and the scan's albums replace it at exit.
  void DamagedCacheIsScannedAndNeverWrittenBack_data() {
    QTest::addColumn<QByteArray>("cache");
    // The extra line makes nine in all, which is no multiple of four, and it shifts the later
    // record: "EXTRA-FIELD v2" would be read as an album name and "Cream - Wheels" as its folder.
    QTest::newRow("five lines a record") << QByteArray(
        "Abba - Gold\r\n/gone/Abba - Gold\r\n0\r\n5\r\n"
        "EXTRA-FIELD v2\r\nCream - Wheels\r\n/gone/Cream\r\n0\r\n"
        "6\r\n");
    // The third line is the format number. With the two formats set in init the highest valid one
    // is 1, so 2 is out of range.
    QTest::newRow("format beyond Formats")
        << QByteArray("Abba - Gold\r\n/gone/Abba - Gold\r\n2\r\n5\r\n");
    // This record differs from a good one only in the missing leading slash of its folder.
    QTest::newRow("relative folder")
        << QByteArray("Abba - Gold\r\ngone/Abba - Gold\r\n0\r\n5\r\n");
  }
  void DamagedCacheIsScannedAndNeverWrittenBack() {
    QFETCH(QByteArray, cache);
    MakeAlbum("music/Scanned - Album", "01.mp3");
    SetRoots({"music"});
    Write(*store_, "Cache", 1);
    TempFolder("vellumix");
    const std::string path =
        home_->MakeFile("cache/vellumix/vellumix.002", cache.toStdString());
    Start();
    // Until the scan's count replaces it.
    QCOMPARE(
        window_->status_panes()->Text(kAlbumCountPart),
        QStringLiteral("The album cache is damaged: scanning the folders"));
    QVERIFY(testing::WaitForLibrary(window_.get()));
    QCOMPARE(Children(window_->album_tree()->music_root()),
             QStringList({QStringLiteral("Scanned")}));
    // The damaged file must still be there byte for byte after the scan; only the exit below
    // replaces it.
    QCOMPARE(QByteArray::fromStdString(testing::ReadFile(path)), cache);
    window_->RunCommand(kExit);
    const QByteArray written =
        QByteArray::fromStdString(testing::ReadFile(path));
    // The fourth line of the record is not compared, only the name, the folder and format 0, which
    // is *.mp3.
    QVERIFY(written.startsWith(QByteArray::fromStdString(
        "Scanned - Album\r\n" + home_->Path("music/Scanned - Album") +
        "\r\n0\r\n")));
    // Four line ends are exactly one record, so nothing of the damaged cache was carried over.
    QCOMPARE(written.count("\r\n"), 4);
  }

  // Both roots exist and have files in them, but none that matches a format. The notice therefore
  // blames the formats, and page 1910 opens instead of the one for paths.
  void NoAlbumsFoundOpensTheFormatsPage() {
    home_->MakeFile("music/Album/notes.txt");
    home_->MakeFile("more/Album/cover.jpg");
    SetRoots({"music", "more"});
    // OpenedPage is what starts the program, so the roots have to be set before it and the prompts
    // can only be checked after it.
    QCOMPARE(OpenedPage(), 1910);
    QCOMPARE(prompter_.prompts.size(), size_t{1});
    QCOMPARE(prompter_.prompts[0].caption, std::string("Oops"));
    QCOMPARE(prompter_.prompts[0].kind, testing::FakePrompter::Kind::kInform);
    QCOMPARE(prompter_.prompts[0].text,
             std::string("No files found, please check the formats you have "
                         "selected..."));
  }

  // The music root was searched and had no match, which alone would open the formats page. Roots
  // that could not be searched take precedence, so page 1911 opens, and the notice leaves out
  // music.
  void RootsNotThereAreNamedWithThePathsPage() {
    home_->MakeFile("music/Album/notes.txt");
    home_->MakeFolder("mnt/nas");  // an unmounted drive's mount point
    SetRoots({"music", "usb/Music", "mnt/nas"});
    QCOMPARE(OpenedPage(), 1911);
    QCOMPARE(prompter_.prompts.size(), size_t{1});
    QCOMPARE(prompter_.prompts[0].caption, std::string("Oops"));
    QCOMPARE(prompter_.prompts[0].kind, testing::FakePrompter::Kind::kInform);
    // The roots are named in the order they were set, each with its reason: a folder that does not
    // exist is "not found", one that exists without any content is "empty".
    QCOMPARE(prompter_.prompts[0].text,
             "These root folders could not be searched:\r\n\r\n" +
                 home_->Path("usb/Music") + " (not found)\r\n" +
                 home_->Path("mnt/nas") +
                 " (empty)\r\n\r\nPlease check that their drives are "
                 "connected, or change them on the Paths page...");
    // One root alone is named as one.
    prompter_.prompts.clear();
    // The second run starts a new window in the same home. The prompts of the first run were
    // cleared, so the count of 1 below belongs to this run alone.
    SetRoots({"usb/Music"});
    QCOMPARE(OpenedPage(), 1911);
    QCOMPARE(prompter_.prompts.size(), size_t{1});
    QCOMPARE(prompter_.prompts[0].text,
             "This root folder could not be searched:\r\n\r\n" +
                 home_->Path("usb/Music") +
                 " (not found)\r\n\r\nPlease check that its drive is "
                 "connected, or change it on the Paths page...");
  }

  // One album found is enough to keep the notice and the dialog away; the root that was not
  // searched shows up only in the status bar and its tooltip.
  void ARootNotThereBesideAlbumsIsNotedInTheStatusBar() {
    MakeAlbum("music/Nirvana - Nevermind", "01 - a.mp3");
    SetRoots({"music", "usb/Music"});
    Start();
    QVERIFY(testing::WaitForLibrary(window_.get()));
    QCOMPARE(prompter_.prompts.size(), size_t{0});
    QCOMPARE(window_->album_store()->size(), 1);
    QCOMPARE(window_->status_panes()->Text(kAlbumCountPart),
             QStringLiteral("Total Albums : 1 (1 root folder not searched)"));
    // The part number serves as an index into the labels, which holds only as long as they are
    // created in the order of the parts and before any other label in the bar.
    auto* part =
        window_->status_panes()->findChildren<QLabel*>().at(kAlbumCountPart);
    QCOMPARE(part->toolTip(),
             QStringLiteral("Total Albums : 1\n") +
                 QString::fromStdString(home_->Path("usb/Music")) +
                 QStringLiteral(" (not found)"));
    // A Refresh that finds every root says nothing of it any more.
    home_->MakeFile("usb/Music/Cream - Wheels/01.mp3");
    QSignalSpy ready(window_.get(), &MainWindow::libraryReady);
    // The file made above brings the second root into being, so this scan finds Nevermind and
    // Wheels, and the note about the root has to disappear from the text.
    window_->RunCommand(kRefresh);
    QVERIFY(ready.wait(5000));
    QCOMPARE(window_->status_panes()->Text(kAlbumCountPart),
             QStringLiteral("Total Albums : 2"));
  }

  // The saved position is 180 in every row. Only jukebox sets it aside and starts with the left
  // pane 0 wide.
  void SavedViewIsApplied_data() {
    QTest::addColumn<int>("view");
    QTest::addColumn<bool>("list_shown");
    QTest::addColumn<int>("splitter");
    QTest::newRow("tree") << 0 << false << 180;
    QTest::newRow("list") << 1 << true << 180;
    QTest::newRow("jukebox") << 2 << false << 0;
  }
  void SavedViewIsApplied() {
    QFETCH(int, view);
    QFETCH(bool, list_shown);
    QFETCH(int, splitter);
    MakeAlbum("music/A - B", "01.mp3");
    SetRoots({"music"});
    Write(*store_, "DefaultView", view);
    Write(*store_, "xSep", 180);
    Start();
    QSignalSpy ready(window_.get(), &MainWindow::libraryReady);
    QVERIFY(ready.wait(5000));
    QCOMPARE(window_->album_list()->isVisible(), list_shown);
    // In jukebox view the tree still counts as visible: its pane has no width, but it is not
    // hidden.
    QCOMPARE(window_->album_tree()->isVisible(), !list_shown);
    QCOMPARE(window_->settings().splitter_position, splitter);
    QCOMPARE(window_->splitter()->sizes().at(0), splitter);
    const QList<QAction*> items = window_->main_menu().view->actions();
    // The first three actions of the View menu stand in the order of the saved view numbers, and
    // exactly the one in use is checked.
    for (int position = 0; position < 3; ++position) {
      QCOMPARE(items[position]->isChecked(), position == view);
    }
    if (view == 2) {
      QCOMPARE(window_->album_tree()->currentIndex(),
               window_->album_tree()->music_root());
    }
  }

  void SwitchingViews() {
    MakeAlbum("music/A - B", "01.mp3");
    SetRoots({"music"});
    Write(*store_, "xSep", 150);
    Start();
    QSignalSpy ready(window_.get(), &MainWindow::libraryReady);
    QVERIFY(ready.wait(5000));
    // Fills the contents with the one track of the album in store row 0, so there is something for
    // a view change to keep or to empty.
    window_->browse()->ListAlbumTracks(0, true);
    ContentsModel* contents = window_->contents_view()->contents();
    QCOMPARE(contents->size(), 1);
    window_->RunCommand(kTreeView);
    QCOMPARE(contents->size(), 1);  // tree view keeps it
    window_->RunCommand(kListView);
    QCOMPARE(contents->size(), 0);  // list view empties it
    QCOMPARE(Number(*store_, "DefaultView"), 1);
    QVERIFY(window_->album_list()->isVisible());
    window_->RunCommand(kJukeboxView);
    QCOMPARE(Number(*store_, "DefaultView"), 2);
    QCOMPARE(window_->splitter()->sizes().at(0), 0);
    QVERIFY(window_->album_list()->isVisible());  // the pane stays, 0 wide
    // Back from jukebox: the position saved at the last exit, not the one
    // before jukebox was chosen.
    Write(*store_, "xSep", 222);
    // The window started with 150, so reading 222 here proves that the position was fetched from
    // the settings store again and not remembered.
    window_->RunCommand(kTreeView);
    QCOMPARE(window_->settings().splitter_position, 222);
    QVERIFY(
        window_->album_tree()->selectionModel()->selectedIndexes().isEmpty());
    QCOMPARE(Number(*store_, "DefaultView"), 0);
    QVERIFY(window_->album_tree()->isVisible());
    // Jukebox never saves its 0.
    window_->RunCommand(kJukeboxView);
    window_->RunCommand(kExit);
    // The exit happens in jukebox view with the pane at 0, and the stored position still has to be
    // the 222 from before.
    QCOMPARE(Number(*store_, "xSep"), 222);
  }

  // The edge column is the right end of the third part, worked out by hand: 600 - 200 = 400 is
  // raised to the minimum of 500, while 1000 - 200 = 800 stands.
  void StatusPartsFollowTheSplitter_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("edge");
    QTest::newRow("narrow") << 600 << 500;
    QTest::newRow("wide") << 1000 << 800;
  }
  void StatusPartsFollowTheSplitter() {
    QFETCH(int, width);
    QFETCH(int, edge);
    MakeAlbum("music/A - B", "01.mp3");
    SetRoots({"music"});
    Write(*store_, "xSep", 120);
    Start();
    window_->resize(width, 400);
    // Lets the resize reach the layout before any geometry is read.
    QCoreApplication::processEvents();
    StatusPanes* panes = window_->status_panes();
    const int splitter = window_->settings().splitter_position;
    QCOMPARE(splitter, 120);
    // With the splitter at 120 the first two parts end at 122 and 272.
    QCOMPARE(panes->PartEdge(0), splitter + 2);
    QCOMPARE(panes->PartEdge(1), splitter + 152);
    QCOMPARE(panes->PartEdge(2),
             std::max(window_->splitter()->width() - 200, 500));
    QCOMPARE(edge, std::max(width - 200, 500));
    // The search box and its icon report positions relative to the status panes, while the
    // splitter position counts from the window's left edge. This offset converts between them: the
    // icon belongs at 280 and the box at 300 in the window.
    const int left = panes->mapTo(window_.get(), QPoint(0, 0)).x();
    QCOMPARE(panes->search_box()->geometry().x() + left, splitter + 180);
    QCOMPARE(panes->search_icon()->geometry(),
             QRect(splitter + 160 - left, 4, 16, 16));
  }

  void SearchBoxLowersWhatIsTyped() {
    MakeAlbum("music/A - B", "01.mp3");
    SetRoots({"music"});
    Start();
    SearchBox* box = window_->status_panes()->search_box();
    // keyClicks sends a key event for every character, so the lowering is checked on the way that
    // typed text takes.
    QTest::keyClicks(box, QStringLiteral("Smells LIKE"));
    QCOMPARE(box->text(), QStringLiteral("smells like"));
  }

  // Four hundred folders keep the first scan busy while two refreshes follow. The scans that were
  // cut short must not report, so one libraryReady is expected, and their partial results must not
  // be added, so the store holds exactly 400 albums.
  void RefreshDuringAScanCancelsIt() {
    for (int i = 0; i < 400; ++i) {
      MakeAlbum("music/Artist " + std::to_string(i) + "/Album", "01.mp3");
    }
    SetRoots({"music"});
    Write(*store_, "SchemeAlbum", 1);
    Start();
    QSignalSpy ready(window_.get(), &MainWindow::libraryReady);
    window_->RunCommand(kRefresh);  // while the first scan runs
    window_->RunCommand(kRefresh);
    QVERIFY(ready.wait(10000));
    QTest::qWait(50);
    QCOMPARE(ready.count(), 1);
    QCOMPARE(window_->album_store()->size(), 400);
    // Looking an album up by name ignores case, so both spellings lead to the same result.
    QCOMPARE(window_->album_store()->FindAlbum("Artist 7 - Album"),
             window_->album_store()->FindAlbum("artist 7 - album"));
  }

  // CheckAlbumFolder returns true when the caller may go on and false when it has to stop. A
  // folder that exists passes without any question.
  void MissingAlbumFolderAsksToRefresh() {
    MakeAlbum("music/A - B", "01.mp3");
    SetRoots({"music"});
    Start();
    QSignalSpy ready(window_.get(), &MainWindow::libraryReady);
    QVERIFY(ready.wait(5000));
    QVERIFY(window_->CheckAlbumFolder(home_->Path("music/A - B")));
    QVERIFY(prompter_.prompts.empty());
    // No: go on with the missing folder.
    QVERIFY(window_->CheckAlbumFolder(home_->Path("music/Gone")));
    QCOMPARE(prompter_.prompts.size(), size_t{1});
    QCOMPARE(prompter_.prompts[0].caption, std::string("Warning"));
    QCOMPARE(prompter_.prompts[0].text,
             std::string("The cache data appears to be out of date.\r\n"
                         "Do you want to refresh now?"));
    QCOMPARE(prompter_.prompts[0].kind, testing::FakePrompter::Kind::kAskYesNo);
    // Yes: stop now, refresh once the current operation has returned.
    prompter_.yes_no_answers = {true};
    QVERIFY(!window_->CheckAlbumFolder(home_->Path("music/Gone")));
    // The store still holds the old album right after the answer, because the refresh has only
    // been scheduled; it runs once wait gives control back to the event loop.
    QCOMPARE(window_->album_store()->size(), 1);
    QVERIFY(ready.wait(5000));
    // One signal from the first load and one from the refresh; the answer No started none.
    QCOMPARE(ready.count(), 2);
  }

  void OptionsOkRescans() {
    MakeAlbum("music/A - B", "01.mp3");
    SetRoots({"music"});
    Start();
    QSignalSpy ready(window_.get(), &MainWindow::libraryReady);
    QVERIFY(ready.wait(5000));
    // Made after the first load, so only a new scan can bring it into the store.
    MakeAlbum("music/C - D", "01.mp3");
    // The handler has to be in place before the command opens the dialog, since it does its click
    // while the dialog is up. The button is found by its object name.
    testing::WhenModal([](QWidget* modal) {
      modal->findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
    window_->RunCommand(kOptions);
    QVERIFY(ready.wait(5000));
    QCOMPARE(window_->album_store()->size(), 2);
  }

 private:
  // One matching track is all it takes for a folder to count as an album.
  void MakeAlbum(const std::string& folder, const std::string& track) {
    home_->MakeFile(folder + "/" + track);
  }

  // Starts the program and returns the Configuration page that the end of
  // its scan opened, -1 for none.
  int OpenedPage() {
    // 0 means that no dialog has come up yet, and it is also the result after 5 seconds without
    // one. -1 stands for a modal widget that is no ConfigurationDialog, or for a launch that left
    // no window.
    int page = 0;
    testing::WhenModal([&](QWidget* modal) {
      QCoreApplication::processEvents();
      auto* dialog = qobject_cast<ConfigurationDialog*>(modal);
      page = dialog ? static_cast<int>(dialog->current_page()->id()) : -1;
      // Rejecting closes the dialog without its OK, so no rescan follows and the wait below can
      // end.
      if (dialog) dialog->reject();
    });
    // A window from an earlier call has to be gone before the next launch, because a test may call
    // this twice.
    window_.reset();
    Launch();
    if (!window_) return -1;
    if (!QTest::qWaitFor([&] { return page != 0; }, 5000)) return 0;
    return page;
  }
};

}  // namespace vellumix

// Stands outside the namespace, hence the qualified name. The .moc include below is needed because
// a class with Q_OBJECT is defined in a .cc file.
VELLUMIX_TEST_MAIN(vellumix::LibraryWindowTest)
#include "library_window_test.moc"
