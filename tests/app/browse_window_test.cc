// SPDX-License-Identifier: GPL-3.0-or-later
#include <unistd.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <cstdlib>
#include <limits>

#include "app/album_tree_view.h"
#include "app/browse_controller.h"
#include "app/commands.h"
#include "app/contents_view.h"
#include "app/main_window.h"
#include "app/menus.h"
#include "app/startup.h"
#include "app/status_panes.h"
#include "library/album_store.h"
#include "library/library_loader.h"
#include "support/fake_prompter.h"
#include "support/fake_shell.h"
#include "support/settings_values.h"
#include "support/test_home.h"
#include "support/window_fixture.h"

namespace vellumix {

using testing::Texts;
using testing::Write;

// Drives the whole main window over a small library and checks what the panes, the playlist files
// and the fake shell hold after a selection, click, key or command. A choice in the tree or the
// store list passes through the browse controller to the contents list, the title and the status
// parts. Play and Enqueue then write playlists in the cache folder and hand a path to the fake
// shell, which records it. Settings, a plan or a player that a test changes go in before Start,
// and results of background work are waited for.
class BrowseWindowTest : public QObject, public testing::WindowFixture {
  Q_OBJECT

 private Q_SLOTS:
  void init() {
    SetUp();
    Write(*store_, "SchemeAlbum", 1);
    // The tests count on these numbers: Nevermind has two tracks and a red picture, Bleach and
    // Wheels have one track each and no picture. That makes two artists, three albums and four
    // tracks.
    MakeMusic({"Nirvana/Nevermind/01 - Teen Spirit.mp3",
               "Nirvana/Nevermind/02 - In Bloom.mp3"});
    home_->MakeFile("music/Nirvana/Nevermind/folder.jpg",
                    testing::EncodedPicture(QSize(40, 30), Qt::red));
    MakeMusic(
        {"Nirvana/Bleach/01 - Blew.mp3", "Cream/Wheels/01 - White Room.mp3"});
  }
  void cleanup() { TearDown(); }

  // Qt runs the test once for each row, with init and cleanup around every run, so each scheme
  // gets a fresh home and window.
  void SelectingAnAlbumListsItsTracks_data() {
    QTest::addColumn<int>("scheme");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("artist shown")
        << 0
        << QStringList({QStringLiteral("Nirvana - 01 - Teen Spirit.mp3"),
                        QStringLiteral("Nirvana - 02 - In Bloom.mp3")});
    QTest::newRow("names only")
        << 1
        << QStringList({QStringLiteral("01 - Teen Spirit.mp3"),
                        QStringLiteral("02 - In Bloom.mp3")});
  }
  void SelectingAnAlbumListsItsTracks() {
    QFETCH(int, scheme);
    QFETCH(QStringList, texts);
    Write(*store_, "SchemeTrack", scheme);
    Start();
    AlbumTreeView* tree = window_->album_tree();
    const int row = window_->album_store()->FindAlbum("Nirvana - Nevermind");
    tree->SelectItem(tree->tree_model()->AlbumIndex(row));
    const ContentsModel* contents = window_->contents_view()->contents();
    QCOMPARE(contents->form(), ContentsForm::kTracks);
    QCOMPARE(Texts(contents), texts);
    // The comparison is of pointers: the item refers to the store's own record of the album and
    // not to a copy of it.
    QCOMPARE(contents->Item(0).record, window_->album_store()->Record(row));
    QCOMPARE(window_->status_panes()->Text(kListCountPart),
             QStringLiteral("Files : 2"));
    // Listing an album selects none of its tracks. Play relies on telling this state apart, since
    // with nothing selected it takes the whole list.
    QVERIFY(window_->contents_view()->SelectedRows().empty());
    QCOMPARE(window_->browse()->current_album_folder(),
             home_->Path("music/Nirvana/Nevermind"));
    QCOMPARE(window_->windowTitle(),
             QString::fromStdString(home_->Path("music/Nirvana/Nevermind")));
    QVERIFY(!window_->browse()->album_list_flag());
    // Another album replaces the list.
    tree->SelectItem(tree->tree_model()->AlbumIndex(
        window_->album_store()->FindAlbum("Cream - Wheels")));
    QCOMPARE(contents->size(), 1);
  }

  void CtrlAddsTheTracksOfAnotherAlbum() {
    Start();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    SelectAlbum("Cream - Wheels");
    AlbumTreeView* tree = window_->album_tree();
    const QModelIndex nevermind = tree->tree_model()->AlbumIndex(
        window_->album_store()->FindAlbum("Nirvana - Nevermind"));
    // The artist has to be open before the click. An album under a closed artist has an empty
    // visualRect, and the click would land somewhere else.
    tree->expand(nevermind.parent());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      tree->visualRect(nevermind).center());
    const ContentsModel* contents = window_->contents_view()->contents();
    QCOMPARE(contents->size(), 3);  // both albums, in one sorted list
    QCOMPARE(window_->status_panes()->Text(kListCountPart),
             QStringLiteral("Files : 3"));
    QCOMPARE(contents->Item(0).record->folder_path,
             home_->Path("music/Cream/Wheels"));
  }

  void SelectionFollowsItsTracksWhenRowsComeBefore() {
    Start();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    SelectAlbum("Nirvana - Nevermind");
    ContentsView* view = window_->contents_view();
    // Ctrl keeps the row clicked before selected. With plain clicks only row 1 would be left.
    for (int row = 0; row < 2; ++row) {
      QTest::mouseClick(
          view->viewport(), Qt::LeftButton, Qt::ControlModifier,
          view->visualRect(view->contents()->index(row)).center());
    }
    QCOMPARE(view->SelectedRows(), (std::vector<int>{0, 1}));
    // Cream's track sorts before both selected ones.
    AlbumTreeView* tree = window_->album_tree();
    // Wheels adds one track in front, so the selected rows 0 and 1 have to become 1 and 2. A
    // selection kept by row number would now hold Cream's track and lose the last one.
    const QModelIndex wheels = tree->tree_model()->AlbumIndex(
        window_->album_store()->FindAlbum("Cream - Wheels"));
    tree->expand(wheels.parent());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      tree->visualRect(wheels).center());
    QCOMPARE(view->contents()->size(), 3);
    QCOMPARE(view->SelectedRows(), (std::vector<int>{1, 2}));
    // The current item moves along too: it was row 1, clicked last, and is row 2 now.
    QCOMPARE(view->currentIndex().data().toString(),
             QStringLiteral("Nirvana - 02 - In Bloom.mp3"));
    view->setFocus();
    // Enter plays the two selected tracks out of three, so the playlist must leave out Cream's
    // track. It also shows that the moved selection is what Play reads.
    QTest::keyClick(view, Qt::Key_Return);
    const std::string album = home_->Path("music/Nirvana/Nevermind");
    QCOMPARE(
        testing::ReadFile(home_->Path("cache/vellumix/temp.m3u")),
        album + "/01 - Teen Spirit.mp3\r\n" + album + "/02 - In Bloom.mp3\r\n");
    QCOMPARE(shell_.files.size(), size_t{1});
  }

  void ArtistsShowThumbnails() {
    const std::string here = home_->MakeFolder("cwd");
    home_->MakeFile("cwd/default.jpg",
                    testing::EncodedPicture(QSize(40, 30), Qt::blue));
    char before[4096];
    QVERIFY(getcwd(before, sizeof before) != nullptr);
    // default.jpg is looked for in the working directory, so the directory changes before the
    // window starts looking for pictures.
    QCOMPARE(chdir(here.c_str()), 0);
    Start();
    AlbumTreeView* tree = window_->album_tree();
    const QModelIndex nirvana = tree->model()->index(1, 0, tree->music_root());
    QCOMPARE(nirvana.data().toString(), QStringLiteral("Nirvana"));
    tree->SelectItem(nirvana);
    ContentsView* view = window_->contents_view();
    const ContentsModel* contents = view->contents();
    QCOMPARE(contents->form(), ContentsForm::kThumbnails);
    QCOMPARE(Texts(contents),
             QStringList({QStringLiteral("Nirvana - Bleach"),
                          QStringLiteral("Nirvana - Nevermind")}));
    QCOMPARE(window_->status_panes()->Text(kListCountPart),
             QStringLiteral("Albums : 2"));
    QCOMPARE(window_->browse()->current_album_folder(),
             home_->Path("music/Nirvana/Bleach"));
    view->resize(600, 400);
    view->show();
    // Pictures are loaded in the background once the view shows their items, so both are waited
    // for before any pixel is read.
    QTRY_VERIFY(contents->HasPicture(0) && contents->HasPicture(1));
    const QImage bleach =
        contents->data(contents->index(0), Qt::DecorationRole).value<QImage>();
    const QImage nevermind =
        contents->data(contents->index(1), Qt::DecorationRole).value<QImage>();
    QCOMPARE(nevermind.size(), QSize(120, 120));
    QCOMPARE(nevermind.pixelColor(60, 60), QColor(Qt::red));  // its folder.jpg
    QCOMPARE(bleach.pixelColor(60, 60), QColor(Qt::blue));    // default.jpg
    // The old directory comes back only after both pictures have arrived, since Bleach's was read
    // from the other one. From here on there is no default.jpg to find.
    QCOMPARE(chdir(before), 0);
    // Music shows every album.
    tree->SelectItem(tree->music_root());
    QCOMPARE(contents->size(), 3);
    QCOMPARE(window_->status_panes()->Text(kListCountPart),
             QStringLiteral("Albums : 3"));
    QTRY_VERIFY(contents->HasPicture(0));
    // Cream has neither picture: the built-in one.
    QCOMPARE(contents->data(contents->index(0), Qt::DecorationRole)
                 .value<QImage>()
                 .size(),
             QSize(120, 120));
  }

  void TheBuiltInPictureTakesThePalettesColours_data() {
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("text");
    QTest::newRow("light") << QColor(239, 239, 239) << QColor(Qt::black);
    QTest::newRow("dark") << QColor(42, 42, 46) << QColor(230, 230, 230);
  }
  void TheBuiltInPictureTakesThePalettesColours() {
    QFETCH(QColor, window);
    QFETCH(QColor, text);
    // The palette belongs to the whole application and QVERIFY leaves the function when it fails.
    // The destructor puts the old palette back on every way out, so later tests do not inherit
    // these colours.
    struct Restore {
      const QPalette palette = QApplication::palette();
      ~Restore() { QApplication::setPalette(palette); }
    } restore;
    // QPalette works out the other colours from this one, the text colour among them. The next
    // line replaces that with the row's own, so both colours are known.
    QPalette palette(window);
    palette.setColor(QPalette::WindowText, text);
    QApplication::setPalette(palette);
    Start();
    AlbumTreeView* tree = window_->album_tree();
    tree->SelectItem(tree->music_root());
    ContentsView* view = window_->contents_view();
    const ContentsModel* contents = view->contents();
    QCOMPARE(contents->form(), ContentsForm::kThumbnails);
    // Row 0 has to be Cream, which has no folder.jpg, or the pixels below would belong to a real
    // cover.
    QCOMPARE(contents->index(0).data().toString(),
             QStringLiteral("Cream - Wheels"));
    view->resize(600, 400);
    view->show();
    QTRY_VERIFY(contents->HasPicture(0));
    const QImage cream =
        contents->data(contents->index(0), Qt::DecorationRole).value<QImage>();
    QCOMPARE(cream.size(), QSize(120, 120));
    // The ground is near the window's colour, the disc's ring shows on it.
    const int ground = cream.pixelColor(4, 4).lightness();
    // The point (60, 24) is 36 pixels straight above the centre (60, 60) of the 120-pixel picture,
    // and (4, 4) is near its corner, outside the disc.
    const int ring = cream.pixelColor(60, 24).lightness();
    // Lightness runs from 0 to 255. For the dark row the window's is (42 + 46) / 2 = 44, so the
    // ground may be 5 to 83, and the ring must differ from the ground by more than 40.
    QVERIFY2(std::abs(ground - window.lightness()) < 40,
             qPrintable(QString::number(ground)));
    QVERIFY2(std::abs(ring - ground) > 40, qPrintable(QString::number(ring)));
  }

  // The largest number a settings file can hold gives the largest grid
  // the Options dialog offers, not a picture of gigabytes.
  void AHostileThumbnailSizeGivesTheLargestGrid() {
    Write(*store_, "ThumbSize", std::numeric_limits<int32_t>::max());
    Write(*store_, "PicSize", std::numeric_limits<int32_t>::max());
    Start();
    AlbumTreeView* tree = window_->album_tree();
    tree->SelectItem(tree->music_root());
    ContentsView* view = window_->contents_view();
    const ContentsModel* contents = view->contents();
    QCOMPARE(contents->form(), ContentsForm::kThumbnails);
    view->resize(600, 400);
    view->show();
    // Row 0 shows the built-in picture and row 2 Nevermind's folder.jpg, so between them they
    // cover the drawn and the loaded kind.
    QTRY_VERIFY(contents->HasPicture(0) && contents->HasPicture(2));
    QCOMPARE(view->iconSize(), QSize(kThumbSizeMax, kThumbSizeMax));
    QCOMPARE(contents->data(contents->index(2), Qt::DecorationRole)
                 .value<QImage>()
                 .size(),
             QSize(kThumbSizeMax, kThumbSizeMax));
    // The settings in memory hold the limited value as well, so code that reads them later does
    // not meet the number from the file.
    QCOMPARE(window_->settings().thumb_size, kThumbSizeMax);
    QCOMPARE(window_->settings().pic_size, 1000);  // the screen's width
  }

  void WithoutThumbnailsAnArtistListsItsFirstAlbum() {
    Write(*store_, "ThumbShow", 0);
    Start();
    AlbumTreeView* tree = window_->album_tree();
    // Row 1 is Nirvana, whose first album by name is Bleach. With thumbnails off the artist leads
    // straight to that album's tracks.
    tree->SelectItem(tree->model()->index(1, 0, tree->music_root()));
    QCOMPARE(window_->contents_view()->contents()->form(),
             ContentsForm::kTracks);
    QCOMPARE(window_->browse()->current_album_folder(),
             home_->Path("music/Nirvana/Bleach"));
    tree->SelectItem(tree->music_root());  // the store's first album
    QCOMPARE(window_->browse()->current_album_folder(),
             home_->Path("music/Cream/Wheels"));
  }

  void RootsSetTheListSource() {
    Start();
    AlbumTreeView* tree = window_->album_tree();
    tree->SelectItem(tree->favorites_root());
    QCOMPARE(window_->browse()->list_source(), ListSource::kFavorites);
    tree->SelectItem(tree->latest_root());
    QCOMPARE(window_->browse()->list_source(), ListSource::kLatest);
    // Music has no list source of its own: choosing it has to clear the kLatest left by the
    // selection before.
    tree->SelectItem(tree->music_root());
    QCOMPARE(window_->browse()->list_source(), ListSource::kOther);
  }

  void PlayingHandsThePlaylistOver() {
    Start();
    SelectAlbum("Nirvana - Nevermind");
    window_->RunCommand(kPlay);  // nothing selected: all of it plays
    const std::string queue = home_->Path("cache/vellumix/temp.m3u");
    const std::string album = home_->Path("music/Nirvana/Nevermind");
    // The playlist holds one full path to a line, each ended by a carriage return and a line feed,
    // the last one too.
    QCOMPARE(testing::ReadFile(queue), album + "/01 - Teen Spirit.mp3\r\n" +
                                           album + "/02 - In Bloom.mp3\r\n");
    QCOMPARE(shell_.files.size(), size_t{1});
    QCOMPARE(shell_.files[0].path, queue);
    QCOMPARE(shell_.files[0].content_type, std::string("audio/x-mpegurl"));
    // Playing with nothing selected leaves the whole list selected. The next case therefore has to
    // clear the selection before it picks a single track.
    QCOMPARE(window_->contents_view()->SelectedRows().size(), size_t{2});
    // One track of an album's list: the track itself is opened.
    window_->contents_view()->clearSelection();
    window_->contents_view()->selectionModel()->select(
        window_->contents_view()->contents()->index(1),
        QItemSelectionModel::Select);
    window_->RunCommand(kPlay);
    QCOMPARE(shell_.files.back().path, album + "/02 - In Bloom.mp3");
    // The playlist file is rewritten even though the shell was given the track itself, so the file
    // still matches what plays.
    QCOMPARE(testing::ReadFile(queue), album + "/02 - In Bloom.mp3\r\n");
  }

  void EnqueueFallsBackToPlay() {
    Start();
    SelectAlbum("Cream - Wheels");
    // The fake shell now records the enqueue and reports that it failed. One attempt and one
    // ordinary play are expected, in that order.
    shell_.enqueue_succeeds = false;
    window_->RunCommand(kEnqueue);
    const std::string queue = home_->Path("cache/vellumix/temp.m3u");
    QCOMPARE(shell_.enqueued.size(), size_t{1});
    QCOMPARE(testing::ReadFile(shell_.enqueued[0]), testing::ReadFile(queue));
    QCOMPARE(shell_.files.size(), size_t{1});
    // Wheels has a single track, yet the fallback opens the playlist, unlike a Play of one
    // selected track, which opens the track.
    QCOMPARE(shell_.files[0].path, queue);
  }

  void ThumbnailsPlayTheirTracks() {
    Start();
    AlbumTreeView* tree = window_->album_tree();
    tree->SelectItem(tree->model()->index(1, 0, tree->music_root()));
    QVERIFY(window_->contents_view()->ShowsThumbnails());
    QVERIFY(testing::RunAndHandOver(window_.get(), kPlay));
    const std::string bleach = home_->Path("music/Nirvana/Bleach");
    const std::string nevermind = home_->Path("music/Nirvana/Nevermind");
    // No thumbnail is selected, so both albums play in the order shown: Bleach's one track, then
    // Nevermind's two, which makes the three counted below.
    QCOMPARE(testing::ReadFile(home_->Path("cache/vellumix/temp.m3u")),
             bleach + "/01 - Blew.mp3\r\n" + nevermind +
                 "/01 - Teen Spirit.mp3\r\n" + nevermind +
                 "/02 - In Bloom.mp3\r\n");
    QCOMPARE(shell_.files.size(), size_t{1});
    QCOMPARE(shell_.refused, std::vector<std::string>{});
    QCOMPARE(shell_.played.size(), size_t{3});
  }

  // A player may read an enqueued playlist only when it reaches it: each
  // enqueue still holds its own album then.
  void EachEnqueueKeepsItsAlbum() {
    Start();
    AlbumTreeView* tree = window_->album_tree();
    tree->SelectItem(tree->model()->index(1, 0, tree->music_root()));
    ContentsView* view = window_->contents_view();
    for (int row : {0, 1}) {
      // ClearAndSelect leaves only this row selected. With a plain Select the second enqueue would
      // contain Bleach as well.
      view->selectionModel()->select(view->contents()->index(row),
                                     QItemSelectionModel::ClearAndSelect);
      QVERIFY(testing::RunAndHandOver(window_.get(), kEnqueue));
    }
    QCOMPARE(shell_.enqueued.size(), size_t{2});
    const std::string bleach = home_->Path("music/Nirvana/Bleach");
    const std::string nevermind = home_->Path("music/Nirvana/Nevermind");
    // The first playlist is read only now, after the second enqueue. If both shared one file it
    // would already hold Nevermind's tracks.
    QCOMPARE(testing::ReadFile(shell_.enqueued[0]),
             bleach + "/01 - Blew.mp3\r\n");
    QCOMPARE(testing::ReadFile(shell_.enqueued[1]),
             nevermind + "/01 - Teen Spirit.mp3\r\n" + nevermind +
                 "/02 - In Bloom.mp3\r\n");
    // The play queue is the last hand-over, as ever.
    QCOMPARE(testing::ReadFile(home_->Path("cache/vellumix/temp.m3u")),
             testing::ReadFile(shell_.enqueued[1]));
  }

  // Enough albums that a Play of them all reads the track index, which is
  // slow to read here: the Play's worker is still at it when the next one
  // comes.
  void StartWithManyAlbumsAndASlowIndex(size_t index_size) {
    // Counting from 100 gives every name three digits, Album 100 to Album 163. With the three
    // albums from init the music root then shows 67.
    for (int album = 0; album < 64; ++album) {
      MakeMusic({"Many/Album " + std::to_string(100 + album) + "/01 - Song.mp3"});
    }
    // The plan is set before Start so that the window's track index has been written by the time
    // its file is read below.
    plan_.ready = Ready::kTrackIndex;
    Start();
    const std::string index = home_->Path("cache/vellumix/vellumix.001");
    const std::string sound = testing::ReadFile(index);
    QVERIFY(!sound.empty());
    home_->MakeFile("cache/vellumix/vellumix.001", sound);
    // truncate also lengthens a file: everything past the real index becomes a hole that reads as
    // zeros and needs hardly any disk space. The index is thus long to read but quick to make.
    QCOMPARE(truncate(index.c_str(), static_cast<off_t>(index_size)), 0);
    AlbumTreeView* tree = window_->album_tree();
    tree->SelectItem(tree->music_root());
    // All the albums have to be selected, because it takes a Play of many to go through the track
    // index. The check below guards that precondition.
    window_->contents_view()->SelectAll();
    QVERIFY(window_->contents_view()->SelectedRows().size() >= 64);
  }

  void ALaterPlayIsNotReplacedByAnEarlierOne() {
    // The size is 64 MiB, enough for the read to be still running when the second Play comes, and
    // small enough for it to end within the default wait of QTRY_COMPARE.
    StartWithManyAlbumsAndASlowIndex(size_t{64} << 20);
    window_->RunCommand(kPlay);  // every album, on the worker
    SelectAlbum("Nirvana - Nevermind");
    window_->RunCommand(kPlay);
    // Written at once, the short list could be replaced by the long one
    // still being written: it waits behind it.
    QVERIFY(shell_.files.empty());
    QTRY_COMPARE(shell_.files.size(), size_t{1});
    // The extra time lets a hand-over from the first Play show itself. The count must stay at one:
    // the replaced Play reaches no player at all.
    QTest::qWait(200);
    const std::string nevermind = home_->Path("music/Nirvana/Nevermind");
    QCOMPARE(testing::ReadFile(home_->Path("cache/vellumix/temp.m3u")),
             nevermind + "/01 - Teen Spirit.mp3\r\n" + nevermind +
                 "/02 - In Bloom.mp3\r\n");
    QCOMPARE(shell_.files.size(), size_t{1});
  }

  // A search waiting for the index that a Play reads holds the end no more
  // than the Play itself.
  void ExitEndsWhileAPlayAndASearchReadTheIndex() {
    // The size is 1 GiB here, sixteen times that of the test above, so that the read is still
    // under way when the exit is timed.
    StartWithManyAlbumsAndASlowIndex(size_t{1} << 30);
    window_->RunCommand(kPlay);
    SearchBox* box = window_->status_panes()->search_box();
    box->setText(QStringLiteral("song"));
    QTest::keyClick(box, Qt::Key_Return);
    // The short wait runs the event loop, so that the search has begun to wait for the index
    // before the exit comes.
    QTest::qWait(20);
    QElapsedTimer elapsed;
    elapsed.start();
    window_->RunCommand(kExit);
    // Destroying the window is timed together with the command, since a wait for the worker could
    // sit in either of them.
    window_.reset();
    // The end takes milliseconds; waiting for the Play's read of the index
    // took seconds. The bound leaves room for a loaded machine.
    QVERIFY2(elapsed.elapsed() < 2000,
             (std::to_string(elapsed.elapsed()) + " ms").c_str());
    // The interrupted Play must not hand anything over on its way out.
    QVERIFY(shell_.files.empty());
  }

  void AVanishedLastThumbnailAsksBeforePlaying() {
    Start();
    AlbumTreeView* tree = window_->album_tree();
    tree->SelectItem(tree->model()->index(1, 0, tree->music_root()));
    QCOMPARE(
        std::system(("rm -rf '" + home_->Path("music/Nirvana/Nevermind") + "'")
                        .c_str()),
        0);
    // The answers are used in order, one for each Play: No first, then Yes.
    prompter_.yes_no_answers = {false, true};
    // No: what is there is played all the same.
    QVERIFY(testing::RunAndHandOver(window_.get(), kPlay));
    QCOMPARE(prompter_.prompts.size(), size_t{1});
    QCOMPARE(shell_.files.size(), size_t{1});
    QCOMPARE(shell_.played,
             std::vector<std::string>{home_->Path("music/Nirvana/Bleach") +
                                      "/01 - Blew.mp3"});
    // Yes: a refresh instead, and the player gets nothing.
    QSignalSpy ready(window_.get(), &MainWindow::libraryReady);
    QVERIFY(testing::RunAndHandOver(window_.get(), kPlay));
    QCOMPARE(prompter_.prompts.size(), size_t{2});
    QCOMPARE(shell_.files.size(), size_t{1});
    // wait() reports only signals that come after it is called, so a refresh that has already
    // finished is looked for first.
    QVERIFY(!ready.isEmpty() || ready.wait(5000));
  }

  void AVanishedLastAlbumAsksBeforePlaying() {
    Start();
    SelectAlbum("Cream - Wheels");
    // The whole artist folder goes, and with it the only album in the list.
    QCOMPARE(
        std::system(("rm -rf '" + home_->Path("music/Cream") + "'").c_str()),
        0);
    prompter_.yes_no_answers = {false, true};
    window_->RunCommand(kPlay);  // No: it is played all the same
    QCOMPARE(shell_.files.size(), size_t{1});
    window_->RunCommand(kPlay);  // Yes: a refresh instead
    QCOMPARE(shell_.files.size(), size_t{1});
    // Two prompts for two Plays: the No given to the first is not remembered for the second.
    QCOMPARE(prompter_.prompts.size(), size_t{2});
    QSignalSpy ready(window_.get(), &MainWindow::libraryReady);
    QVERIFY(ready.wait(5000));
  }

  void EnterPlaysDoubleClickFollowsEnqueue() {
    Write(*store_, "Enqueue", 1);
    Start();
    SelectAlbum("Cream - Wheels");
    ContentsView* view = window_->contents_view();
    view->setFocus();
    // The Enqueue setting changes what a double click does, not what Enter does, so this opens the
    // file and nothing is enqueued.
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(shell_.files.size(), size_t{1});
    QVERIFY(shell_.enqueued.empty());
    // The window is never shown in this test, so the signal is sent directly instead of clicking
    // on a row.
    Q_EMIT view->doubleClicked(view->contents()->index(0));
    QCOMPARE(shell_.enqueued.size(), size_t{1});
  }

  void DoubleClicksPlayWithoutEnqueue() {
    Start();
    SelectAlbum("Cream - Wheels");
    ContentsView* view = window_->contents_view();
    Q_EMIT view->doubleClicked(view->contents()->index(0));
    QCOMPARE(shell_.files.size(), size_t{1});
    QTest::mouseDClick(window_->status_panes(),
                       Qt::LeftButton);  // the status bar too
    QCOMPARE(shell_.files.size(), size_t{2});
    QVERIFY(shell_.enqueued.empty());
  }

  void NoTreeMenuWhileBusy() {
    Start();
    // The loader counts as busy from Hold until Release, and the request for the menu has to fall
    // between the two.
    window_->loader()->Hold();
    AlbumTreeView* tree = window_->album_tree();
    tree->SelectItem(tree->latest_root());
    // The point (5, 5) lies in the tree's first row and not on the Latest root. A menu opened for
    // it could move the current item there, which the next check would notice.
    Q_EMIT tree->customContextMenuRequested(QPoint(5, 5));
    QCOMPARE(tree->currentIndex(), tree->latest_root());  // nothing selected
    QVERIFY(QApplication::activePopupWidget() == nullptr);
    window_->loader()->Release();
  }

  void SavedCoverIsShownAgain() {
    Start();
    AlbumTreeView* tree = window_->album_tree();
    tree->SelectItem(tree->model()->index(1, 0, tree->music_root()));
    ContentsModel* contents = window_->contents_view()->contents();
    // The cover appears only after the thumbnails were listed, so the list has to read Bleach's
    // folder again to show it.
    home_->MakeFile("music/Nirvana/Bleach/folder.jpg",
                    testing::EncodedPicture(QSize(40, 30), Qt::yellow));
    window_->CoverSaved();  // nothing selected: the first item
    QTRY_COMPARE(contents->data(contents->index(0), Qt::DecorationRole)
                     .value<QImage>()
                     .pixelColor(5, 5),
                 QColor(Qt::yellow));
  }

  void PlayMenuIsNamedAfterThePlayer_data() {
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("status");
    QTest::newRow("vlc") << true << QStringLiteral("&VLC media player")
                         << QString();
    QTest::newRow("none") << false << QStringLiteral("&Play")
                          << QStringLiteral("Unknown player");
  }
  void PlayMenuIsNamedAfterThePlayer() {
    QFETCH(bool, found);
    QFETCH(QString, caption);
    QFETCH(QString, status);
    // The fake player is set before Start, because the window already looks for a player as it
    // starts. The menu title is waited for, since the answer comes later.
    shell_.player = {found, "vlc --started-from-file %U", "VLC media player",
                     "vlc"};
    Start();
    QTRY_COMPARE(window_->main_menu().play->title(), caption);
    // Once more after the start, when the tree's first item (chosen as it
    // took the focus) may have listed the Favorites in the same part.
    window_->status_panes()->SetText(kListCountPart, QString());
    window_->DetectPlayer();
    // A fixed wait is used because the row with a player expects an empty text. A retrying check
    // would pass at once, before a late message could come.
    QTest::qWait(100);
    QCOMPARE(window_->status_panes()->Text(kListCountPart), status);
  }

  void OpenFolderOpensTheCurrentAlbum() {
    Start();
    window_->RunCommand(kOpenFolder);
    QVERIFY(shell_.files.empty());  // no album shown yet
    SelectAlbum("Cream - Wheels");
    window_->RunCommand(kOpenFolder);
    QCOMPARE(shell_.files.at(0).path, home_->Path("music/Cream/Wheels"));
  }

  void AcceleratorsActFromEveryPane() {
    Start();
    SelectAlbum("Nirvana - Nevermind");
    SearchBox* search = window_->status_panes()->search_box();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("abc"));
    // A line edit would normally take Ctrl+A and select its own text. Here the window's command
    // has to win and select the album's two tracks.
    QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(window_->contents_view()->SelectedRows().size(), size_t{2});
    QCOMPARE(search->selectedText(), QString());  // the box kept its text
    QCOMPARE(search->text(), QStringLiteral("abc"));
    window_->contents_view()->setFocus();
    QTest::keyClick(window_->contents_view(), Qt::Key_F1);
    QCOMPARE(window_->browse()->list_source(), ListSource::kFavorites);
    // The focus is in the contents list at this point, so Alt+S has to bring it back to the search
    // box.
    QTest::keyClick(window_->contents_view(), Qt::Key_S, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), search);
  }

  void ExpandAndCollapseAllChangeTheArtistsOnly() {
    Start();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    AlbumTreeView* tree = window_->album_tree();
    const QModelIndex music = tree->music_root();
    const QModelIndex bleach = tree->tree_model()->AlbumIndex(
        window_->album_store()->FindAlbum("Nirvana - Bleach"));
    // Only the direct children of Music are counted, and each open one adds 1. The library has two
    // artists, so the count is 2 with all open and 0 with all closed.
    const auto artists_open = [&] {
      int open = 0;
      for (int row = 0; row < tree->model()->rowCount(music); ++row) {
        open += tree->isExpanded(tree->model()->index(row, 0, music));
      }
      return open;
    };
    window_->RunCommand(kExpandAll);
    QCOMPARE(artists_open(), 2);
    QVERIFY(tree->isExpanded(music));
    // An item under a closed parent has an empty visualRect, so this shows both that the artist is
    // open and that the layout is up to date without waiting for the event loop.
    QVERIFY(!tree->visualRect(bleach).isEmpty());  // laid out at once
    QCOMPARE(tree->indexAt(tree->visualRect(bleach).center()), bleach);
    window_->RunCommand(kCollapseAll);
    QCOMPARE(artists_open(), 0);
    QVERIFY(tree->isExpanded(music));
    QVERIFY(tree->visualRect(bleach).isEmpty());
    tree->scrollTo(bleach);  // reveals it again, opening its artist
    QVERIFY(tree->isExpanded(bleach.parent()));
    QVERIFY(!tree->visualRect(bleach).isEmpty());
  }

  void TabCyclesThePanes_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("tab") << static_cast<int>(Qt::Key_Tab)
                         << static_cast<int>(Qt::NoModifier);
    // Qt reports Shift+Tab as Key_Backtab with Shift held, not as Key_Tab. With only two panes to
    // go round, both directions lead to the same place, so one set of checks serves both rows.
    QTest::newRow("shift+tab") << static_cast<int>(Qt::Key_Backtab)
                               << static_cast<int>(Qt::ShiftModifier);
  }
  void TabCyclesThePanes() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    const auto tab = [&](QWidget* pane) {
      QTest::keyClick(pane, static_cast<Qt::Key>(key),
                      static_cast<Qt::KeyboardModifiers>(modifiers));
    };
    Start();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    SelectAlbum("Nirvana - Nevermind");
    AlbumTreeView* tree = window_->album_tree();
    // The album is remembered so that the way back can be checked: the tree must get the focus
    // with the same album still selected, and must not be moved a row down.
    const QModelIndex album = tree->currentIndex();
    ContentsView* view = window_->contents_view();
    tree->setFocus();
    tab(tree);
    QCOMPARE(QApplication::focusWidget(), view);
    // The Down that Tab sends lands on the first item.
    QCOMPARE(view->SelectedRows(), std::vector<int>{0});
    tab(view);
    QCOMPARE(QApplication::focusWidget(), tree);
    QCOMPARE(tree->selectionModel()->selectedIndexes(), QModelIndexList{album});
    QCOMPARE(view->SelectedRows(), std::vector<int>{0});
    // In the List view: the store list and the ContentsList.
    window_->RunCommand(kListView);
    QListView* list = window_->album_list();
    // The list needs the focus before its row is set, since a row change without the focus lists
    // nothing.
    list->setFocus();
    list->setCurrentIndex(list->model()->index(
        window_->album_store()->FindAlbum("Nirvana - Nevermind"), 0));
    QCOMPARE(view->contents()->size(), 2);
    tab(list);
    QCOMPARE(QApplication::focusWidget(), view);
    QCOMPARE(view->SelectedRows(), std::vector<int>{0});
    tab(view);
    QCOMPARE(QApplication::focusWidget(), list);
  }

  void TabThenEnterPlaysTheFirstTrack() {
    Start();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    SelectAlbum("Nirvana - Nevermind");
    window_->album_tree()->setFocus();
    // Tab also selects the first of Nevermind's two tracks. Enter therefore finds one selected
    // track and opens that file itself, where no selection would have meant the playlist.
    QTest::keyClick(window_->album_tree(), Qt::Key_Tab);
    QTest::keyClick(window_->contents_view(), Qt::Key_Return);
    QCOMPARE(shell_.files.size(), size_t{1});
    QCOMPARE(shell_.files[0].path,
             home_->Path("music/Nirvana/Nevermind/01 - Teen Spirit.mp3"));
  }

  void KeypadEnterPlaysAsEnterDoes() {
    Start();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    SelectAlbum("Cream - Wheels");
    // The keypad sends Key_Enter while the main key sends Key_Return, so a handler for only one of
    // them would miss the other. Each pane adds one opened file.
    for (QWidget* pane : {static_cast<QWidget*>(window_->album_tree()),
                          static_cast<QWidget*>(window_->contents_view())}) {
      pane->setFocus();
      QTest::keyClick(pane, Qt::Key_Enter, Qt::KeypadModifier);
    }
    QCOMPARE(shell_.files.size(), size_t{2});
  }

  void FocusAloneSelectsNothing() {
    Start();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    AlbumTreeView* tree = window_->album_tree();
    // The focus goes to the contents first, so that the tree really gains it on the next line even
    // if it had it from the start.
    window_->contents_view()->setFocus();
    tree->setFocus();  // as at a start from the cache, the tree built
    QCOMPARE(QApplication::focusWidget(), tree);
    QVERIFY(tree->selectionModel()->selectedIndexes().isEmpty());
    QCOMPARE(window_->browse()->list_source(), ListSource::kOther);
    // Entry 3 follows Play, Enqueue and the separator and depends on the list source. Had the
    // focus alone chosen the Favorites, it would read Remove Favorites.
    std::unique_ptr<QMenu> menu(
        window_->ComposeContextMenu(MenuPane::kContentsList));
    QCOMPARE(menu->actions().at(3)->text(), QStringLiteral("Add to Favorites"));
    // The handling runs once the selection moves.
    QTest::keyClick(tree, Qt::Key_Down);
    QCOMPARE(tree->selectionModel()->selectedIndexes(),
             QModelIndexList{tree->currentIndex()});
    // Where Down lands depends on which item was current before, so either root is accepted, as
    // long as the list source matches it.
    QCOMPARE(window_->browse()->list_source(),
             tree->currentIndex() == tree->favorites_root()
                 ? ListSource::kFavorites
                 : ListSource::kLatest);
  }

  void AClickInTheListViewListsTheAlbum() {
    Start();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    window_->RunCommand(kListView);
    QListView* list = window_->album_list();
    // The list view's rows are the store's rows, so the row found in the store can be used in the
    // view's model directly.
    const QModelIndex row = list->model()->index(
        window_->album_store()->FindAlbum("Nirvana - Nevermind"), 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(row).center());
    QCOMPARE(list->currentIndex(), row);
    const ContentsModel* contents = window_->contents_view()->contents();
    QCOMPARE(contents->size(), 2);
    QCOMPARE(contents->Item(0).record->folder_path,
             home_->Path("music/Nirvana/Nevermind"));
    QCOMPARE(window_->browse()->current_album_folder(),
             home_->Path("music/Nirvana/Nevermind"));
  }

  void TheTreeKeepsItsRowHeightAfterARefresh() {
    Start();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    AlbumTreeView* tree = window_->album_tree();
    // The height is taken before the refresh, as the measure for the rows of the tree that the
    // refresh builds anew.
    const int height = tree->visualRect(tree->music_root()).height();
    QVERIFY(height > 16);  // a 16-pixel icon and a margin
    SelectAlbum("Nirvana - Nevermind");
    tree->setFocus();
    QSignalSpy ready(window_.get(), &MainWindow::libraryReady);
    QTest::keyClick(tree, Qt::Key_F5);
    QVERIFY(ready.wait(5000));
    // The wait lets the work that follows the signal finish before the rows are measured again.
    QTest::qWait(100);
    tree->doItemsLayout();  // every row measured anew
    QCOMPARE(tree->visualRect(tree->music_root()).height(), height);
    QCOMPARE(tree->visualRect(tree->favorites_root()).height(), height);
  }

  void BackReturnsToTheLastThumbnails() {
    Start();
    AlbumTreeView* tree = window_->album_tree();
    window_->RunCommand(kBack);  // nothing yet: only the selection goes
    QVERIFY(!tree->currentIndex().isValid());
    const QModelIndex nirvana = tree->model()->index(1, 0, tree->music_root());
    tree->SelectItem(nirvana);
    ContentsView* view = window_->contents_view();
    Q_EMIT view->clicked(view->contents()->index(1));  // ThumbClick opens it
    QCOMPARE(window_->contents_view()->contents()->form(),
             ContentsForm::kTracks);
    QCOMPARE(window_->browse()->current_album_folder(),
             home_->Path("music/Nirvana/Nevermind"));
    window_->RunCommand(kBack);
    // Back selects the artist node itself and not just any thumbnails, so the current item must be
    // the same index as before.
    QCOMPARE(tree->currentIndex(), nirvana);
    QCOMPARE(view->contents()->form(), ContentsForm::kThumbnails);
    // Music is a command of its own and does not depend on where Back led: it shows all three
    // albums.
    window_->RunCommand(kMusic);
    QCOMPARE(view->contents()->size(), 3);
  }

  void ContextMenus_data() {
    QTest::addColumn<int>("pane");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("enqueue");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("bold");
    // The parts shared by the menus are named once. Each row below puts its own middle between
    // head and tail, so a changed shared entry needs only one edit.
    const QStringList tail = {QStringLiteral("-"),
                              QStringLiteral("Open folder"),
                              QStringLiteral("Create playlist"),
                              QStringLiteral("Get album cover"),
                              QStringLiteral("-"),
                              QStringLiteral("Exit")};
    const QStringList head = {QStringLiteral("Play"), QStringLiteral("Enqueue"),
                              QStringLiteral("-")};
    const QStringList views = {QStringLiteral("Tree View"),
                               QStringLiteral("List View"), QStringLiteral("-"),
                               QStringLiteral("Add to Favorites")};
    QTest::newRow("tree") << static_cast<int>(MenuPane::kAlbumTree) << 0 << 0
                          << head + views + tail << QStringLiteral("Tree View")
                          << QStringLiteral("Play");
    QTest::newRow("album list")
        << static_cast<int>(MenuPane::kAlbumList) << 0 << 1
        << head + views + tail << QStringLiteral("List View")
        << QStringLiteral("Enqueue");
    QTest::newRow("favorites")
        << static_cast<int>(MenuPane::kContentsList) << 1 << 0
        << head + QStringList{QStringLiteral("Remove Favorites")} + tail
        << QString() << QStringLiteral("Play");
    QTest::newRow("latest")
        << static_cast<int>(MenuPane::kContentsList) << 2 << 0
        << head + QStringList{QStringLiteral("Increase time")} + tail
        << QString() << QStringLiteral("Play");
    QTest::newRow("contents")
        << static_cast<int>(MenuPane::kContentsList) << 0 << 0
        << head +
               QStringList{QStringLiteral("Add to Favorites"),
                           QStringLiteral("Transfer files")} +
               tail
        << QString() << QStringLiteral("Play");
  }
  void ContextMenus() {
    QFETCH(int, pane);
    QFETCH(int, source);
    QFETCH(int, enqueue);
    QFETCH(QStringList, items);
    QFETCH(QString, checked);
    QFETCH(QString, bold);
    std::vector<int> run;
    // The menu is built without a window. The pane decides which view is checked, the source which
    // entry about favorites or time appears, and the enqueue flag which entry is the bold default.
    std::unique_ptr<QMenu> menu(
        BuildContextMenu(static_cast<MenuPane>(pane), source, enqueue,
                         [&](int id) { run.push_back(id); }));
    QStringList texts;
    QString checked_text;
    for (QAction* action : menu->actions()) {
      texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
      if (action->isChecked()) checked_text = action->text();
    }
    QCOMPARE(texts, items);
    QCOMPARE(checked_text, checked);
    QCOMPARE(menu->defaultAction()->text(), bold);
    // The head takes up entries 0 to 2, so entry 3 is the first one special to the row. Triggering
    // it must call the callback exactly once.
    menu->actions()[3]->trigger();
    QCOMPARE(run.size(), size_t{1});
  }

  void MinimisingAddsTheTrayIcon() {
    Start();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    window_->showMinimized();
    QTRY_VERIFY(window_->isMinimized());
    QVERIFY(window_->tray_icon()->isVisible());
    // No tray on this desktop: the window stays on the taskbar.
    QTest::qWait(20);
    QVERIFY(window_->isVisible());
    // Trigger is a plain click on the icon. It restores the window and takes the icon away again,
    // which undoes both effects of minimising.
    window_->TrayActivated(QSystemTrayIcon::Trigger);
    QTRY_VERIFY(!window_->isMinimized());
    QVERIFY(!window_->tray_icon()->isVisible());
  }

  void TrayRightClickShowsTheTrayMenu() {
    Start();
    window_->TrayActivated(QSystemTrayIcon::Context);
    // The checks run while the menu is open, so it has to be shown without waiting for a choice.
    // It is closed at the end for the same reason.
    QVERIFY(window_->tray_menu());
    QStringList texts;
    for (QAction* action : window_->tray_menu()->actions()) {
      texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    QCOMPARE(texts, QStringList({QStringLiteral("Restore"), QStringLiteral("-"),
                                 QStringLiteral("Random Album"),
                                 QStringLiteral("Random Tracks"),
                                 QStringLiteral("-"), QStringLiteral("Exit")}));
    window_->tray_menu()->close();
  }

  void AVanishedAlbumAsksFirst() {
    Start();
    home_.get();
    const std::string folder = home_->Path("music/Cream/Wheels");
    QCOMPARE(std::system(("rm -rf '" + folder + "'").c_str()), 0);
    AlbumTreeView* tree = window_->album_tree();
    // Selecting the album is enough to bring up the warning, with no Play needed. One prompt is
    // expected for one selection.
    tree->SelectItem(tree->tree_model()->AlbumIndex(
        window_->album_store()->FindAlbum("Cream - Wheels")));
    QCOMPARE(prompter_.prompts.size(), size_t{1});
    QCOMPARE(prompter_.prompts[0].caption, std::string("Warning"));
    // The list is left empty and the status part counts zero, so nothing from an earlier list can
    // pass for tracks of the vanished album.
    QCOMPARE(window_->contents_view()->contents()->size(), 0);
    QCOMPARE(window_->status_panes()->Text(kListCountPart),
             QStringLiteral("Files : 0"));
  }
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::BrowseWindowTest)
#include "browse_window_test.moc"
