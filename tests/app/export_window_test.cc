// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <cstdio>

#include "app/album_list_commands.h"
#include "app/album_tree_view.h"
#include "app/browse_controller.h"
#include "app/commands.h"
#include "app/contents_view.h"
#include "app/export_commands.h"
#include "app/main_window.h"
#include "app/status_panes.h"
#include "app/work_progress.h"
#include "library/album_store.h"
#include "support/collection.h"
#include "support/failing_disk.h"
#include "support/fake_prompter.h"
#include "support/fake_shell.h"
#include "support/settings_values.h"
#include "support/test_home.h"
#include "support/window_fixture.h"

namespace vellumix {
namespace {

using testing::Count;
using testing::FakePrompter;
using testing::ReadFile;
using testing::Write;

// Runs the window's export commands for playlists, text lists, file transfers and the HTML
// catalogue, and checks the files they write, the questions they ask and what is handed to the
// shell to play. A test queues its answers in prompter_ before RunCommand uses them. Transfers,
// text lists and catalogues go on working after RunCommand returns, so the test waits for
// workFinished before it reads the results. Entries and Blocks reduce a folder and a catalogue
// page to values that compare easily; hidden files are listed too, so a leftover temporary file
// makes a comparison fail.
QStringList Entries(const std::string& folder) {
  return QDir(QString::fromStdString(folder))
      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                 QDir::Name);
}

// A page's album blocks, each from its rule to the next.
std::vector<std::string> Blocks(const std::string& page) {
  std::vector<std::string> blocks;
  const std::string rule = "<hr ";
  // Without any rule the result is empty, so callers that index it need a page with albums.
  for (size_t at = page.find(rule); at != std::string::npos;) {
    // The search starts past the current rule, or it would find the same one again without end.
    const size_t next = page.find(rule, at + rule.size());
    // After the last rule `next` is npos, and npos - at is still no less than what remains, so
    // substr takes the rest of the page.
    blocks.push_back(page.substr(at, next - at));
    at = next;
  }
  return blocks;
}

}  // namespace

// The tests share four tracks in three albums. Cream sorts before Nirvana, which puts Nirvana at
// row 1 under the tree's music root, and Bleach sorts before Nevermind, so it is the first of
// Nirvana's thumbnails.
class ExportWindowTest : public QObject, public testing::WindowFixture {
  Q_OBJECT

 private Q_SLOTS:
  void init() {
    SetUp({.ready = Ready::kTrackIndex});
    Write(*store_, "SchemeAlbum", 1);
    // Each file holds a word of its own, so a copy can be traced to its source whatever name it
    // was given.
    home_->MakeFile("music/Nirvana/Nevermind/01 - Smells Like Teen Spirit.mp3",
                    "spirit");
    // The title itself contains " - ", the same mark that follows the track number, so naming must
    // not cut at the wrong one.
    home_->MakeFile("music/Nirvana/Nevermind/02 - Title - Live.mp3", "live");
    home_->MakeFile("music/Nirvana/Bleach/01 - Blew.mp3", "blew");
    home_->MakeFile("music/Cream/Wheels/01 - White Room.mp3", "room");
  }
  void cleanup() { TearDown(); }

  void CreatePlaylistNamesAndPlaysIt_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("appended")
        << QStringLiteral("party") << QStringLiteral("party.m3u");
    // Only a lower-case .m3u counts as the extension, so this name gets a second one.
    QTest::newRow("case counts")
        << QStringLiteral("PARTY.M3U") << QStringLiteral("PARTY.M3U.m3u");
    // The name already ends in .m3u and stays as it is. The result is a hidden file, which Entries
    // still lists.
    QTest::newRow("only the extension")
        << QStringLiteral(".m3u") << QStringLiteral(".m3u");
  }
  void CreatePlaylistNamesAndPlaysIt() {
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    Start();
    SelectAlbum("Nirvana - Nevermind");
    const std::string lists = home_->MakeFolder("lists");
    prompter_.save_answers.push_back(lists + "/" + chosen.toStdString());
    window_->RunCommand(kCreatePlaylist);  // nothing selected: all of it
    QCOMPARE(prompter_.prompts.size(), size_t{1});
    QCOMPARE(prompter_.prompts[0].kind, FakePrompter::Kind::kChooseSaveFile);
    QCOMPARE(prompter_.prompts[0].caption, std::string("Create list..."));
    QCOMPARE(prompter_.prompts[0].text, std::string("m3u file (*.m3u)"));
    const std::string playlist = lists + "/" + written.toStdString();
    const std::string album = home_->Path("music/Nirvana/Nevermind");
    // Full paths, one to a line, with CRLF after the last one too.
    QCOMPARE(ReadFile(playlist), album +
                                     "/01 - Smells Like Teen Spirit.mp3\r\n" +
                                     album + "/02 - Title - Live.mp3\r\n");
    // Nothing but the playlist is in the folder, under the exact name expected.
    QCOMPARE(Entries(lists), QStringList{written});
    QCOMPARE(shell_.files.size(), size_t{1});
    QCOMPARE(shell_.files[0].path, playlist);
    // A cancelled dialog does nothing.
    prompter_.save_answers.push_back(std::nullopt);
    window_->RunCommand(kCreatePlaylist);
    // Still the one file from the first run: neither a list nor a play came of the cancelled
    // dialog.
    QCOMPARE(shell_.files.size(), size_t{1});
  }

  // A saved playlist must play in the user's player, which may refuse a
  // folder line: the albums of the grid are written as their tracks.
  void CreatePlaylistOfThumbnailsListsTheirTracks() {
    Start();
    AlbumTreeView* tree = window_->album_tree();
    tree->SelectItem(tree->model()->index(1, 0, tree->music_root()));
    QVERIFY(window_->contents_view()->ShowsThumbnails());
    const std::string playlist = home_->MakeFolder("lists") + "/grid.m3u";
    prompter_.save_answers.push_back(playlist);
    QVERIFY(testing::RunAndHandOver(window_.get(), kCreatePlaylist));
    const std::string bleach = home_->Path("music/Nirvana/Bleach");
    const std::string nevermind = home_->Path("music/Nirvana/Nevermind");
    // With no thumbnail selected all of them are written, in grid order: Bleach's track, then
    // Nevermind's two.
    QCOMPARE(ReadFile(playlist), bleach + "/01 - Blew.mp3\r\n" + nevermind +
                                     "/01 - Smells Like Teen Spirit.mp3\r\n" +
                                     nevermind + "/02 - Title - Live.mp3\r\n");
    QCOMPARE(shell_.files.size(), size_t{1});
    QCOMPARE(shell_.files[0].path, playlist);
    QCOMPARE(shell_.refused, std::vector<std::string>{});
  }

  void AnAddedExtensionNeverReplacesAFileUnasked_data() {
    QTest::addColumn<bool>("replace");
    QTest::newRow("kept") << false;
    QTest::newRow("replaced") << true;
  }
  void AnAddedExtensionNeverReplacesAFileUnasked() {
    QFETCH(bool, replace);
    Start();
    SelectAlbum("Nirvana - Nevermind");
    const std::string old_list = home_->MakeFile("lists/party.m3u", "old\r\n");
    // The dialog returns "party", which does not exist, so the command itself has to notice that
    // party.m3u does and ask.
    prompter_.save_answers.push_back(home_->Path("lists/party"));
    prompter_.yes_no_answers.push_back(replace);
    window_->RunCommand(kCreatePlaylist);
    // The save dialog first, then the question about the existing file.
    QCOMPARE(prompter_.prompts.size(), size_t{2});
    QCOMPARE(prompter_.prompts[1].kind, FakePrompter::Kind::kAskYesNo);
    QCOMPARE(prompter_.prompts[1].text,
             std::string("party.m3u already exists.\r\n"
                         "Do you want to replace it?"));
    // The old text must be there exactly when the answer was no: with replace false both sides are
    // true, with replace true both are false.
    QCOMPARE(ReadFile(old_list) == "old\r\n", !replace);
    // Refusing to replace also means that nothing is played.
    QCOMPARE(shell_.files.size(), size_t{replace ? 1u : 0u});
  }

  void TextListsByteForByte() {
    home_->MakeFile("music/Björk/Post/01 - Army of Me.mp3");
    Start();
    const std::string lists = home_->MakeFolder("lists");
    // The first name has no extension and gets .txt; the second has it and must not get another.
    prompter_.save_answers = {lists + "/plain", lists + "/tabs.txt"};
    window_->RunCommand(kExportText);
    // Each command is waited for on its own, because WaitForWork sees a single run end.
    QVERIFY(WaitForWork());
    window_->RunCommand(kExportTabSeparated);
    QVERIFY(WaitForWork());
    QCOMPARE(prompter_.prompts[0].text, std::string("Text file (*.txt)"));
    QCOMPARE(prompter_.prompts[1].caption, std::string("Create list..."));
    // The text begins with the first name, without a byte order mark, and stays UTF-8.
    QCOMPARE(ReadFile(lists + "/plain.txt"),
             std::string("Björk - Post\r\nCream - Wheels\r\nNirvana - "
                         "Bleach\r\nNirvana - Nevermind\r\n"));
    // The tab takes the place of the blank and dash; the blank after the dash stays, so "Björk -
    // Post" becomes "Björk", a tab, a blank and "Post".
    QCOMPARE(ReadFile(lists + "/tabs.txt"),
             std::string("Björk\t Post\r\nCream\t Wheels\r\nNirvana\t "
                         "Bleach\r\nNirvana\t Nevermind\r\n"));
    QCOMPARE(Entries(lists), QStringList({QStringLiteral("plain.txt"),
                                          QStringLiteral("tabs.txt")}));
  }

  // A library large enough to be copied out in parts is listed whole, in
  // the store's order, each name as it is.
  void ALargeLibraryIsListedWhole() {
    std::string expected;
    for (int i = 0; i < 9000; ++i) {
      char band[16];
      // Padded to four digits, so the order by name is also the order of the numbers and
      // `expected` can be built in this loop.
      std::snprintf(band, sizeof band, "Band %04d", i);
      // Names get 0 to 22 extra letters, so the lines differ in length. At 0, 23, 46 and so on the
      // album is "Take " with a blank at its end, which the list must keep.
      const std::string album =
          "Take " + std::string(static_cast<size_t>(i % 23), 'x');
      home_->MakeFile("music/" + std::string(band) + "/" + album + "/1.mp3");
      expected += std::string(band) + " - " + album + "\r\n";
    }
    // Band sorts before Cream, so the albums made in init come last.
    expected += "Cream - Wheels\r\nNirvana - Bleach\r\nNirvana - Nevermind\r\n";
    Start();
    // The 9000 made here and the three from init.
    QCOMPARE(window_->album_store()->size(), 9003);
    const std::string list = home_->MakeFolder("lists") + "/all.txt";
    prompter_.save_answers = {list};
    window_->RunCommand(kExportText);
    QVERIFY(WaitForWork());
    QVERIFY(ReadFile(list) == expected);
  }

  void TransferNamesTheCopies_data() {
    QTest::addColumn<int>("scheme");
    QTest::addColumn<QStringList>("names");
    // With scheme 0 the number goes. "Smells Like Teen Spirit" gets the artist in front, while
    // "Title - Live" already has a " - " in it and is expected without one.
    QTest::newRow("track numbers")
        << 0
        << QStringList({QStringLiteral("Nirvana - Smells Like Teen Spirit.mp3"),
                        QStringLiteral("Title - Live.mp3")});
    // With scheme 1 the copies keep the names of their sources.
    QTest::newRow("names kept")
        << 1
        << QStringList({QStringLiteral("01 - Smells Like Teen Spirit.mp3"),
                        QStringLiteral("02 - Title - Live.mp3")});
  }
  void TransferNamesTheCopies() {
    QFETCH(int, scheme);
    QFETCH(QStringList, names);
    Write(*store_, "SchemeTrack", scheme);
    Start();
    SelectAlbum("Nirvana - Nevermind");
    window_->contents_view()->SelectAll();
    const std::string stick = home_->MakeFolder("stick");
    // One answer for each of the two runs.
    prompter_.folder_answers = {stick, stick};
    window_->RunCommand(kTransferFiles);
    QVERIFY(WaitForWork());
    QCOMPARE(Entries(stick), names);
    QCOMPARE(ReadFile(stick + "/" + names[0].toStdString()),
             std::string("spirit"));
    QCOMPARE(ReadFile(stick + "/" + names[1].toStdString()),
             std::string("live"));
    // The second time copies nothing and replaces nothing; the browser
    // opens where the last one ended.
    home_->MakeFile("stick/" + names[0].toStdString(), "mine");
    window_->RunCommand(kTransferFiles);
    QVERIFY(WaitForWork());
    QCOMPARE(Entries(stick), names);
    // A second copy over this file would have brought "spirit" back.
    QCOMPARE(ReadFile(stick + "/" + names[0].toStdString()),
             std::string("mine"));
    // Both prompts are the folder browser: files that are already there are passed over without a
    // question.
    QCOMPARE(prompter_.prompts.size(), size_t{2});
    QCOMPARE(prompter_.prompts[0].text, std::string());
    QCOMPARE(prompter_.prompts[1].text, stick);
    // A transfer hands nothing to the player.
    QCOMPARE(shell_.files.size(), size_t{0});
  }

  void TransferFromSearchHits() {
    Write(*store_, "SchemeTrack", 1);
    Start();
    SearchBox* box = window_->status_panes()->search_box();
    QTest::keyClicks(box, QStringLiteral("nevermind"));
    QSignalSpy listed(window_->album_lists(), &AlbumListCommands::searchListed);
    QTest::keyClick(box, Qt::Key_Return);
    // wait() sees only signals that arrive while it runs, so the search must report from the event
    // loop and not from within the key press.
    QVERIFY(listed.wait(5000));
    ContentsView* view = window_->contents_view();
    QCOMPARE(view->contents()->size(), 3);  // the album and its two tracks
    view->SelectAll();
    const std::string stick = home_->MakeFolder("stick");
    prompter_.folder_answers = {stick};
    QSignalSpy finished(window_->exports(), &ExportCommands::workFinished);
    window_->RunCommand(kTransferFiles);
    // Read before events run again, while the bar still exists. It counts the selected hits: the
    // album and its two tracks.
    QCOMPARE(window_->exports()->progress()->bar()->maximum(), 3);
    QVERIFY(finished.wait(5000));
    // The album hit covers the same two tracks, yet each is copied once and no folder is made for
    // the album.
    QCOMPARE(Entries(stick),
             QStringList({QStringLiteral("01 - Smells Like Teen Spirit.mp3"),
                          QStringLiteral("02 - Title - Live.mp3")}));
  }

  void TransferFromThumbnailsTakesTheFirstSelectedAlbum() {
    Start();
    AlbumTreeView* tree = window_->album_tree();
    tree->SelectItem(tree->model()->index(1, 0, tree->music_root()));
    ContentsView* view = window_->contents_view();
    QVERIFY(view->ShowsThumbnails());
    // No thumbnail selected: nothing to transfer, nothing asked.
    window_->RunCommand(kTransferFiles);
    QVERIFY(prompter_.prompts.empty());
    // Selected in reverse, row 1 before row 0, so that the first by row differs from the first by
    // time. Row 0, Bleach, must win.
    view->selectionModel()->select(view->contents()->index(1),
                                   QItemSelectionModel::Select);
    view->selectionModel()->select(view->contents()->index(0),
                                   QItemSelectionModel::Select);
    const std::string stick = home_->MakeFolder("stick");
    prompter_.folder_answers = {stick};
    window_->RunCommand(kTransferFiles);
    QVERIFY(WaitForWork());
    QCOMPARE(Entries(stick), QStringList{QStringLiteral("Nirvana - Blew.mp3")});
    // The command also opens the album it took, so the grid gives way to its tracks.
    QVERIFY(!view->ShowsThumbnails());
    QCOMPARE(window_->browse()->current_album_folder(),
             home_->Path("music/Nirvana/Bleach"));
  }

  void EscapeStopsBetweenTwoFiles() {
    // 300 files of 32 KiB each leave plenty to copy when Escape arrives.
    const std::string track(32 * 1024, 't');
    for (int i = 0; i < 300; ++i) {
      char name[64];
      std::snprintf(name, sizeof name, "music/Many/Tracks/%03d - Song.mp3", i);
      home_->MakeFile(name, track);
    }
    Write(*store_, "SchemeTrack", 1);
    Start();
    window_->show();
    SelectAlbum("Many - Tracks");
    window_->contents_view()->SelectAll();
    const std::string stick = home_->MakeFolder("stick");
    prompter_.folder_answers = {stick};
    QSignalSpy finished(window_->exports(), &ExportCommands::workFinished);
    window_->RunCommand(kTransferFiles);
    QProgressBar* bar = window_->exports()->progress()->bar();
    QVERIFY(bar != nullptr);
    // RunCommand has returned with the bar set to all 300 files; the copying goes on from the
    // event loop.
    QCOMPARE(bar->maximum(), 300);
    StatusPanes* status = window_->status_panes();
    // The bar's place is in the panes' own coordinates, so their offset in the window is taken
    // off. With the splitter at 200 and the panes at x 0, it starts at 204.
    QCOMPARE(bar->geometry(),
             QRect(window_->settings().splitter_position + 4 -
                       status->mapTo(window_.get(), QPoint(0, 0)).x(),
                   2, 148, 18));
    // The wait cursor must cover the whole application while the work runs and be gone after it,
    // or the pointer would stay busy.
    QVERIFY(QApplication::overrideCursor() != nullptr);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Input waits: Enter would play.
    QTest::keyClick(window_->contents_view(), Qt::Key_Return);
    QVERIFY(shell_.files.empty());
    // Escape must get through although other keys are held back.
    QTest::keyClick(window_->contents_view(), Qt::Key_Escape);
    QVERIFY(finished.wait(10000));
    // The signal's argument is false for work that was stopped and true for work that ran to its
    // end.
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    const QStringList copied = Entries(stick);
    // All 300 would be here if Escape had been ignored.
    QVERIFY(copied.size() < 300);
    for (const QString& name : copied) {
      // Whatever was copied is whole: the stop falls between files and does not leave half of one.
      QCOMPARE(ReadFile(stick + "/" + name.toStdString()), track);
    }
    QVERIFY(window_->exports()->progress()->bar() == nullptr);
    QVERIFY(QApplication::overrideCursor() == nullptr);
    // Input reaches the window again.
    QTest::keyClick(window_->contents_view(), Qt::Key_Return);
    // A count of one also shows that the Enter pressed during the work was dropped and not kept
    // for later.
    QCOMPARE(shell_.files.size(), size_t{1});
  }

  void HtmlCatalogueThroughTheWindow() {
    // Artist, album and track hold the characters that HTML must escape, along with letters beyond
    // ASCII.
    home_->MakeFile("music/Tom & Jerry/<Live> Ünïcode/01 - A <b> & c.mp3");
    home_->MakeFile("music/Cream/Wheels/folder.jpg",
                    testing::EncodedPicture(QSize(50, 50), Qt::red, "JPEG"));
    Start();
    const std::string out = home_->MakeFolder("catalogue");
    prompter_.folder_answers = {out};
    QSignalSpy finished(window_->exports(), &ExportCommands::workFinished);
    window_->RunCommand(kExportHtml);
    QProgressBar* bar = window_->exports()->progress()->bar();
    QVERIFY(bar != nullptr);
    // One step for each album: Cream's, Nirvana's two and the one made above.
    QCOMPARE(bar->maximum(), 4);
    QList<int> values;
    // Connected before events run again, so the steps after RunCommand are recorded.
    connect(bar, &QProgressBar::valueChanged,
            [&values](int value) { values << value; });
    QVERIFY(finished.wait(5000));
    QVERIFY(finished.at(0).at(0).toBool());
    // The bar must reach its end before the work reports that it has finished.
    QCOMPARE(values.last(), 4);
    QCOMPARE(prompter_.prompts.size(), size_t{1});
    QCOMPARE(prompter_.prompts[0].text, std::string());  // none preselected
    const std::string page = ReadFile(out + "/Vell1.html");
    QVERIFY(page.find("charset=utf-8") != std::string::npos);
    // Ampersand and angle brackets are escaped, while Ü and ï stay as UTF-8, which the page's
    // charset declares.
    QVERIFY(page.find("<strong>Tom &amp; Jerry - &lt;Live&gt; Ünïcode"
                      "</strong>") != std::string::npos);
    QVERIFY(page.find("01 - A &lt;b&gt; &amp; c<br>") != std::string::npos);
    // Pictures are numbered from 0 in the store's order: Cream 0, Bleach 1, Nevermind 2, Tom &
    // Jerry 3.
    QCOMPARE(Entries(out + "/Vell"),
             QStringList({QStringLiteral("0.jpg"), QStringLiteral("1.jpg"),
                          QStringLiteral("2.jpg"), QStringLiteral("3.jpg")}));
    // The album's own cover is copied byte for byte, neither scaled nor encoded again.
    QCOMPARE(ReadFile(out + "/Vell/0.jpg"),
             ReadFile(home_->Path("music/Cream/Wheels/folder.jpg")));
    // The rest have no picture: the built-in one, a real JPEG.
    QImage builtin;
    QVERIFY(builtin.loadFromData(
        QByteArray::fromStdString(ReadFile(out + "/Vell/3.jpg")), "JPEG"));
    QCOMPARE(builtin.size(), QSize(120, 120));
  }

  void CataloguePages_data() {
    QTest::addColumn<int>("albums");
    QTest::addColumn<QList<int>>("per_page");
    // An empty library still gets one page.
    QTest::newRow("empty library") << 0 << QList<int>{0};
    // A page takes 48 albums, and a full one is followed by another, here an empty one: 48 / 48 +
    // 1 = 2 pages. 49 albums also make two, with one album on the second.
    QTest::newRow("48") << 48 << QList<int>{48, 0};
    QTest::newRow("49") << 49 << QList<int>{48, 1};
  }
  void CataloguePages() {
    QFETCH(int, albums);
    QFETCH(QList<int>, per_page);
    // Replaces the folder list, so the albums made in init are not counted.
    store_->ReplaceList(SettingsList::kPaths, {home_->MakeFolder("many")});
    for (int k = 0; k < albums; ++k) {
      char folder[64];
      std::snprintf(folder, sizeof folder, "many/Band %02d/Album", k);
      // The first album has 25 tracks, more than its block shows; the others have 10.
      testing::MakeTracks(*home_, folder, 11, k == 0 ? 25 : 10, " - Song.mp3");
      if (k != 2) {
        // Not a real picture: the export can only pass if it copies covers without decoding them.
        home_->MakeFile(std::string(folder) + "/folder.jpg",
                        "cover " + std::to_string(k));
      }
    }
    if (albums == 0) {
      // No album found: the Formats page opens; it is cancelled.
      testing::WhenModal([](QWidget* modal) {
        QCoreApplication::processEvents();
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
      });
      Launch();
      QTRY_COMPARE_WITH_TIMEOUT(prompter_.prompts.size(), size_t{1}, 5000);
    } else {
      Start();
    }
    QCOMPARE(window_->album_store()->size(), albums);
    const std::string out = home_->MakeFolder("catalogue");
    prompter_.folder_answers = {out};
    window_->RunCommand(kExportHtml);
    QVERIFY(WaitForWork());
    QStringList pages;
    for (int page = 1; page <= per_page.size(); ++page) {
      pages << QStringLiteral("Vell%1.html").arg(page);
    }
    // The whole list is compared, so one page too many fails as well as one too few.
    QCOMPARE(Entries(out).filter(QStringLiteral(".html")), pages);
    for (int page = 0; page < per_page.size(); ++page) {
      const std::string text = ReadFile(out + "/" + pages[page].toStdString());
      // Each album's block has a single strong element, its title, so the count gives the albums
      // on the page.
      QCOMPARE(Count(text, "<strong>"), per_page[page]);
      // A break comes after every sixth album, the last on the page included: 48 / 6 = 8, and a
      // page with one album has 1 / 6 = 0.
      QCOMPARE(Count(text, "page-break-before: always"), per_page[page] / 6);
      QVERIFY(text.ends_with("</TABLE>\r\n</BODY>\r\n</HTML>"));
    }
    // One picture for each album, also for the one without a cover.
    QCOMPARE(Entries(out + "/Vell").size(), albums);
    // The checks below look at blocks up to the sixth, which the other rows have with 48 albums or
    // more.
    if (albums == 0) return;
    const std::string first = ReadFile(out + "/Vell1.html");
    const std::vector<std::string> blocks = Blocks(first);
    QCOMPARE(Count(blocks[0], "<br>"), 20);  // 25 tracks: the first 20
    // A cell holds ten tracks, so the 20 shown fill two, and the second album's ten fill one.
    QCOMPARE(Count(blocks[0], "<TD valign"), 2);
    QCOMPARE(Count(blocks[1], "<br>"), 10);
    QCOMPARE(Count(blocks[1], "<TD valign"), 1);
    // A block runs up to the next rule, so the break ahead of the seventh album lies in the sixth
    // block, index 5.
    QVERIFY(blocks[5].find("page-break-before") != std::string::npos);
    QVERIFY(blocks[4].find("page-break-before") == std::string::npos);
    QCOMPARE(ReadFile(out + "/Vell/1.jpg"), std::string("cover 1"));
    QImage builtin;  // album 2 has no cover
    QVERIFY(builtin.loadFromData(
        QByteArray::fromStdString(ReadFile(out + "/Vell/2.jpg")), "JPEG"));
  }

  void HtmlExportBrowsesFromNothingAndLeavesTheLastFolder() {
    Start();
    SelectAlbum("Nirvana - Nevermind");
    window_->contents_view()->SelectAll();
    const std::string stick = home_->MakeFolder("stick");
    const std::string out = home_->MakeFolder("catalogue");
    // Used in the order of the commands below: transfer, catalogue, transfer.
    prompter_.folder_answers = {stick, out, stick};
    window_->RunCommand(kTransferFiles);
    QVERIFY(WaitForWork());
    window_->RunCommand(kExportHtml);
    QVERIFY(WaitForWork());
    window_->RunCommand(kTransferFiles);
    QVERIFY(WaitForWork());
    QCOMPARE(prompter_.prompts.size(), size_t{3});
    QCOMPARE(prompter_.prompts[1].kind, FakePrompter::Kind::kBrowseForFolder);
    // The folder remembered from the transfer is not offered for a catalogue.
    QCOMPARE(prompter_.prompts[1].text, std::string());  // none preselected
    // It is stick and not out, so the catalogue's folder did not take the place of the transfer's.
    QCOMPARE(prompter_.prompts[2].text, stick);  // where the transfer ended
  }

  void AFailedTransferReportsNothing() {
    Start();
    SelectAlbum("Nirvana - Nevermind");
    window_->contents_view()->SelectAll();
    const std::string stick = home_->MakeFolder("stick");
    {
      testing::ReadOnlyFolder locked(stick);
      if (!locked.ok()) QSKIP("no way to lock a folder here");
      prompter_.folder_answers = {stick};
      window_->RunCommand(kTransferFiles);
      // Waiting inside the block keeps `locked` alive until the copying is over.
      QVERIFY(WaitForWork());
    }
    QCOMPARE(Entries(stick), QStringList());
    QCOMPARE(prompter_.prompts.size(), size_t{1});  // the browser only
    // A full disk: the first copy fails whole, the small one gets through.
    home_->MakeFile("music/Nirvana/Nevermind/01 - Smells Like Teen Spirit.mp3",
                    std::string(256 * 1024, 's'));
    {
      // Files may grow to 64 KiB: the 256 KiB track cannot be written, the four bytes of the other
      // can.
      testing::FileSizeLimit full(64 * 1024);
      prompter_.folder_answers = {stick};
      window_->RunCommand(kTransferFiles);
      QVERIFY(WaitForWork());
    }
    // The failed copy leaves no partial file, and it does not keep the next track from being
    // copied.
    QCOMPARE(Entries(stick), QStringList{QStringLiteral("Title - Live.mp3")});
    // One folder browser for each run and no error message in between.
    QCOMPARE(prompter_.prompts.size(), size_t{2});
    window_->RunCommand(kPlay);  // the program goes on
    QCOMPARE(shell_.files.size(), size_t{1});
  }

 private:
  // Gives false at once if nothing is running, so a command that did no work fails its test
  // without waiting. While busy() holds, the end is still to come from the event loop, so a spy
  // made only now does not miss it.
  bool WaitForWork() {
    if (!window_->exports()->busy()) return false;
    QSignalSpy finished(window_->exports(), &ExportCommands::workFinished);
    return finished.wait(5000);
  }
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::ExportWindowTest)
#include "export_window_test.moc"
