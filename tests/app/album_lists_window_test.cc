// SPDX-License-Identifier: GPL-3.0-or-later
// Latest, Favorites, the SearchBox and the random picks, through the real
// window with the fake Shell and a fixed clock and tick.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <map>

#include "app/album_list_commands.h"
#include "app/album_tree_view.h"
#include "app/browse_controller.h"
#include "app/commands.h"
#include "app/contents_view.h"
#include "app/cover_display.h"
#include "app/main_window.h"
#include "app/status_panes.h"
#include "common/clock.h"
#include "common/random.h"
#include "library/album_store.h"
#include "library/library_files.h"
#include "library/library_loader.h"
#include "support/fake_prompter.h"
#include "support/fake_shell.h"
#include "support/fifo_watchdog.h"
#include "support/settings_values.h"
#include "support/test_home.h"
#include "support/window_fixture.h"

namespace vellumix {
namespace {

using testing::Texts;
using testing::Write;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Which track each byte of a track index draws, by the rules written out
// plainly: a line holds the LF before it and its bytes up to its own LF;
// album lines, the first line and the last LF draw again (empty).
std::vector<std::string> ByteOwners(const std::string& index) {
  // For "/a", CR, LF, "\t" (a backslash and the letter t), CR, LF the result is empty for bytes 0
  // to 2, "/a/t" for bytes 3 to 6 and empty for byte 7. Byte 3, the album line's LF, already
  // belongs to the track below it, and byte 7 belongs to no line because none follows.
  std::vector<std::string> owners(index.size());
  std::string album;
  size_t start = 0;
  bool first = true;
  while (start < index.size()) {
    // Without a further LF the line runs to the end of the index. The next start is then one past
    // the size, which ends the loop.
    const size_t lf = index.find('\n', start);
    const size_t end = lf == std::string::npos ? index.size() : lf;
    // The text stops at the CR while `end` stops at the LF, so the CR is left out of the name but
    // still counts among the bytes that draw the track. This relies on CR LF line ends, as the
    // indexes in these tests have.
    const std::string line =
        index.substr(start, index.find('\r', start) - start);
    // The first line is an album line whatever it begins with, since no album stands above it that
    // a track could belong to.
    if (first || line.empty() || line[0] != '\\') {
      album = line;
    } else {
      // `start - 1` is the LF of the line before. It cannot wrap below zero, because the first
      // line, where `start` is 0, takes the other branch.
      for (size_t at = start - 1; at < end; ++at) {
        owners[at] = album + "/" + line.substr(1);
      }
    }
    first = false;
    start = end + 1;
  }
  return owners;
}

}  // namespace

// QtTest runs each private slot that takes no arguments as a test, with init() before it and
// cleanup() after it, and once per row where a slot of the same name ending in _data supplies
// rows. The helpers therefore sit in the plain private section. Settings and files meant to be
// there at startup are written before Start(); an index replaced by hand is written after it.
class AlbumListsWindowTest : public QObject, public testing::WindowFixture {
  Q_OBJECT

 private Q_SLOTS:
  void init() {
    SetUp({.ready = Ready::kTrackIndex, .fake_clock = true});
    // The clock has to agree with the folder times that MakeMusic() is about to produce on the
    // real disk, since Latest sets the two against each other.
    clock_.file_time = SystemClock().FileTimeNow();
    shell_.player = {true, "vlc %U", "VLC media player", "vlc"};
    // With 0 an album is shown by its last folder alone, as "Help". A test that needs 1, which
    // shows "Nirvana - 1991 - Nevermind", writes it again before Start().
    Write(*store_, "SchemeAlbum", 0);
    Write(*store_, "ThumbShow", 0);
    // This puts Heat, which lies one level below "# OST", among the special folders rather than
    // under an artist.
    store_->ReplaceList(SettingsList::kSpecial, {"# OST"});
    // Four albums with six tracks. The counts expected later follow from this: 4 albums in Latest,
    // 6 hits for "mp3", and 10 rows when albums and tracks are listed together.
    MakeMusic({"Nirvana/1991 - Nevermind/01 - Smells Like Teen Spirit.mp3",
               "Nirvana/1991 - Nevermind/02 - In Bloom.mp3",
               "Beatles/Help/01 - Help.mp3", "Beatles/Help/02 - Yesterday.mp3",
               "# OST/Heat/01 Main Title.mp3",
               "Band/Live.2003/01 - Intro.mp3"});
  }
  void cleanup() { TearDown(); }

  // Ten days are more than one week and less than two, so a one-week span finds nothing and the
  // list has to widen to two before it shows the four albums. File times count in units of 100 ns,
  // hence the factor of 10,000,000 per second; the ULL operand keeps the product in 64 bits.
  void LatestWidensAndRemembersTheWeeks() {
    // The folders were made just now; the clock says ten days later.
    clock_.file_time += 10ULL * 24 * 3600 * 10000000;
    Start();
    AlbumTreeView* tree = window_->album_tree();
    tree->SelectItem(tree->latest_root());
    const ContentsModel* contents = window_->contents_view()->contents();
    QCOMPARE(window_->status_panes()->Text(kListCountPart),
             QStringLiteral("Albums : 4   (2 weeks)"));
    QCOMPARE(contents->form(), ContentsForm::kUnsortedAlbums);
    QCOMPARE(contents->size(), 4);
    QCOMPARE(contents->data(contents->index(0), ContentsModel::kImageRole),
             QVariant(int{kLatestImage}));
    QVERIFY(window_->browse()->album_list_flag());
    QCOMPARE(window_->browse()->list_source(), ListSource::kLatest);
    // One more week brings in no further album, so only the number of weeks in the status text may
    // change.
    window_->RunCommand(kIncreaseTime);
    QCOMPARE(window_->status_panes()->Text(kListCountPart),
             QStringLiteral("Albums : 4   (3 weeks)"));
    // Leaving Latest and coming back lists it afresh. Had the span been worked out anew, the text
    // would say 2 weeks again.
    tree->SelectItem(tree->music_root());
    tree->SelectItem(tree->latest_root());
    QCOMPARE(window_->status_panes()->Text(kListCountPart),
             QStringLiteral("Albums : 4   (3 weeks)"));
    // Newest first.
    const AlbumRef first = contents->Item(0).record;
    // Equal times pass, because folders made in quick succession can share one.
    for (int row = 1; row < contents->size(); ++row) {
      QVERIFY(contents->Item(row).record->folder_time <= first->folder_time);
    }
  }

  // `entry` is a path relative to the test home, and `shown` is the item text expected for it, or
  // a null string when the entry finds no album.
  void FavoritesShowWhatTheFileHolds_data() {
    QTest::addColumn<int>("scheme");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("shown");
    QTest::newRow("album") << 0 << QStringLiteral("music/Beatles/Help")
                           << QStringLiteral("Help");
    QTest::newRow("track") << 0
                           << QStringLiteral("music/Beatles/Help/01 - Help.mp3")
                           << QStringLiteral("Help \\ 01 - Help.mp3");
    // No folder "moved" exists. The entry still finds Heat, so an entry is matched by the album
    // key its path yields and not by the whole path.
    QTest::newRow("special, moved")
        << 0 << QStringLiteral("moved/Heat/01 Main Title.mp3")
        << QStringLiteral("Heat \\ 01 Main Title.mp3");
    // The full stop must not make the last folder look like a file name with an extension, which
    // would turn the album entry into a track of "Band".
    QTest::newRow("full stop in the folder")
        << 0 << QStringLiteral("music/Band/Live.2003")
        << QStringLiteral("Live.2003");
    // Under scheme 1 the key takes in the artist's folder too, so both of the last two folders
    // have to survive the move for the album to be found.
    QTest::newRow("scheme 1, moved")
        << 1 << QStringLiteral("old/Nirvana/1991 - Nevermind")
        << QStringLiteral("Nirvana - 1991 - Nevermind");
    QTest::newRow("gone") << 0 << QStringLiteral("music/Gone/x.mp3")
                          << QString();
  }
  void FavoritesShowWhatTheFileHolds() {
    QFETCH(int, scheme);
    QFETCH(QString, entry);
    QFETCH(QString, shown);
    Write(*store_, "SchemeAlbum", scheme);
    // Text after the last line end is no entry; an empty line finds none.
    home_->MakeFile("home/Documents/vellumix.m3u",
                    home_->Path(entry.toStdString()) + "\r\n\r\n" +
                        home_->Path("music/Beatles/Help"));
    // The file now holds the entry, an empty line and the path of Help without a line end. If that
    // last piece counted, there would be a second item and the status would say 2.
    Start();
    AlbumTreeView* tree = window_->album_tree();
    tree->SelectItem(tree->favorites_root());
    const ContentsModel* contents = window_->contents_view()->contents();
    QCOMPARE(Texts(contents),
             shown.isEmpty() ? QStringList() : QStringList({shown}));
    QCOMPARE(window_->status_panes()->Text(kListCountPart),
             QStringLiteral("Files : %1").arg(shown.isEmpty() ? 0 : 1));
    QCOMPARE(contents->form(), ContentsForm::kSortedAlbums);
    QCOMPARE(window_->browse()->list_source(), ListSource::kFavorites);
    if (!shown.isEmpty()) {
      QCOMPARE(
          contents->data(contents->index(0), ContentsModel::kImageRole),
          QVariant(shown.contains(QStringLiteral(" \\ ")) ? int{kFavoritesImage}
                                                          : int{kMusicImage}));
    }
  }

  // Follows one file through adding from a track list, adding from an album list, an edit by hand,
  // removing and playing. Its bytes are compared after the steps, since the list alone would not
  // show lines that match no album.
  void AddingAndRemovingFavorites() {
    Start();
    const std::string file = home_->Path("home/Documents/vellumix.m3u");
    AlbumTreeView* tree = window_->album_tree();
    tree->SelectItem(tree->favorites_root());  // creates the file empty
    QCOMPARE(testing::ReadFile(file), std::string());
    // Tracks of one album: the selected ones, as absolute paths.
    SelectAlbum("Help");
    ContentsView* view = window_->contents_view();
    // Row 1 of Help is "02 - Yesterday.mp3". Only that row is selected, so the first track must
    // stay out of the file.
    view->selectionModel()->select(view->contents()->index(1),
                                   QItemSelectionModel::Select);
    window_->RunCommand(kAddToFavorites);
    // An album list: the whole album, twice.
    window_->album_store();
    tree->SelectItem(tree->latest_root());
    // The row is looked up by its text because the order in Latest depends on the folders' times.
    const int live =
        Texts(view->contents()).indexOf(QStringLiteral("Live.2003"));
    view->selectionModel()->select(view->contents()->index(live),
                                   QItemSelectionModel::Select);
    window_->RunCommand(kAddToFavorites);
    window_->RunCommand(kAddToFavorites);
    const std::string help = home_->Path("music/Beatles/Help");
    const std::string band = home_->Path("music/Band/Live.2003");
    QCOMPARE(testing::ReadFile(file),
             help + "/02 - Yesterday.mp3\r\n" + band + "\r\n" + band + "\r\n");
    // An entry of an album that is gone, by hand; then the list.
    const std::string gone = home_->Path("music/Gone/x.mp3");
    home_->MakeFile("home/Documents/vellumix.m3u",
                    testing::ReadFile(file) + gone + "\r\n");
    // Selecting the root again reads the file anew. It has four lines now, but the list shows
    // three, because the album of the last line does not exist.
    tree->SelectItem(tree->favorites_root());
    QCOMPARE(Texts(view->contents()),
             QStringList({QStringLiteral("Help \\ 02 - Yesterday.mp3"),
                          QStringLiteral("Live.2003"),
                          QStringLiteral("Live.2003")}));
    // Removing one duplicate and the track keeps the other and the entry
    // whose album is gone.
    view->selectionModel()->select(view->contents()->index(0),
                                   QItemSelectionModel::Select);
    // Rows 0 and 2 stand for the lines Yesterday and the second Live.2003. Of the four lines, one
    // Live.2003 and the hidden one must remain, so removal may neither drop all equal lines nor
    // rewrite the file from what the list shows.
    view->selectionModel()->select(view->contents()->index(2),
                                   QItemSelectionModel::Select);
    window_->RunCommand(kRemoveFavorites);
    QCOMPARE(Texts(view->contents()),
             QStringList({QStringLiteral("Live.2003")}));
    QCOMPARE(testing::ReadFile(file), band + "\r\n" + gone + "\r\n");
    // Played, a favourite album goes to the player as its tracks; the file
    // keeps its folder line.
    QVERIFY(testing::RunAndHandOver(window_.get(), kPlay));
    QCOMPARE(testing::ReadFile(home_->Path("cache/vellumix/temp.m3u")),
             band + "/01 - Intro.mp3\r\n");
    QCOMPARE(testing::ReadFile(file), band + "\r\n" + gone + "\r\n");
  }

  void AlbumItemsOfListsPlayTheirTracks_data() {
    QTest::addColumn<QString>("list");
    QTest::newRow("latest") << QStringLiteral("latest");
    QTest::newRow("favorites") << QStringLiteral("favorites");
    QTest::newRow("search") << QStringLiteral("search");
  }
  // The three lists are filled in different ways but must hand the player the same queue: the two
  // tracks of Help in order, with no line for the folder itself.
  void AlbumItemsOfListsPlayTheirTracks() {
    QFETCH(QString, list);
    const std::string help = home_->Path("music/Beatles/Help");
    home_->MakeFile(
        "home/Documents/vellumix.m3u",
        help + "\r\n" + home_->Path("music/Band/Live.2003") + "\r\n");
    Start();
    AlbumTreeView* tree = window_->album_tree();
    if (list == QStringLiteral("latest")) {
      tree->SelectItem(tree->latest_root());
    } else if (list == QStringLiteral("favorites")) {
      tree->SelectItem(tree->favorites_root());
    } else {
      Search(QStringLiteral("beatles"));
    }
    ContentsView* view = window_->contents_view();
    const int row = Texts(view->contents()).indexOf(QStringLiteral("Help"));
    QVERIFY(row >= 0);
    // ClearAndSelect drops any selection the list came with, which leaves exactly one item to be
    // played.
    view->selectionModel()->select(view->contents()->index(row),
                                   QItemSelectionModel::ClearAndSelect);
    QVERIFY(testing::RunAndHandOver(window_.get(), kPlay));
    const std::string queue = home_->Path("cache/vellumix/temp.m3u");
    QCOMPARE(testing::ReadFile(queue),
             help + "/01 - Help.mp3\r\n" + help + "/02 - Yesterday.mp3\r\n");
    // One item of a list: the list is played, not a file.
    QCOMPARE(shell_.files.size(), size_t{1});
    QCOMPARE(shell_.files[0].path, queue);
    QCOMPARE(shell_.refused, std::vector<std::string>{});
    QCOMPARE(shell_.played.size(), size_t{2});
  }

  void FavoritesThatCannotChangeSayWhy_data() {
    QTest::addColumn<bool>("fifo");  // else locked by another instance
    QTest::addColumn<QString>("status");
    QTest::newRow("FIFO") << true
                          << QStringLiteral(
                                 "The favorites file is not a regular file");
    QTest::newRow("locked")
        << false
        << QStringLiteral("The favorites file is locked by another program");
  }
  // The window starts with a good file, which is then replaced or locked behind its back. Remove
  // and Add must each report the reason and leave both the list and the file as they were.
  void FavoritesThatCannotChangeSayWhy() {
    QFETCH(bool, fifo);
    QFETCH(QString, status);
    const std::string file = home_->Path("home/Documents/vellumix.m3u");
    const std::string contents = home_->Path("music/Beatles/Help") + "\r\n";
    home_->MakeFile("home/Documents/vellumix.m3u", contents);
    Start();
    AlbumTreeView* tree = window_->album_tree();
    tree->SelectItem(tree->favorites_root());
    ContentsView* view = window_->contents_view();
    QCOMPARE(Texts(view->contents()), QStringList({QStringLiteral("Help")}));
    // Frees a reader blocked in the FIFO's open, so that a fault fails the
    // test instead of hanging it.
    testing::FifoWatchdog watchdog(std::chrono::milliseconds(3000));
    int held = -1;
    if (fifo) {
      QCOMPARE(unlink(file.c_str()), 0);
      // The regular file has to be unlinked first so that the FIFO can take its path. Opening a
      // FIFO to read blocks until a writer comes, and here none would without the watchdog.
      QVERIFY(watchdog.Add(file));
      watchdog.Start();
    } else {
      // A flock() lock belongs to the open file description and not to the process. This
      // descriptor therefore conflicts with the window's own open of the file, just as one held by
      // another program would. Read access is enough for an exclusive lock.
      held = open(file.c_str(), O_RDONLY | O_CLOEXEC);
      QCOMPARE(flock(held, LOCK_EX | LOCK_NB), 0);
    }
    QElapsedTimer timer;
    timer.start();
    view->SelectAll();
    window_->RunCommand(kRemoveFavorites);
    QCOMPARE(window_->status_panes()->Text(kListCountPart), status);
    QCOMPARE(Texts(view->contents()), QStringList({QStringLiteral("Help")}));
    SelectAlbum("Help");
    view->SelectAll();
    // The text of the failed removal is still in the status bar. Emptying it first makes the next
    // check prove that adding reports the reason too.
    window_->status_panes()->SetText(kListCountPart, QString());
    window_->RunCommand(kAddToFavorites);
    QCOMPARE(window_->status_panes()->Text(kListCountPart), status);
    // A FIFO also cannot be read, so selecting Favorites shows the reason and an empty list. The
    // watchdog must not have fired, which shows that no open was stuck waiting for it.
    if (fifo) {
      tree->SelectItem(tree->favorites_root());
      QCOMPARE(window_->status_panes()->Text(kListCountPart), status);
      QCOMPARE(view->contents()->size(), 0);
      watchdog.Stop();
      QVERIFY(!watchdog.fired());
      struct stat info;
      // lstat() looks at the path without opening it. It must still be a FIFO, which rules out
      // that a save renamed a new regular file over it.
      QVERIFY(lstat(file.c_str(), &info) == 0 && S_ISFIFO(info.st_mode));
    } else {
      QCOMPARE(testing::ReadFile(file), contents);
      close(held);
    }
    // Bounds the locked case as well: a command that waited for the lock would never return, since
    // this test holds it until the end.
    QVERIFY(timer.elapsed() < 5000);
  }

  void StartRemovesLeftoversOfTheFavoritesFile() {
    const pid_t ended = fork();
    // _exit() leaves the child at once, without running the exit handlers and static destructors
    // it has inherited from the test process.
    if (ended == 0) _exit(0);
    // Until it is waited for, an ended child remains as a zombie and its process id still counts
    // as existing. Only after this call does the id stand for a process that is gone.
    waitpid(ended, nullptr, 0);
    const std::string dead = std::to_string(ended);
    const std::string gone =
        "home/Documents/vellumix.m3u.tmp-" + dead + "-5f3a-0";
    // Each name misses the pattern in one respect: the favorites file itself, a temporary file
    // whose process (this one) is still running, a temporary file of another document, and a name
    // with one character too many at its end.
    const std::string kept[] = {
        "home/Documents/vellumix.m3u",
        "home/Documents/vellumix.m3u.tmp-" + std::to_string(getpid()) + "-1-0",
        "home/Documents/letter.odt.tmp-" + dead + "-5f3a-0",
        "home/Documents/vellumix.m3u.tmp-" + dead + "-5f3a-0~",
    };
    home_->MakeFile(gone, "/half");
    for (const std::string& name : kept) home_->MakeFile(name, "/m\r\n");
    Start();
    QVERIFY(!QFileInfo::exists(Q(home_->Path(gone))));
    for (const std::string& name : kept) {
      QVERIFY2(testing::ReadFile(home_->Path(name)) == "/m\r\n", name.c_str());
    }
  }

  void Searches_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    // Every word has to match, but not in the same place: "nirvana" is found in the folder path
    // and "teen" in the file name. "02 - In Bloom.mp3" has only the first, so it is left out.
    QTest::newRow("nirvana teen")
        << QStringLiteral("nirvana teen")
        << QStringList({QStringLiteral(
               "1991 - Nevermind \\ 01 - Smells Like Teen Spirit.mp3")});
    QTest::newRow("two blanks")
        << QStringLiteral("Nirvana  teen")
        << QStringList({QStringLiteral(
               "1991 - Nevermind \\ 01 - Smells Like Teen Spirit.mp3")});
    // A repeated word is met by the same text twice. "02 - Yesterday.mp3" is a hit through its
    // folder alone, and no item for the album itself is expected.
    QTest::newRow("help help")
        << QStringLiteral("help help")
        << QStringList({QStringLiteral("Help \\ 01 - Help.mp3"),
                        QStringLiteral("Help \\ 02 - Yesterday.mp3")});
  }
  void Searches() {
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    Start();
    const ContentsModel* contents = Search(text);
    QCOMPARE(Texts(contents), found);
    QCOMPARE(window_->status_panes()->Text(kListCountPart),
             QStringLiteral("Files : %1").arg(contents->size()));
    QVERIFY(window_->browse()->album_list_flag());
    QCOMPARE(window_->browse()->list_source(), ListSource::kOther);
    // The capital N of the "two blanks" row comes out small, while both blanks stay in the box.
    QCOMPARE(window_->status_panes()->search_box()->text(), text.toLower());
  }

  void ARootPathWordListsEveryAlbum() {
    Start();
    const QStringList texts = Texts(Search(QStringLiteral("music")));
    // Every album of the root, each directly above all its tracks.
    QCOMPARE(texts.size(), 10);
    QCOMPARE(texts.indexOf(QStringLiteral("Help")) + 1,
             texts.indexOf(QStringLiteral("Help \\ 01 - Help.mp3")));
    QCOMPARE(texts.indexOf(QStringLiteral("Heat")) + 1,
             texts.indexOf(QStringLiteral("Heat \\ 01 Main Title.mp3")));
    QCOMPARE(texts.indexOf(QStringLiteral("Live.2003")) + 1,
             texts.indexOf(QStringLiteral("Live.2003 \\ 01 - Intro.mp3")));
  }

  // "mp3" occurs in the file names and in no album folder, so the six tracks are listed without
  // any album item.
  void EveryMp3AndItsPlaylist() {
    Start();
    const ContentsModel* contents = Search(QStringLiteral("mp3"));
    QCOMPARE(contents->size(), 6);
    for (int row = 0; row < contents->size(); ++row) {
      QCOMPARE(contents->data(contents->index(row), ContentsModel::kImageRole),
               QVariant(int{kSearchImage}));
    }
    window_->RunCommand(kPlay);
    const std::string queue =
        testing::ReadFile(home_->Path("cache/vellumix/temp.m3u"));
    // The line end belongs to the text looked for, so the path must close its line and not merely
    // begin a longer one.
    QVERIFY(
        queue.find(home_->Path("music/Band/Live.2003/01 - Intro.mp3\r\n")) !=
        std::string::npos);
  }

  // The box is driven directly because a blank search announces no result: Search() would wait its
  // full five seconds and warn.
  void BlankSearchesChangeNothing() {
    Start();
    SelectAlbum("Help");
    SearchBox* box = window_->status_panes()->search_box();
    for (const char* text : {"", "   "}) {
      box->setText(QString::fromUtf8(text));
      QTest::keyClick(box, Qt::Key_Return);
      // Lets the event loop run long enough for a search started by mistake to replace the two
      // tracks of Help.
      QTest::qWait(50);
      QCOMPARE(window_->contents_view()->contents()->size(), 2);
    }
  }

  void ASearchWithoutAnIndexFindsNothing() {
    Start();
    // The file goes only after Start(), so the window may already have read it ahead. Either way,
    // the search must still end and list nothing.
    QFile::remove(Q(TrackIndexPath("vellumix")));
    const ContentsModel* contents = Search(QStringLiteral("help"));
    QCOMPARE(contents->size(), 0);
    QCOMPARE(window_->status_panes()->Text(kListCountPart),
             QStringLiteral("Files : 0"));
  }

  void TheIndexIsReadAheadOfTheFirstSearch() {
    Start();
    const std::string path = TrackIndexPath("vellumix");
    const auto& cache = window_->album_lists()->index_cache();
    // Peek() is polled while the event loop runs, because the reading goes on in the background
    // and no search has asked for it.
    QTRY_VERIFY(cache->Peek(path) != nullptr);
    // The albums' directory the search attaches its hits with, likewise.
    QTRY_VERIFY(window_->album_lists()->directory()->ready());
    // A Refresh writes a new index, which is read ahead in turn.
    QSignalSpy indexed(window_->loader(), &LibraryLoader::trackIndexWritten);
    window_->RunCommand(kRefresh);
    QVERIFY(indexed.wait(5000));
    // The signal tells only that the file has been written. Reading it follows, so the cache is
    // polled once more.
    QTRY_VERIFY(cache->Peek(path) != nullptr);
    QVERIFY(cache->Peek(path)->line_count() > 0);
  }

  // Tens of thousands of hits: more than the list lays out at a time.
  void ALargeSearchListsEveryHitInOrder() {
    Start();
    window_->show();
    // The window must really be on the screen: the checks below depend on keyboard focus and on
    // which rows have been laid out.
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    const Songs songs = WriteSongs(kSongsPerAlbum);
    const ContentsModel* contents = Search(QStringLiteral("song"));
    QCOMPARE(window_->status_panes()->Text(kListCountPart),
             QStringLiteral("Files : %1").arg(songs.texts.size()));
    ContentsView* view = window_->contents_view();
    // The search leaves the focus in the SearchBox and no item current or
    // selected.
    QCOMPARE(QApplication::focusWidget(),
             window_->status_panes()->search_box());
    QVERIFY(!view->currentIndex().isValid());
    QVERIFY(view->SelectedRows().empty());
    // End reaches the last hit before the rows are all laid out; Home the
    // first again.
    const QModelIndex last = contents->index(contents->size() - 1);
    // An invalid rectangle means that the row has no layout yet. This makes sure that the End key
    // is tried while the list is still unfinished.
    QVERIFY(!view->visualRect(last).isValid());
    view->setFocus();
    QTest::keyClick(view, Qt::Key_End);
    QCOMPARE(view->currentIndex(), last);
    // Being current is not enough; the list must also have scrolled so that the last hit is in
    // view.
    QVERIFY(view->viewport()->rect().intersects(view->visualRect(last)));
    QTest::keyClick(view, Qt::Key_Home);
    QCOMPARE(view->currentIndex().row(), 0);
    QCOMPARE(Texts(contents), songs.texts);
  }

  // A listing that comes while the hits are found, or as soon as they are
  // listed, is the one that stays.
  void ALaterListingSupersedesALargeSearch_data() {
    QTest::addColumn<bool>("search_again");
    QTest::addColumn<bool>("listed_first");
    // The rows cover the two moments at which a new listing can come in, while the hits are being
    // found and just after they are listed, and the two kinds of listing that can replace them.
    QTest::newRow("second search") << true << false;
    QTest::newRow("album while finding") << false << false;
    QTest::newRow("album once listed") << false << true;
  }
  void ALaterListingSupersedesALargeSearch() {
    QFETCH(bool, search_again);
    QFETCH(bool, listed_first);
    Start();
    WriteSongs(kSongsPerAlbum);
    SearchBox* box = window_->status_panes()->search_box();
    QSignalSpy listed(window_->album_lists(), &AlbumListCommands::searchListed);
    box->setText(QStringLiteral("song"));
    QTest::keyClick(box, Qt::Key_Return);  // its hits are still being found
    if (listed_first) QVERIFY(listed.wait(5000));
    const ContentsModel* contents = window_->contents_view()->contents();
    if (search_again) {
      // The songs of each album are numbered 00000 to 12499, so "12345" matches exactly one in
      // each of the four albums.
      Search(QStringLiteral("12345"));
      QTest::qWait(50);
      QCOMPARE(
          Texts(contents),
          QStringList({QStringLiteral("1991 - Nevermind \\ 12345 - Song.mp3"),
                       QStringLiteral("Heat \\ 12345 - Song.mp3"),
                       QStringLiteral("Help \\ 12345 - Song.mp3"),
                       QStringLiteral("Live.2003 \\ 12345 - Song.mp3")}));
      QCOMPARE(window_->status_panes()->Text(kListCountPart),
               QStringLiteral("Files : 4"));
      // This spy has been watching since before the first search. A count of 1 means that only the
      // second search announced a result and the first one was dropped.
      QCOMPARE(listed.size(), 1);
      QVERIFY(window_->browse()->album_list_flag());
      return;
    }
    SelectAlbum("Help");
    // No hit of the search comes after the album's tracks.
    if (listed_first) {
      // Here the signal has already come, so there is nothing to wait for. The pause gives
      // remaining hits time to turn up if they were still being added in portions.
      QTest::qWait(200);
    } else {
      // The wait has to time out: a signal within this second would mean that the abandoned search
      // still delivered its hits over the album.
      QVERIFY(!listed.wait(1000));
    }
    QCOMPARE(contents->form(), ContentsForm::kTracks);
    // The index now claims 12500 songs for Help, but an album's listing shows what its folder
    // holds.
    QCOMPARE(contents->size(), 2);  // the tracks on the disk
    for (int row = 0; row < contents->size(); ++row) {
      QCOMPARE(contents->Item(row).record->folder_path,
               home_->Path("music/Beatles/Help"));
    }
    QCOMPARE(window_->status_panes()->Text(kListCountPart),
             QStringLiteral("Files : 2"));
    QVERIFY(!window_->browse()->album_list_flag());
  }

  void CommandsOnALargeSearchSeeEveryHit() {
    // Enqueue has to be switched on before Start() for the kEnqueue command used below.
    Write(*store_, "Enqueue", 1);
    Start();
    const Songs songs = WriteSongs(kSongsPerAlbum);
    Search(QStringLiteral("song"));
    std::string every;
    for (const std::string& path : songs.paths) every += path + "\r\n";
    // Play with nothing selected plays the whole list.
    QVERIFY(testing::RunAndHandOver(window_.get(), kPlay));
    const std::string queue = home_->Path("cache/vellumix/temp.m3u");
    QVERIFY(testing::ReadFile(queue) == every);
    // Select all, then Enqueue: the same.
    window_->RunCommand(kSelectAll);
    // Select all must take in all 50,000 rows, including those that the list has not laid out yet.
    QCOMPARE(window_->contents_view()->SelectedRows().size(),
             songs.paths.size());
    QVERIFY(testing::RunAndHandOver(window_.get(), kEnqueue));
    QVERIFY(testing::ReadFile(queue) == every);
  }

  void ARefreshLetsTheOldIndexGoUntilTheNewOneIsWritten() {
    Start();
    const std::string path = TrackIndexPath("vellumix");
    const auto& cache = window_->album_lists()->index_cache();
    QTRY_VERIFY(cache->Peek(path) != nullptr);
    // Holding the old index keeps its memory in use. The new one therefore cannot be given the
    // same address, and the comparison of pointers at the end is meaningful.
    const std::shared_ptr<const TrackIndex> old_index = cache->Peek(path);
    QSignalSpy indexed(window_->loader(), &LibraryLoader::trackIndexWritten);
    window_->RunCommand(kRefresh);
    // The file is still the old one, but the scan that replaces it does not
    // run beside a copy of it.
    QVERIFY(cache->Peek(path) == nullptr);
    // Between the command and this wait no event has been processed, so the check above shows that
    // the command itself lets the index go.
    QVERIFY(indexed.wait(5000));
    QTRY_VERIFY(cache->Peek(path) != nullptr);
    QVERIFY(cache->Peek(path) != old_index);
  }

  // Repeats the expected draws with a generator of its own, seeded with the same tick, and
  // compares them with what was played. The code under test must therefore take its random numbers
  // in this order: one per attempt, including attempts that draw nothing.
  void RandomTracksDrawFromTheIndex() {
    Write(*store_, "Enqueue", 1);
    Start();
    // The first album has one track; CR and LF draws are among the ten.
    const std::string help = home_->Path("music/Beatles/Help");
    const std::string heat = home_->Path("music/# OST/Heat");
    const std::string index = heat + "\r\n\\01 Main Title.mp3\r\n" + help +
                              "\r\n\\01 - Help.mp3\r\n\\02 - Yesterday.mp3\r\n";
    home_->MakeFile("cache/vellumix/vellumix.001", index);
    const std::vector<std::string> owners = ByteOwners(index);
    // A tick whose draws land on a CR and on a LF.
    std::vector<std::string> expected;
    for (uint32_t tick = 1;; ++tick) {
      // Each candidate tick begins with a fresh generator, because the draws of a run depend on
      // its seed alone.
      RandomGenerator generator;
      generator.RandomSeed(tick);
      expected.clear();
      bool cr = false, lf = false;
      while (expected.size() < 10) {
        const uint32_t r = generator.RandomBelow(index.size());
        // The offset fell on an album line, its CR or the final LF. The attempt is not counted,
        // but it has used up one random number.
        if (owners[r].empty()) continue;
        // Only draws that yield a track are noted here. A CR yields the track of its own line,
        // while an LF yields the track of the line after it.
        cr = cr || index[r] == '\r';
        lf = lf || index[r] == '\n';
        expected.push_back(owners[r]);
      }
      if (cr && lf) {
        clock_.tick = tick;
        break;
      }
    }
    DrawRandomTracks();
    ContentsView* view = window_->contents_view();
    QCOMPARE(view->contents()->form(), ContentsForm::kUnsortedAlbums);
    QCOMPARE(window_->status_panes()->Text(kListCountPart),
             QStringLiteral("Files : 10"));
    // Ten rows from an index of three tracks: a track that is drawn again gets a row of its own
    // instead of being merged with the first.
    QCOMPARE(view->SelectedRows().size(), size_t{10});
    // The playlist holds every draw, a track drawn twice twice.
    const std::string queue_path = home_->Path("cache/vellumix/temp.m3u");
    std::string queue = testing::ReadFile(queue_path);
    std::vector<std::string> played;
    for (size_t at = 0; at < queue.size();) {
      const size_t end = queue.find("\r\n", at);
      played.push_back(queue.substr(at, end - at));
      at = end + 2;
    }
    // The playlist need not follow the order of the draws. Sorting both sides compares them as
    // collections in which repeats still count.
    std::sort(played.begin(), played.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(played, expected);
    QCOMPARE(shell_.enqueued.size(), size_t{1});
    QCOMPARE(testing::ReadFile(shell_.enqueued[0]), queue);
    // Album items above the tracks: the items show key and name.
    QVERIFY(Texts(view->contents())
                .contains(QStringLiteral("Heat \\ 01 Main Title.mp3")));
  }

  void RandomPicksThatFindNothing() {
    Start();
    // Two album lines and no track line: every byte has an empty owner, so drawing again until ten
    // tracks are found would never end.
    home_->MakeFile("cache/vellumix/vellumix.001", "/a\r\n/b\r\n");
    DrawRandomTracks();  // no track line: no endless draw
    QCOMPARE(window_->status_panes()->Text(kListCountPart),
             QStringLiteral("Files : 0"));
    QFile::remove(Q(TrackIndexPath("vellumix")));
    DrawRandomTracks();
    QCOMPARE(window_->contents_view()->contents()->size(), 0);
    window_->album_store()->ClearAlbumStore();
    // With no album left there is no row to pick, and nothing may reach the player.
    window_->RunCommand(kRandomAlbum);  // an empty library
    QVERIFY(shell_.files.empty());
    QVERIFY(shell_.enqueued.empty());
  }

  void RandomTracksFromADamagedIndexLeaveTheWindowFree() {
    Write(*store_, "Enqueue", 1);
    Start();
    // One line of 30 MB besides a single track line: nearly every offset
    // lands off the track.
    const std::string help = home_->Path("music/Beatles/Help");
    // The long line has no leading backslash, so it counts as an album line. The track owns 16
    // bytes (the LF before it, 14 characters and its CR) out of about 31.5 million, which is one
    // offset in roughly two million.
    home_->MakeFile(
        "cache/vellumix/vellumix.001",
        help + "\r\n\\01 - Help.mp3\r\n" + std::string(30 << 20, 'x') + "\r\n");
    int ticks = 0;
    QTimer timer;
    // A timer of 0 ms fires on each pass of the event loop. Its count therefore shows whether the
    // window kept handling events while the tracks were drawn.
    connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(0);
    QSignalSpy listed(window_->album_lists(),
                      &AlbumListCommands::randomTracksListed);
    QElapsedTimer elapsed;
    elapsed.start();
    window_->RunCommand(kRandomTracks);
    QVERIFY(elapsed.elapsed() < 1000);  // the window thread does not draw
    QVERIFY(listed.wait(5000));
    QVERIFY(ticks > 0);
    QCOMPARE(window_->status_panes()->Text(kListCountPart),
             QStringLiteral("Files : 10"));
    QCOMPARE(window_->contents_view()->SelectedRows().size(), size_t{10});
    const std::string queue_path = home_->Path("cache/vellumix/temp.m3u");
    // There is only one track to draw, so the playlist is the same line ten times.
    std::string track = help + "/01 - Help.mp3\r\n", ten;
    for (int i = 0; i < 10; ++i) ten += track;
    QCOMPARE(testing::ReadFile(queue_path), ten);
    QCOMPARE(shell_.enqueued.size(), size_t{1});
    QCOMPARE(testing::ReadFile(shell_.enqueued[0]), ten);
  }

  void ExitEndsTheProgramWhileTheIndexIsRead_data() {
    QTest::addColumn<bool>("search");
    QTest::addColumn<qint64>("size");
    // 4 GiB for the random tracks and 1 GiB for the search. The aim is a read that is still going
    // on when the exit command comes.
    QTest::newRow("random tracks") << false << (qint64{1} << 32);
    QTest::newRow("search") << true << (qint64{1} << 30);
  }
  void ExitEndsTheProgramWhileTheIndexIsRead() {
    QFETCH(bool, search);
    QFETCH(qint64, size);
    Start();
    // A damaged index of gigabytes without a line end (a sparse file):
    // reading it whole takes seconds.
    const std::string index = home_->Path("cache/vellumix/vellumix.001");
    const int fd = open(index.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    QVERIFY(fd >= 0);
    // Growing an emptied file leaves a hole that reads as zero bytes. It takes up next to no disk
    // space, yet a reader must go through all of it.
    QCOMPARE(ftruncate(fd, size), 0);
    close(fd);
    QSignalSpy quit(window_.get(), &MainWindow::quitRequested);
    QSignalSpy listed(window_->album_lists(),
                      search ? &AlbumListCommands::searchListed
                             : &AlbumListCommands::randomTracksListed);
    if (search) {
      SearchBox* box = window_->status_panes()->search_box();
      box->setText(QStringLiteral("help"));
      QTest::keyClick(box, Qt::Key_Return);
    } else {
      window_->RunCommand(kRandomTracks);
    }
    // Gives the event loop a moment to get the reading under way before the exit.
    QTest::qWait(20);
    QElapsedTimer elapsed;
    elapsed.start();
    window_->RunCommand(kExit);
    QCOMPARE(quit.size(), 1);
    // If a result had come already, the rest would only measure an ordinary exit.
    QVERIFY(listed.isEmpty());  // still reading
    // Destroying the window must stop the background reading and not wait for its end. The time
    // measured covers both the exit command and this step.
    window_.reset();
    QVERIFY2(elapsed.elapsed() < 1000,
             (std::to_string(elapsed.elapsed()) + " ms").c_str());
  }

  void RandomAlbumInTheTree() {
    Start();
    AlbumTreeView* tree = window_->album_tree();
    // With every branch closed, the expanded parent checked below can only come from the random
    // pick.
    window_->RunCommand(kCollapseAll);
    clock_.tick = 4242;
    RandomGenerator generator;
    generator.RandomSeed(4242);
    // The expected album is the first number below the library's size that the seed yields, so the
    // command must seed from the tick and draw once.
    const int row = static_cast<int>(generator.RandomBelow(
        static_cast<uint32_t>(window_->album_store()->size())));
    window_->show();
    // F9 works only while the window is active.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QTest::keyClick(tree, Qt::Key_F9);
    const QModelIndex album = tree->tree_model()->AlbumIndex(row);
    QCOMPARE(tree->currentIndex(), album);
    QVERIFY(tree->isExpanded(album.parent()));
    QVERIFY(!window_->browse()->album_list_flag());
    const ContentsView* view = window_->contents_view();
    QVERIFY(view->contents()->size() > 0);
    // All tracks of the picked album are listed and selected, yet the player is called just once,
    // with the lot.
    QCOMPARE(view->SelectedRows().size(),
             static_cast<size_t>(view->contents()->size()));
    QCOMPARE(window_->browse()->current_album_folder(),
             window_->album_store()->Record(row)->folder_path);
    QCOMPARE(shell_.files.size(), size_t{1});
    // The same album again is listed and played again.
    QTest::keyClick(tree, Qt::Key_F9);
    // The tick is fixed, so the second F9 picks the same album. The tree's current item does not
    // change, and the listing and playing must not depend on such a change.
    QCOMPARE(shell_.files.size(), size_t{2});
  }

  void RandomAlbumInTheList() {
    // With this setting the albums stand in the flat list instead of the tree. The album's
    // position in the store is then also its row in the list.
    Write(*store_, "DefaultView", 1);
    Start();
    clock_.tick = 77;
    RandomGenerator generator;
    generator.RandomSeed(77);
    const int row = static_cast<int>(generator.RandomBelow(
        static_cast<uint32_t>(window_->album_store()->size())));
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    window_->RunCommand(kRandomAlbum);
    QListView* list = window_->album_list();
    QCOMPARE(list->currentIndex().row(), row);
    QVERIFY(list->selectionModel()->isSelected(list->currentIndex()));
    QCOMPARE(QApplication::focusWidget(), list);
    QCOMPARE(window_->browse()->current_album_folder(),
             window_->album_store()->Record(row)->folder_path);
    QCOMPARE(shell_.files.size(), size_t{1});
  }

  void RandomAlbumFromTheTrayPopsUpTheCover() {
    // 1 makes the tray click play a random album; TrayRandomTracks uses 2 for random tracks.
    Write(*store_, "TrayAction", 1);
    // Every album gets a cover because the tick is not set here, so any of the four may be picked.
    for (const char* album :
         {"music/Nirvana/1991 - Nevermind", "music/Beatles/Help",
          "music/# OST/Heat", "music/Band/Live.2003"}) {
      home_->MakeFile(std::string(album) + "/folder.jpg",
                      testing::EncodedPicture(QSize(40, 40), Qt::red, "JPG"));
    }
    Start();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    // The popup is expected while the window is minimized and cannot show the cover itself.
    window_->showMinimized();
    QTRY_VERIFY(window_->isMinimized());
    window_->TrayActivated(QSystemTrayIcon::Context);
    QCOMPARE(shell_.files.size(), size_t{1});
    QTRY_VERIFY(window_->cover()->cover_popup() != nullptr);
  }

  void AStatusTextCutByItsPartStaysReadable() {
    Start();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    AlbumTreeView* tree = window_->album_tree();
    tree->SelectItem(tree->latest_root());
    const QString text = window_->status_panes()->Text(kListCountPart);
    QLabel* part = nullptr;
    // The status bar gives no direct access to its labels, so the part is found by the text it
    // shows.
    for (QLabel* label : window_->status_panes()->findChildren<QLabel*>()) {
      if (label->text() == text) part = label;
    }
    QVERIFY(part != nullptr);
    QCOMPARE(part->toolTip(), text);
  }

  void AnAlbumListClosesTheAlbumsCover() {
    home_->MakeFile("music/Beatles/Help/folder.jpg",
                    testing::EncodedPicture(QSize(40, 40), Qt::red, "JPG"));
    Start();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    AlbumTreeView* tree = window_->album_tree();
    // Each entry pairs a name, used in the failure message, with an action that replaces the
    // album's tracks by an album list.
    const std::vector<std::pair<const char*, std::function<void()>>> lists = {
        {"Latest", [&] { tree->SelectItem(tree->latest_root()); }},
        {"Favorites", [&] { tree->SelectItem(tree->favorites_root()); }},
        {"search", [&] { Search(QStringLiteral("help")); }},
        {"random tracks", [&] { DrawRandomTracks(); }},
    };
    for (const auto& [name, list] : lists) {
      // A search or a random draw need not move the tree's current item. Clearing it first makes
      // the selection of Help a real change in each round, which brings the cover back.
      tree->SelectItem(QModelIndex());
      SelectAlbum("Help");
      QTRY_VERIFY(window_->cover()->cover_window() != nullptr);
      list();
      // Checked without waiting, so the cover has to be closed by the time the list is there.
      QVERIFY2(window_->cover()->cover_window() == nullptr, name);
      QVERIFY2(window_->status_panes()->Text(kCoverPart).isEmpty(), name);
    }
  }

  void TrayRandomTracks() {
    Write(*store_, "TrayAction", 2);
    Start();
    // The tray action takes the place of the menu command; the helper waits for the listing in the
    // same way.
    DrawRandomTracks([&] { window_->TrayActivated(QSystemTrayIcon::Context); });
    QVERIFY(window_->browse()->album_list_flag());
    QCOMPARE(window_->contents_view()->contents()->form(),
             ContentsForm::kUnsortedAlbums);
    QCOMPARE(window_->contents_view()->contents()->size(), 10);
    DrawRandomTracks(
        [&] { QTest::keyClick(window_->contents_view(), Qt::Key_F10); });
    // Enqueue is not switched on here, so both draws, by tray and by F10, are counted as played
    // files.
    QCOMPARE(shell_.files.size(), size_t{2});
  }

 private:
  // Four albums of this many songs make tens of thousands of hits.
  static constexpr int kSongsPerAlbum = 12500;
  // The two lists run in parallel: entry n of one belongs to entry n of the other.
  struct Songs {
    QStringList texts;               // the hits' texts, in the list's order
    std::vector<std::string> paths;  // their files, in the same order
  };
  // A track index that gives each album `count` songs, numbered in order.
  Songs WriteSongs(int count) {
    // In the order of their keys.
    const std::pair<const char*, const char*> albums[] = {
        {"music/Nirvana/1991 - Nevermind", "1991 - Nevermind"},
        {"music/# OST/Heat", "Heat"},
        {"music/Beatles/Help", "Help"},
        {"music/Band/Live.2003", "Live.2003"}};
    // Only the index is written; no song files are made. Callers do this after Start(), so that it
    // replaces the index the window began with.
    Songs songs;
    std::string index;
    for (const auto& [folder, key] : albums) {
      index += home_->Path(folder) + "\r\n";
      for (int song = 0; song < count; ++song) {
        char name[32];
        // Padding to five digits makes the order of the names the order of the numbers, up to
        // 99999. A name takes 16 characters and its terminator, well within the buffer.
        std::snprintf(name, sizeof name, "%05d - Song.mp3", song);
        index += std::string("\\") + name + "\r\n";
        songs.texts << Q(std::string(key) + " \\ " + name);
        songs.paths.push_back(home_->Path(folder) + "/" + name);
      }
    }
    home_->MakeFile("cache/vellumix/vellumix.001", index);
    return songs;
  }

  // Random tracks, by the command or by `run`, listed and played.
  void DrawRandomTracks(const std::function<void()>& run = {}) {
    // The spy must exist before the command runs, since it records only signals sent after it was
    // made.
    QSignalSpy listed(window_->album_lists(),
                      &AlbumListCommands::randomTracksListed);
    run ? run() : window_->RunCommand(kRandomTracks);
    // A missing signal only warns here, because a failed check in a helper would leave the helper
    // and not the test. The caller's own checks then decide.
    if (!listed.wait(5000)) qWarning("no random tracks");
  }

  const ContentsModel* Search(const QString& text) {
    SearchBox* box = window_->status_panes()->search_box();
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, text);  // lowered as it is typed
    // Made only after the typing, so that it waits for the search that Return starts.
    QSignalSpy listed(window_->album_lists(), &AlbumListCommands::searchListed);
    QTest::keyClick(box, Qt::Key_Return);
    if (!listed.wait(5000)) qWarning("no search result");
    return window_->contents_view()->contents();
  }
};

}  // namespace vellumix

// The .moc file included below holds the meta-object code of this class. It is needed here because
// a class with Q_OBJECT is defined in a source file and not in a header.
VELLUMIX_TEST_MAIN(vellumix::AlbumListsWindowTest)
#include "album_lists_window_test.moc"
