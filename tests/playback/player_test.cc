// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/player.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QFile>
#include <QTest>
#include <chrono>

#include "common/path.h"
#include "support/fake_shell.h"
#include "support/test_home.h"

namespace vellumix {

// Checks the way from selected rows to a running player: the menu caption, the entry for each row,
// the queue text and the hand-over. QueueEntries turns rows of a ContentsModel into album and
// track entries, BuildPlayQueue writes them as lines, expanding albums into tracks, and HandOver
// gives the resulting file or a single track to the shell. A FakeShell records what was opened or
// enqueued and can be told to fail, so no real player is started. The files written for enqueuing
// are tested in a TestHome for contents, permissions and removal.
class PlayerTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void Captions_data() {
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    // The word is looked for in the command without regard to case, and the caption then uses a
    // fixed spelling rather than the player's own name.
    QTest::newRow("foobar in capitals")
        << true << QStringLiteral("/opt/FOOBAR2000/run %F")
        << QStringLiteral("foobar2000") << QStringLiteral("&Foobar");
    QTest::newRow("winamp with quoted placeholder")
        << true << QStringLiteral("C:\\Winamp\\winamp.exe \"%1\"")
        << QStringLiteral("Winamp") << QStringLiteral("&Winamp");
    // The command contains both words and foobar wins, so the order of the two checks matters.
    QTest::newRow("both words")
        << true << QStringLiteral("winamp-foobar %U") << QStringLiteral("x")
        << QStringLiteral("&Foobar");
    QTest::newRow("the word alone")
        << true << QStringLiteral("foobar") << QStringLiteral("x")
        << QStringLiteral("&Foobar");
    QTest::newRow("another player")
        << true << QStringLiteral("vlc --started-from-file %U")
        << QStringLiteral("VLC media player")
        << QStringLiteral("&VLC media player");
    // In a Qt menu a single ampersand marks the shortcut letter and a doubled one is shown as a
    // character. The one in the name is doubled and the leading one stays single.
    QTest::newRow("ampersand in its name")
        << true << QStringLiteral("rock") << QStringLiteral("Rock & Roll")
        << QStringLiteral("&Rock && Roll");
    QTest::newRow("audacious")
        << true << QStringLiteral("audacious %U") << QStringLiteral("Audacious")
        << QStringLiteral("&Audacious");
    QTest::newRow("none") << false << QString() << QString()
                          << QStringLiteral("&Play");
  }
  void Captions() {
    QFETCH(bool, found);
    QFETCH(QString, command);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    PlayerInfo player{found, command.toStdString(), name.toStdString(), ""};
    QCOMPARE(QString::fromStdString(PlayMenuCaption(player)), caption);
  }

  // A thumbnail or album line gives the album's folder, a track line the folder joined with the
  // file name. The shown text is the source of that name, so anything the display added has to be
  // taken off first.
  void Entries_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("form");
    QTest::addColumn<bool>("album_list");
    QTest::addColumn<int>("scheme");
    QTest::addColumn<QString>("entry");
    // The enum values travel through the data table as int, and the test casts them back.
    const int tracks = static_cast<int>(ContentsForm::kTracks);
    const int thumbs = static_cast<int>(ContentsForm::kThumbnails);
    const int sorted = static_cast<int>(ContentsForm::kSortedAlbums);
    QTest::newRow("thumbnail")
        << QStringLiteral("Nirvana - Nevermind") << thumbs << false << 0
        << QStringLiteral("/m/A");
    // Under scheme 0 the artist stands before the file name: "Nirvana - " is dropped and "01 -
    // Smells Like Teen Spirit.mp3" is left. Under scheme 1, in the next row, the text is already
    // the file name and must not lose its "01 - ".
    QTest::newRow("track, artist shown")
        << QStringLiteral("Nirvana - 01 - Smells Like Teen Spirit.mp3")
        << tracks << false << 0
        << QStringLiteral("/m/A/01 - Smells Like Teen Spirit.mp3");
    QTest::newRow("track, name only")
        << QStringLiteral("01 - Smells.mp3") << tracks << false << 1
        << QStringLiteral("/m/A/01 - Smells.mp3");
    // In an album list a blank, a backslash and a blank separate album and track. Only the part
    // after them is the file name, and a line without them is the album itself.
    QTest::newRow("list track")
        << QStringLiteral("Nirvana - Nevermind \\ 01 - a.mp3") << sorted << true
        << 0 << QStringLiteral("/m/A/01 - a.mp3");
    QTest::newRow("list album")
        << QStringLiteral("Nirvana - Nevermind") << sorted << true << 0
        << QStringLiteral("/m/A");
  }
  void Entries() {
    QFETCH(QString, text);
    QFETCH(int, form);
    QFETCH(bool, album_list);
    QFETCH(int, scheme);
    QFETCH(QString, entry);
    auto record = std::make_shared<AlbumRecord>();
    record->folder_path = "/m/A";
    const ContentsItem item{text.toStdString(), record, kTrackImage};
    QCOMPARE(QString::fromStdString(PlaylistEntry(
                 item, static_cast<ContentsForm>(form), album_list, scheme)),
             entry);
  }

  // Playing opens the single track if there is one and otherwise the queue. A track that cannot be
  // opened falls back to the queue, and so does an enqueue the shell refuses, which is why the
  // last row has both an attempt and an opened file.
  void HandingOver_data() {
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("track");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<int>("enqueued");
    const QString queue = QStringLiteral("/t/temp.m3u");
    QTest::newRow("play the queue")
        << 0 << QString() << true << QStringList{queue} << 0;
    QTest::newRow("play one track")
        << 0 << QStringLiteral("/m/a.mp3") << true
        << QStringList{QStringLiteral("/m/a.mp3")} << 0;
    QTest::newRow("track fails")
        << 0 << QStringLiteral("/m/a.mp3") << false
        << QStringList{QStringLiteral("/m/a.mp3"), queue} << 0;
    QTest::newRow("enqueue") << 1 << QString() << true << QStringList{} << 1;
    QTest::newRow("no enqueue option")
        << 1 << QString() << false << QStringList{queue} << 1;
  }
  void EnqueueOfItsOwnFile() {
    testing::FakeShell shell;
    // The last argument names a separate file for enqueuing, and the shell must be given that one
    // and not the shared queue.
    HandOver(&shell, PlayAction::kEnqueue, "/t/temp.m3u", "",
             "/t/enqueued-abcdef.m3u");
    QCOMPARE(shell.enqueued,
             std::vector<std::string>{"/t/enqueued-abcdef.m3u"});
    shell.enqueue_succeeds = false;
    // If enqueuing fails, the fallback opens the shared queue and not the separate file.
    HandOver(&shell, PlayAction::kEnqueue, "/t/temp.m3u", "",
             "/t/enqueued-abcdef.m3u");
    QCOMPARE(shell.files.at(0).path, std::string("/t/temp.m3u"));
  }
  void HandingOver() {
    QFETCH(int, action);
    QFETCH(QString, track);
    QFETCH(bool, succeeds);
    QFETCH(QStringList, opened);
    QFETCH(int, enqueued);
    testing::FakeShell shell;
    // One column drives both results, so in a failing row the fallback fails too. It is still
    // tried just once.
    shell.open_succeeds = succeeds;
    shell.enqueue_succeeds = succeeds;
    HandOver(&shell, static_cast<PlayAction>(action), "/t/temp.m3u",
             track.toStdString());
    QStringList paths;
    for (const auto& file : shell.files)
      paths << QString::fromStdString(file.path);
    QCOMPARE(paths, opened);
    QCOMPARE(static_cast<int>(shell.enqueued.size()), enqueued);
  }

  void QueueOfTheSelectedRows() {
    ContentsModel contents;
    auto a = std::make_shared<AlbumRecord>();
    a->folder_path = "/m/A";
    auto b = std::make_shared<AlbumRecord>();
    b->folder_path = "/m/B";
    contents.Reset(ContentsForm::kTracks);
    // The second name contains a line break and would become two lines in the queue, so it gets no
    // entry. Three rows give two entries, and the last one belongs to album b.
    contents.AddItems({{"01.mp3", a, kTrackImage},
                       {"02\nbad.mp3", b, kTrackImage},
                       {"03.mp3", b, kTrackImage}});
    const std::vector<QueueEntry> entries =
        QueueEntries(contents, {0, 1, 2}, false, 1);
    QCOMPARE(entries.size(), size_t{2});
    QCOMPARE(entries.back().album, b);
    // An empty source is enough here because both entries name a track, so no album has to be
    // expanded. last_entry is the last line without its line end.
    const std::optional<PlayQueue> queue = BuildPlayQueue(entries, {});
    QCOMPARE(queue->text, std::string("/m/A/01.mp3\r\n/m/B/03.mp3\r\n"));
    QCOMPARE(queue->last_entry, std::string("/m/B/03.mp3"));
  }

  // A selection of every album is taken in parts at once: the entries keep
  // the list's order across the parts, and those that cannot be a line are
  // left out wherever they fall.
  void QueueOfManyAlbumsKeepsTheListOrder() {
    ContentsModel contents;
    contents.Reset(ContentsForm::kThumbnails);
    std::vector<ContentsItem> items;
    std::vector<int> rows;
    std::vector<AlbumRef> expected;
    const int count = 30000;
    for (int i = 0; i < count; ++i) {
      auto record = std::make_shared<AlbumRecord>();
      record->folder_path = "/m/" + std::to_string(i);
      // Seven folders, at 0, 4999, 9998 and so on up to 29994, get a line break and must vanish
      // from the result, which leaves 29993 entries. They are spread out so that different parts
      // of the work have something to skip.
      if (i % 4999 == 0) record->folder_path += "\n";
      items.push_back({"Album " + std::to_string(i), record, kFolderImage});
      rows.push_back(i);
      if (i % 4999 != 0) expected.push_back(record);
    }
    // The rows must match the index i. Sorted as text, "Album 10" would come before "Album 2", so
    // the items have to keep the order given here.
    contents.AddOrderedItems(std::move(items));
    const std::vector<QueueEntry> entries =
        QueueEntries(contents, rows, false, 1);
    // The sizes are compared first, because the loop uses the same index for both lists.
    QCOMPARE(entries.size(), expected.size());
    for (size_t i = 0; i < entries.size(); ++i) {
      QVERIFY2(entries[i].album == expected[i] && entries[i].track.empty(),
               std::to_string(i).c_str());
    }
  }

  // Players such as Audacious cannot play a folder line: an album goes to
  // them as its tracks, of its own format, in the track list's order.
  void AlbumsAreWrittenAsTheirTracks() {
    testing::TestHome home;
    const std::string folder = home.MakeFolder("music/Band/Live");
    for (const char* name : {"b.mp3", "A.mp3", "c.flac", "cover.jpg"}) {
      home.MakeFile(std::string("music/Band/Live/") + name);
    }
    auto listed = std::make_shared<AlbumRecord>();
    listed->folder_path = folder;
    // A copy of the record with the same folder but another format index: 1 selects "*.flac". The
    // same folder thus gives A.mp3 and b.mp3 for the first album and only c.flac for the second,
    // and cover.jpg for neither.
    auto flac = std::make_shared<AlbumRecord>(*listed);
    flac->format_index = 1;
    // In the index only: its tracks come from there, not from a listing.
    auto indexed = std::make_shared<AlbumRecord>();
    indexed->folder_path = "/gone/Indexed";
    auto unknown = std::make_shared<AlbumRecord>();
    unknown->folder_path = "/gone/Unknown";
    TrackSource source;
    source.formats = {"*.mp3", "*.flac"};
    // A folder line is followed by its tracks, each starting with a backslash. The tracks stand as
    // 2, 10, 1 and come out as 1, 10, 2, because names are ordered as text and not as numbers.
    // 1.txt does not match the format, and x.mp3 belongs to another folder.
    source.index = std::make_shared<const TrackIndex>(
        "/gone/Other\r\n\\x.mp3\r\n/gone/Indexed\r\n\\2.mp3\r\n"
        "\\10.mp3\r\n\\1.mp3\r\n\\1.txt\r\n");
    ContentsModel contents;
    contents.Reset(ContentsForm::kThumbnails);
    contents.AddOrderedItems({{"1 Live", listed, kTrackImage},
                              {"2 Flac", flac, kTrackImage},
                              {"3 Indexed", indexed, kTrackImage},
                              {"4 Unknown", unknown, kTrackImage}});
    // The fourth album is neither on disk nor in the index. It adds no line and does not stop the
    // queue from being built.
    const std::optional<PlayQueue> queue =
        BuildPlayQueue(QueueEntries(contents, {0, 1, 2, 3}, false, 1), source);
    QCOMPARE(QString::fromStdString(queue->text),
             QString::fromStdString(folder + "/A.mp3\r\n" + folder +
                                    "/b.mp3\r\n" + folder +
                                    "/c.flac\r\n/gone/Indexed/1.mp3\r\n"
                                    "/gone/Indexed/10.mp3\r\n"
                                    "/gone/Indexed/2.mp3\r\n"));
    // An album line of a list, beside a track line of it.
    contents.Reset(ContentsForm::kSortedAlbums);
    // The first line is the whole album and the second a single track of it. b.mp3 is expected
    // twice, so repeated tracks are not merged.
    contents.AddItems({{"Live", listed, kFolderImage},
                       {"Live \\ b.mp3", listed, kSearchImage}});
    QCOMPARE(
        BuildPlayQueue(QueueEntries(contents, {0, 1}, true, 1), source)->text,
        folder + "/A.mp3\r\n" + folder + "/b.mp3\r\n" + folder + "/b.mp3\r\n");
    // Given up when a later hand-over came.
    QVERIFY(!BuildPlayQueue(QueueEntries(contents, {0}, true, 1), source,
                            [] { return true; }));
  }

  // Each enqueue keeps a file of its own: a player that reads it late
  // still finds what was enqueued.
  void EnqueuedFilesKeepTheirContents() {
    testing::TestHome home;
    const std::string folder = home.MakeFolder("cache");
    // Two writes into the same folder must give two different names, so the second cannot
    // overwrite what a player may still be about to read.
    const std::string first = WriteEnqueuedFile(folder, "/m/A/1.mp3\r\n");
    const std::string second = WriteEnqueuedFile(folder, "/m/B/1.mp3\r\n");
    QVERIFY(!first.empty() && !second.empty() && first != second);
    QCOMPARE(FolderOfPath(first), folder);
    QCOMPARE(testing::ReadFile(first), std::string("/m/A/1.mp3\r\n"));
    QCOMPARE(testing::ReadFile(second), std::string("/m/B/1.mp3\r\n"));
    // This is mode 0600. On Unix, Qt reports the owner's rights and, as the User flags, those of
    // the current user, so both pairs appear for a file of our own.
    QCOMPARE(QFile::permissions(QString::fromStdString(first)),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                 QFile::WriteUser);
  }

  void OldEnqueuedFilesGo() {
    testing::TestHome home;
    const std::string folder = home.MakeFolder("cache");
    const auto now = std::chrono::system_clock::now();
    // Sets access and modification time alike, in whole seconds, so that a file can be given any
    // age without waiting.
    const auto at = [](const std::string& path, auto when) {
      const timespec times[2] = {
          {std::chrono::system_clock::to_time_t(when), 0},
          {std::chrono::system_clock::to_time_t(when), 0}};
      QCOMPARE(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    };
    std::vector<std::string> files;
    for (int i = 0; i < 4; ++i) {
      files.push_back(WriteEnqueuedFile(folder, "x\r\n"));
      // The files become 40, 30, 20 and 10 minutes old, in the order they were made, so the newest
      // is the last. Without this they would all carry nearly the same time.
      at(files.back(), now - std::chrono::minutes(10 * (4 - i)));
    }
    // One hour beyond the limit of 24, so this file goes because of its age and not because of the
    // count.
    at(files[0], now - std::chrono::hours(25));
    const std::string other = home.MakeFile("cache/temp.m3u", "y\r\n");
    // Twice as old as the limit, yet it must stay: only names of the enqueued kind are considered,
    // and the shared queue is not one of them.
    at(other, now - std::chrono::hours(48));
    // Three files are young enough, but only two may stay, so the one of 30 minutes goes as well.
    RemoveOldEnqueuedFiles(folder, now, std::chrono::hours(24), 2);
    // The day-old one, then all but the newest two; nothing else.
    QVERIFY(!QFile::exists(QString::fromStdString(files[0])));
    QVERIFY(!QFile::exists(QString::fromStdString(files[1])));
    QVERIFY(QFile::exists(QString::fromStdString(files[2])));
    QVERIFY(QFile::exists(QString::fromStdString(files[3])));
    QVERIFY(QFile::exists(QString::fromStdString(other)));
  }

  // The player is recognised by its program name, with or without a folder before it, and the
  // queue file comes last among the arguments.
  void EnqueueOptions() {
    QCOMPARE(*EnqueueCommand("/usr/bin/vlc", "/t/q.m3u"),
             (std::vector<std::string>{"/usr/bin/vlc", "--one-instance",
                                       "--playlist-enqueue", "/t/q.m3u"}));
    QCOMPARE(*EnqueueCommand("audacious", "/t/q.m3u"),
             (std::vector<std::string>{"audacious", "-e", "/t/q.m3u"}));
    // The command does not run the given program here but its separate client, by name alone, so
    // the folder /usr/bin is dropped.
    QCOMPARE(*EnqueueCommand("/usr/bin/rhythmbox", "/t/q.m3u"),
             (std::vector<std::string>{"rhythmbox-client", "--enqueue",
                                       "/t/q.m3u"}));
    // A player without a known enqueue option gives no command, and neither does an empty program
    // name.
    QVERIFY(!EnqueueCommand("/usr/bin/mpv", "/t/q.m3u"));
    QVERIFY(!EnqueueCommand("", "/t/q.m3u"));
  }
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::PlayerTest)
#include "player_test.moc"
