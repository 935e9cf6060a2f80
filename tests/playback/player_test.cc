/*
 * Checks how a contents list reaches an external player: the caption of the play menu, the
 * playlist entry of one item, the queue text of several rows, and the hand-over to a shell. Slots
 * ending in _data fill a table, and the slot of the same name runs once per row and fetches its
 * columns by name. Enum values travel through the tables as int and are cast back just before the
 * call. HandOver gets a FakeShell that records the attempts made on it, so the order of fallbacks
 * can be compared afterwards.
 */
#include "playback/player.h"

#include <QTest>

#include "support/fake_shell.h"
#include "support/test_home.h"

namespace vellumix {

class PlayerTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // A command holding a known word gives a fixed caption; otherwise the caption is built from the
  // player's name. Each expected caption starts with "&", which marks the next letter as the
  // menu's shortcut key.
  void Captions_data() {
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("foobar in capitals")
        << true << QStringLiteral("/opt/FOOBAR2000/run %F")
        << QStringLiteral("foobar2000") << QStringLiteral("&Foobar");
    QTest::newRow("winamp with quoted placeholder")
        << true << QStringLiteral("C:\\Winamp\\winamp.exe \"%1\"")
        << QStringLiteral("Winamp") << QStringLiteral("&Winamp");
    // "winamp" comes first in this command, yet "foobar" wins, so the order of the tests decides
    // and not the position in the text. The name "x" shows that the caption comes from the
    // command.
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
    // In menu text a single "&" marks a shortcut and "&&" shows one ampersand. The name's own
    // ampersand must therefore be doubled before the marker is put in front.
    QTest::newRow("ampersand in its name")
        << true << QStringLiteral("rock") << QStringLiteral("Rock & Roll")
        << QStringLiteral("&Rock && Roll");
    QTest::newRow("audacious")
        << true << QStringLiteral("audacious %U") << QStringLiteral("Audacious")
        << QStringLiteral("&Audacious");
    // Without a player the caption falls back to a plain word, and the command and name are empty.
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

  void Entries_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("form");
    QTest::addColumn<bool>("album_list");
    QTest::addColumn<int>("scheme");
    QTest::addColumn<QString>("entry");
    const int tracks = static_cast<int>(ContentsForm::kTracks);
    const int thumbs = static_cast<int>(ContentsForm::kThumbnails);
    const int sorted = static_cast<int>(ContentsForm::kSortedAlbums);
    // A thumbnail stands for a whole album, so its entry is the record's folder and the text is
    // not used as a file name.
    QTest::newRow("thumbnail")
        << QStringLiteral("Nirvana - Nevermind") << thumbs << false << 0
        << QStringLiteral("/m/A");
    // With scheme 0 the shown text begins with the artist, which is not part of the file name.
    // "Nirvana - " is cut off and the rest, number included, is joined to the folder.
    QTest::newRow("track, artist shown")
        << QStringLiteral("Nirvana - 01 - Smells Like Teen Spirit.mp3")
        << tracks << false << 0
        << QStringLiteral("/m/A/01 - Smells Like Teen Spirit.mp3");
    // With scheme 1 the text is already the file name. Cutting at the first " - " here would lose
    // the "01".
    QTest::newRow("track, name only")
        << QStringLiteral("01 - Smells.mp3") << tracks << false << 1
        << QStringLiteral("/m/A/01 - Smells.mp3");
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
    // The failed track is still recorded as opened, and the queue follows as the fallback. The
    // queue fails here too, and the list of two shows that nothing is tried after it.
    QTest::newRow("track fails")
        << 0 << QStringLiteral("/m/a.mp3") << false
        << QStringList{QStringLiteral("/m/a.mp3"), queue} << 0;
    QTest::newRow("enqueue") << 1 << QString() << true << QStringList{} << 1;
    // An enqueue that fails is counted once, and then the queue file is opened instead.
    QTest::newRow("no enqueue option")
        << 1 << QString() << false << QStringList{queue} << 1;
  }
  void HandingOver() {
    QFETCH(int, action);
    QFETCH(QString, track);
    QFETCH(bool, succeeds);
    QFETCH(QStringList, opened);
    QFETCH(int, enqueued);
    testing::FakeShell shell;
    // One column drives both flags, so in a failing row the fallback fails as well.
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
    // A playlist holds one entry per line, so a name with a line feed would split into two
    // entries. The second item is left out for that reason, and the other two keep their order.
    contents.AddItems({{"01.mp3", a, kTrackImage},
                       {"02\nbad.mp3", b, kTrackImage},
                       {"03.mp3", b, kTrackImage}});
    // Scheme 1 takes the texts as file names. Each entry, the last included, ends in CR LF, and
    // last_entry holds the same path without the line end.
    const PlayQueue queue = BuildPlayQueue(contents, {0, 1, 2}, false, 1);
    QCOMPARE(queue.text, std::string("/m/A/01.mp3\r\n/m/B/03.mp3\r\n"));
    QCOMPARE(queue.last_entry, std::string("/m/B/03.mp3"));
    QCOMPARE(queue.last_album, b);
  }

  // The player is recognised by the last part of its path. The command is a list of separate
  // arguments: the given program path is kept for vlc, while rhythmbox is replaced by its client
  // program. An unknown or empty player gives no command.
  void EnqueueOptions() {
    QCOMPARE(*EnqueueCommand("/usr/bin/vlc", "/t/q.m3u"),
             (std::vector<std::string>{"/usr/bin/vlc", "--one-instance",
                                       "--playlist-enqueue", "/t/q.m3u"}));
    QCOMPARE(*EnqueueCommand("audacious", "/t/q.m3u"),
             (std::vector<std::string>{"audacious", "-e", "/t/q.m3u"}));
    QCOMPARE(*EnqueueCommand("/usr/bin/rhythmbox", "/t/q.m3u"),
             (std::vector<std::string>{"rhythmbox-client", "--enqueue",
                                       "/t/q.m3u"}));
    QVERIFY(!EnqueueCommand("/usr/bin/mpv", "/t/q.m3u"));
    QVERIFY(!EnqueueCommand("", "/t/q.m3u"));
  }
};

}  // namespace vellumix

// The class with Q_OBJECT is defined in a .cc file, so its moc output has to be included after it;
// otherwise the meta-object code is not compiled along and linking fails.
VELLUMIX_TEST_MAIN(vellumix::PlayerTest)
#include "player_test.moc"
