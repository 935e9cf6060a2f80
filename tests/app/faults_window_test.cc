// SPDX-License-Identifier: GPL-3.0-or-later
// The window when the disk fails it: what is handed to the player, what is
// kept, and what the user is told.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include "app/album_list_commands.h"
#include "app/commands.h"
#include "app/contents_view.h"
#include "app/main_window.h"
#include "app/quit_signals.h"
#include "app/status_panes.h"
#include "support/failing_disk.h"
#include "support/fake_prompter.h"
#include "support/fake_shell.h"
#include "support/settings_values.h"
#include "support/test_home.h"
#include "support/window_fixture.h"

namespace vellumix {

// Runs the main window against a disk that refuses writes, a cache folder that is missing or a
// link, and signals that end the process. Each test then looks at the files left behind, at what
// the fake shell was handed and at the text in the status pane. init() lays out two albums of two
// tracks, and cleanup() tears the fixture down. Settings, environment and planted cache files have
// to be in place before Start(), because the window under test works from what it finds then.
class FaultsWindowTest : public QObject, public testing::WindowFixture {
  Q_OBJECT

 private Q_SLOTS:
  void init() {
    SetUp();
    MakeMusic({"A - One/01.mp3", "A - One/02.mp3", "B - Two/01.mp3",
               "B - Two/02.mp3"});
  }
  void cleanup() { TearDown(); }

  void AQueueThatCannotBeWrittenIsNotHandedOver() {
    Start();
    Select("A - One");
    window_->RunCommand(kPlay);
    QCOMPARE(shell_.files.size(), size_t{1});
    // The path is kept because later plays write the same file again, so its content shows which
    // queue got through.
    const std::string queue = shell_.files[0].path;
    const std::string first = testing::ReadFile(queue);
    QVERIFY(first.find("A - One/01.mp3\r\n") != std::string::npos);
    Select("B - Two");
    {
      // The line "B - Two/01.mp3" with its CR LF takes 16 bytes by itself, so a queue with a
      // folder in front of it cannot fit. The limit ends with this block.
      testing::FileSizeLimit full(16);  // as on a full disk
      window_->RunCommand(kPlay);
      window_->RunCommand(kEnqueue);
    }
    QCOMPARE(shell_.files.size(), size_t{1});  // not A's queue again
    QVERIFY(shell_.enqueued.empty());
    // Byte for byte the first queue: a write that truncated the file before failing would show
    // here.
    QCOMPARE(testing::ReadFile(queue), first);
    QCOMPARE(window_->status_panes()->Text(kListCountPart),
             QStringLiteral("Could not write the play queue"));
    window_->RunCommand(kPlay);  // the disk has room again
    QCOMPARE(shell_.files.size(), size_t{2});
    QVERIFY(testing::ReadFile(queue).find("B - Two/01.mp3\r\n") !=
            std::string::npos);
  }

  void AFullDiskAtExitKeepsTheOldCacheAndStillEnds() {
    const std::string cache = home_->MakeFile(
        "cache/vellumix/vellumix.002", "Old - One\r\n/old\r\n0\r\n0\r\n");
    Start();
    QSignalSpy quit(window_.get(), &MainWindow::quitRequested);
    {
      // Even the line "A - One" with its CR LF is 9 bytes, so no new cache fits into 8.
      testing::FileSizeLimit full(8);
      window_->RunCommand(kExit);
    }
    // The failed save must not hold up the exit, nor ask for it twice.
    QCOMPARE(quit.size(), 1);
    QCOMPARE(testing::ReadFile(cache),
             std::string("Old - One\r\n/old\r\n0\r\n0\r\n"));
  }

  void StaleTemporaryFilesOfAKilledRunGoAtStart() {
    // The child leaves by _exit, which skips the exit handlers and stdio buffers it inherited from
    // the test.
    const pid_t child = fork();
    if (child == 0) _exit(0);
    // Until it is reaped, the child stays a zombie and its id still counts as a process.
    waitpid(child, nullptr, 0);  // its id now names no running process
    const std::string stale = home_->MakeFile(
        "cache/vellumix/vellumix.002.tmp-" + std::to_string(child) + "-5f-0",
        "half a cache");
    Start();
    QVERIFY(!Exists(stale));
  }

  void WithoutACacheHomeEveryLevelIsMade() {
    // Nothing here creates "fresh" or ".cache", so the program has to make both and its own folder
    // below them. The variable must be set before Start().
    qputenv(
        "XDG_CACHE_HOME",
        QFile::encodeName(QString::fromStdString(home_->Path("fresh/.cache"))));
    Start();
    Select("A - One");
    window_->RunCommand(kPlay);
    QCOMPARE(shell_.files.size(), size_t{1});
    QCOMPARE(shell_.files[0].path,
             home_->Path("fresh/.cache/vellumix/temp.m3u"));
    QVERIFY(Exists(shell_.files[0].path));
    window_->close();
    QVERIFY(Exists(home_->Path("fresh/.cache/vellumix/vellumix.002")));
  }

  void TheFilesOfTheCacheFolderAreTheUsersAlone() {
    // Under this mask a plain mkdir and open would give 0755 and 0644, so the 0700 and 0600 below
    // must come from the program itself.
    const mode_t old_mask = umask(022);
    Start();
    Select("A - One");
    window_->RunCommand(kPlay);
    window_->close();
    // Put back before the first QCOMPARE, which returns from the method when it fails and would
    // leave the mask to later tests.
    umask(old_mask);
    QCOMPARE(ModeOf(home_->Path("cache/vellumix")), mode_t{0700});
    QCOMPARE(ModeOf(home_->Path("cache/vellumix/temp.m3u")), mode_t{0600});
    QCOMPARE(ModeOf(home_->Path("cache/vellumix/vellumix.002")), mode_t{0600});
  }

  void ACacheFolderThatIsALinkIsNotUsed() {
    const std::string elsewhere = home_->MakeFolder("elsewhere");
    // With mode 0700 the target is private, so the link itself is what remains to refuse.
    QCOMPARE(chmod(elsewhere.c_str(), 0700), 0);
    QCOMPARE(symlink(elsewhere.c_str(), home_->Path("cache/vellumix").c_str()),
             0);
    testing::Write(*store_, "Cache", 1);
    Start();
    const QString why = QStringLiteral("No cache: the cache folder is a link");
    QCOMPARE(window_->status_panes()->Text(kListCountPart), why);
    Select("A - One");
    window_->RunCommand(kPlay);
    QVERIFY(shell_.files.empty());
    QCOMPARE(window_->status_panes()->Text(kListCountPart), why);
    // Nor is a track index found there read by the search or the draws.
    const std::string index =
        home_->MakeFile("elsewhere/vellumix.001",
                        home_->Path("music/A - One") + "\r\n\\01.mp3\r\n");
    SearchBox* box = window_->status_panes()->search_box();
    box->setText(QStringLiteral("one"));
    QSignalSpy listed(window_->album_lists(), &AlbumListCommands::searchListed);
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(listed.wait(5000));
    QCOMPARE(window_->contents_view()->contents()->size(), 0);
    QSignalSpy drawn(window_->album_lists(),
                     &AlbumListCommands::randomTracksListed);
    window_->RunCommand(kRandomTracks);
    QVERIFY(drawn.wait(5000));
    QCOMPARE(window_->contents_view()->contents()->size(), 0);
    window_->close();
    // Hidden entries are listed too, so a temporary file written through the link would also be
    // noticed.
    QCOMPARE(
        QDir(QString::fromStdString(elsewhere))
            .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
        QStringList{QStringLiteral("vellumix.001")});
  }

  void OnlyAFolderThatIsNotThereIsOutOfDate() {
    Start();
    prompter_.yes_no_answers = {false, false};
    // A path no call can take (as a scan through openat could reach) is
    // there all the same: a refresh would only ask again.
    QVERIFY(window_->CheckAlbumFolder("/m/" + std::string(5000, 'x')));
    QVERIFY(prompter_.prompts.empty());
    QVERIFY(window_->CheckAlbumFolder(home_->Path("gone")));  // ENOENT
    // Here 01.mp3 is a plain file used as a folder, hence ENOTDIR.
    QVERIFY(window_->CheckAlbumFolder(home_->Path("music/A - One/01.mp3/x")));
    QCOMPARE(prompter_.prompts.size(), size_t{2});  // ENOTDIR too
  }

  void ASignalToEndIsAnExit_data() {
    QTest::addColumn<int>("number");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
  }
  void ASignalToEndIsAnExit() {
    QFETCH(int, number);
    // With this set, the exit stores the window's place, which the last check reads back as Xsize.
    testing::Write(*store_, "SavePos", 1);
    Start();
    window_->PlaceWindow(QRect(40, 30, 640, 480));
    QSignalSpy quit(window_.get(), &MainWindow::quitRequested);
    QuitSignals signals([this] { window_->RunCommand(kExit); });
    raise(number);  // without the handler, the test would end here
    // Waiting here runs the event loop, so the exit may come from a later turn of it.
    QTRY_COMPARE(quit.size(), 1);
    QVERIFY(testing::ReadFile(home_->Path("cache/vellumix/vellumix.002"))
                .find("A - One\r\n") != std::string::npos);
    QCOMPARE(testing::Number(*store_, "Xsize"),
             window_->frameGeometry().width());
  }

 private:
  static bool Exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
  }
  // lstat looks at a link itself, not its target. A missing path gives 0, which no expected mode
  // equals.
  static mode_t ModeOf(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
  }

  // Clearing the selection leaves the next command no single tracks to act on.
  void Select(const std::string& name) {
    SelectAlbum(name);
    window_->contents_view()->clearSelection();
  }
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::FaultsWindowTest)
#include "faults_window_test.moc"
