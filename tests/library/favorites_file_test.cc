// SPDX-License-Identifier: GPL-3.0-or-later
// The favourites file when it is not simply ours: other instances changing
// it at the same time, a link to a playlist kept elsewhere, a FIFO or a
// folder in its place, and what a killed writer left behind.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <set>

#include "library/album_store.h"
#include "library/favorites.h"
#include "library/list_entry.h"
#include "support/fifo_watchdog.h"
#include "support/test_home.h"

namespace vellumix {
namespace {

// Checks loading, adding and removing favourites while the file on disk is contended, linked or of
// the wrong kind. init() finds the playlist's path in a fresh home; a test then puts a file, link,
// FIFO or folder there, acts through Favorites, and compares the results with what is left on
// disk. The races are real, as Adders runs separate processes on the same file. An AlbumDirectory
// over an AlbumStore supplies the albums that the playlist's lines are matched with.
AlbumEntry Album(std::string name, std::string folder) {
  auto record = std::make_shared<AlbumRecord>();
  record->folder_path = std::move(folder);
  return {std::move(name), record};
}

// Splits with the library's own FavoriteLines(), so the tests see lines as the program does, and
// copies each text so that the result does not depend on the contents passed in.
std::vector<std::string> Lines(const std::string& contents) {
  std::vector<std::string> lines;
  for (const FavoriteLine& line : FavoriteLines(contents)) {
    lines.emplace_back(line.text);
  }
  return lines;
}

// lstat() looks at the link itself; stat() would follow it and report the target.
bool IsLink(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// A link whose target is missing still counts as existing, because lstat() does not follow it.
bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// Returns the type bits together with the permissions, or 0 if there is nothing at the path.
// Callers mask with 0777 or test the type; for a link, the mode is the link's own.
mode_t ModeOf(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

// The names in `folder`, sorted.
QStringList Names(const std::string& folder) {
  // System is needed for FIFOs and dangling links, and Hidden for dot files; without them a
  // leftover could go unnoticed.
  QStringList names = QDir(QString::fromStdString(folder))
                          .entryList(QDir::AllEntries | QDir::System |
                                     QDir::Hidden | QDir::NoDotAndDotDot);
  names.sort();
  return names;
}

// A process id that has just ended.
pid_t EndedProcess() {
  const pid_t child = fork();
  // _exit() keeps the child from running the parent's exit handlers and from flushing its copied
  // buffers.
  if (child == 0) _exit(0);
  // Reaps the child. Until then it would remain as a zombie, and its process id would still count
  // as existing.
  waitpid(child, nullptr, 0);
  return child;
}

// Other instances adding `count` entries each, "/m/<tag>/<n>".
class Adders {
 public:
  // Starts all processes without waiting for any of them, so that their additions overlap.
  Adders(const std::string& file, const std::vector<std::string>& tags,
         int count) {
    for (const std::string& tag : tags) {
      auto process = std::make_unique<QProcess>();
      process->start(QStringLiteral(VELLUMIX_FAVORITES_ADDER),
                     {QString::fromStdString(file), QString::fromStdString(tag),
                      QString::number(count)});
      processes_.push_back(std::move(process));
    }
  }
  // Whether every process ran and every addition succeeded.
  bool AllDone() {
    bool done = true;
    for (auto& process : processes_) {
      // The wait stands first and "done" last, so that a failure does not stop the loop from
      // waiting for the remaining processes. Exit code 0 means that no addition failed, since the
      // adder returns its number of failures.
      done = process->waitForFinished(60000) &&
             process->exitStatus() == QProcess::NormalExit &&
             process->exitCode() == 0 && done;
    }
    return done;
  }

 private:
  std::vector<std::unique_ptr<QProcess>> processes_;
};

}  // namespace

class FavoritesFileTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() {
    home_ = std::make_unique<testing::TestHome>();
    // Asked for after TestHome is made, so that the path lies in the test's own home; it is the
    // same file that tests create as home/Documents/vellumix.m3u.
    file_ = FavoritesPath("vellumix");  // makes the documents folder
    docs_ = file_.substr(0, file_.rfind('/'));
  }
  void cleanup() { home_.reset(); }

  void InstancesAddingAtOnceLoseNothing() {
    Adders adders(file_, {"a", "b", "c", "d"}, 100);
    QVERIFY(adders.AllDone());
    std::vector<std::string> lines = Lines(testing::ReadFile(file_));
    // Four processes with 100 entries each. A writer that overwrote another's change would leave
    // fewer lines, and one that wrote an entry twice would show in the set below.
    QCOMPARE(lines.size(), size_t{400});
    const std::set<std::string> unique(lines.begin(), lines.end());
    QCOMPARE(unique.size(), size_t{400});
    for (const char* tag : {"a", "b", "c", "d"}) {
      for (int i = 0; i < 100; ++i) {
        const std::string entry =
            std::string("/m/") + tag + "/" + std::to_string(i);
        QVERIFY2(unique.contains(entry), entry.c_str());
      }
    }
    // Each instance's entries keep their order.
    std::vector<int> next(4, 0);
    for (const std::string& line : lines) {
      // In "/m/b/17", character 3 is the tag and the number starts at character 5. Here tag is 1,
      // and next[1] must have reached 17. Lines of different tags may mix freely.
      const int tag = line[3] - 'a';
      QCOMPARE(line.substr(5), std::to_string(next[tag]++));
    }
  }

  void AddsRacingRemovalsLoseOnlyTheRemoved() {
    AlbumStore store;
    std::string contents;
    std::vector<AlbumEntry> albums;
    for (int i = 0; i < 60; ++i) {
      const std::string name = "R" + std::to_string(i);
      albums.push_back(Album(name, "/r/" + name));
      contents += "/r/" + name + "\r\n";
    }
    store.AddAlbums(std::move(albums));
    // The file is in place before the adders start, so additions and removals work on the same 60
    // albums.
    home_->MakeFile("home/Documents/vellumix.m3u", contents);
    const AlbumDirectory directory(store);
    const EntryRules rules;
    const Favorites favorites(file_);
    // Loaded once, before the race. Each removal must still find its album's line although the
    // file has changed since this load.
    const std::vector<ContentsItem> items =
        favorites.LoadFavorites(directory, rules);
    QCOMPARE(items.size(), size_t{60});
    Adders adders(file_, {"a", "b", "c"}, 100);
    // Every other album leaves, one removal at a time, while they add.
    std::set<std::string> removed;
    // Even positions go: 30 of the 60 albums, each in a read and write of its own, which gives the
    // adders many chances to come between.
    for (size_t i = 0; i < items.size(); i += 2) {
      QCOMPARE(favorites.RemoveFromFavorites({items[i]}, directory, rules),
               FavoritesResult::kDone);
      removed.insert(items[i].record->folder_path);
    }
    QVERIFY(adders.AllDone());
    const std::vector<std::string> lines = Lines(testing::ReadFile(file_));
    // 300 added entries and the 30 albums that stay. A removal that wrote back an outdated copy
    // would lose some of the additions.
    QCOMPARE(lines.size(), size_t{300 + 30});
    const std::set<std::string> unique(lines.begin(), lines.end());
    QCOMPARE(unique.size(), lines.size());
    for (const ContentsItem& item : items) {
      // An album's folder must be in the file exactly when it was not removed.
      QCOMPARE(unique.contains(item.record->folder_path),
               !removed.contains(item.record->folder_path));
    }
    QVERIFY(!IsLink(file_));
  }

  void AHeldLockIsWaitedForBriefly() {
    AlbumStore store;
    store.AddAlbums({Album("Help", "/m/Help")});
    const AlbumDirectory directory(store);
    const std::string contents = "/m/Help\r\n";
    home_->MakeFile("home/Documents/vellumix.m3u", contents);
    const Favorites favorites(file_);
    const std::vector<ContentsItem> items =
        favorites.LoadFavorites(directory, {});
    QCOMPARE(items.size(), size_t{1});
    // A stopped instance holds the lock for good.
    const int held = open(file_.c_str(), O_RDONLY | O_CLOEXEC);
    QVERIFY(held >= 0);
    QCOMPARE(flock(held, LOCK_EX | LOCK_NB), 0);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(favorites.AddToFavorites({"/m/New"}), FavoritesResult::kBusy);
    QCOMPARE(favorites.RemoveFromFavorites(items, directory, {}),
             FavoritesResult::kBusy);
    // The limit covers both refused calls together, so neither may wait long for a lock that is
    // never released.
    QVERIFY2(timer.elapsed() < 3000,
             qPrintable(QString::number(timer.elapsed())));
    // A busy result means that nothing was written, not even in part.
    QCOMPARE(testing::ReadFile(file_), contents);
    // Reading needs no lock.
    QCOMPARE(favorites.LoadFavorites(directory, {}).size(), size_t{1});
    // Closing the only descriptor releases the lock, and the same addition then succeeds.
    close(held);
    QCOMPARE(favorites.AddToFavorites({"/m/New"}), FavoritesResult::kDone);
    QCOMPARE(testing::ReadFile(file_), contents + "/m/New\r\n");
  }

  void ALinkIsWrittenThrough_data() {
    QTest::addColumn<QString>("link");  // what vellumix.m3u points to
    // A relative target counts from the link's folder, home/Documents, and not from the working
    // directory.
    QTest::newRow("relative") << QStringLiteral("../../elsewhere/list.m3u");
    // The @ stands for the test home's root. Qt Test collects the rows before init() runs, so
    // home_ cannot be asked for a path here.
    QTest::newRow("absolute") << QStringLiteral("@/elsewhere/list.m3u");
    QTest::newRow("through another link")
        << QStringLiteral("../../elsewhere/again.m3u");
  }
  void ALinkIsWrittenThrough() {
    QFETCH(QString, link);
    std::string to = link.toStdString();
    // Drops the "@/" and puts the real root in front: "@/elsewhere/list.m3u" becomes the path of
    // elsewhere/list.m3u in the test home.
    if (to[0] == '@') to = home_->Path(to.substr(2));
    const std::string target =
        home_->MakeFile("elsewhere/list.m3u", "/m/Help\r\n");
    // The second link is made for each row, even where it is not used, so that the folder listing
    // at the end is the same for all.
    QCOMPARE(symlink("list.m3u", home_->Path("elsewhere/again.m3u").c_str()),
             0);
    QCOMPARE(symlink(to.c_str(), file_.c_str()), 0);
    // Set explicitly, so that a rewrite which replaced the file without carrying over its mode
    // would show.
    QCOMPARE(chmod(target.c_str(), 0640), 0);
    AlbumStore store;
    store.AddAlbums({Album("Help", "/m/Help"), Album("Heat", "/m/Heat")});
    const AlbumDirectory directory(store);
    const Favorites favorites(file_);
    QCOMPARE(favorites.LoadFavorites(directory, {}).size(), size_t{1});
    QCOMPARE(favorites.AddToFavorites({"/m/Heat"}), FavoritesResult::kDone);
    QCOMPARE(testing::ReadFile(target), std::string("/m/Help\r\n/m/Heat\r\n"));
    const std::vector<ContentsItem> items =
        favorites.LoadFavorites(directory, {});
    QCOMPARE(items.size(), size_t{2});
    QCOMPARE(favorites.RemoveFromFavorites({items[0]}, directory, {}),
             FavoritesResult::kDone);
    QCOMPARE(testing::ReadFile(target), std::string("/m/Heat\r\n"));
    // The links stay as they were, the playlist keeps its mode, and no
    // temporary file is left in either folder.
    QVERIFY(IsLink(file_));
    QVERIFY(IsLink(home_->Path("elsewhere/again.m3u")));
    char read_back[4096] = {};
    // readlink() adds no terminating zero; the cleared buffer and the byte held back provide it.
    QCOMPARE(readlink(file_.c_str(), read_back, sizeof read_back - 1),
             ssize_t(to.size()));
    QCOMPARE(std::string(read_back), to);
    QCOMPARE(ModeOf(target) & 0777, mode_t{0640});
    QCOMPARE(Names(docs_), QStringList({QStringLiteral("vellumix.m3u")}));
    QCOMPARE(
        Names(home_->Path("elsewhere")),
        QStringList({QStringLiteral("again.m3u"), QStringLiteral("list.m3u")}));
  }

  void ADanglingLinkMakesItsTarget() {
    home_->MakeFolder("elsewhere");
    const std::string target = home_->Path("elsewhere/list.m3u");
    QCOMPARE(symlink(target.c_str(), file_.c_str()), 0);
    AlbumStore store;
    const AlbumDirectory directory(store);
    const Favorites favorites(file_);
    // Starts with a value other than the expected one, so the check proves that the call set it.
    FavoritesResult result = FavoritesResult::kFailed;
    // A missing target in an existing folder reads as an empty list and not as a failure, just as
    // if no favourites had been saved yet.
    QVERIFY(favorites.LoadFavorites(directory, {}, &result).empty());
    QCOMPARE(result, FavoritesResult::kDone);
    QVERIFY(IsLink(file_));
    // The addition creates the target and leaves the link in place, instead of putting a regular
    // file where the link was.
    QCOMPARE(favorites.AddToFavorites({"/m/Heat"}), FavoritesResult::kDone);
    QVERIFY(IsLink(file_));
    QCOMPARE(testing::ReadFile(target), std::string("/m/Heat\r\n"));
    // Pointing into a folder that is not there: nothing is made.
    const Favorites nowhere(docs_ + "/nowhere.m3u");
    QCOMPARE(
        symlink(home_->Path("gone/list.m3u").c_str(), nowhere.path().c_str()),
        0);
    QVERIFY(nowhere.LoadFavorites(directory, {}, &result).empty());
    // Here the target's folder is missing as well, so even loading reports a failure, and the
    // addition must not create the folder.
    QCOMPARE(result, FavoritesResult::kFailed);
    QCOMPARE(nowhere.AddToFavorites({"/m/Heat"}), FavoritesResult::kFailed);
    QVERIFY(IsLink(nowhere.path()));
    QVERIFY(!Exists(home_->Path("gone")));
  }

  void WhatIsNoRegularFileIsRefusedAtOnce_data() {
    QTest::addColumn<QString>("kind_text");
    QTest::newRow("FIFO") << QStringLiteral("fifo");
    QTest::newRow("link to a FIFO") << QStringLiteral("link to fifo");
    QTest::newRow("folder") << QStringLiteral("folder");
    QTest::newRow("device") << QStringLiteral("device");
  }
  void WhatIsNoRegularFileIsRefusedAtOnce() {
    QFETCH(QString, kind_text);
    const std::string kind = kind_text.toStdString();
    // Frees a reader that would block in a FIFO's open, so that the test
    // fails instead of hanging.
    testing::FifoWatchdog watchdog(std::chrono::milliseconds(2000));
    const std::string fifo = home_->Path("elsewhere/list.m3u");
    home_->MakeFolder("elsewhere");
    if (kind == "fifo") {
      QVERIFY(watchdog.Add(file_));
    } else if (kind == "link to fifo") {
      QVERIFY(watchdog.Add(fifo));
      QCOMPARE(symlink(fifo.c_str(), file_.c_str()), 0);
    } else if (kind == "folder") {
      QCOMPARE(mkdir(file_.c_str(), 0700), 0);
    } else {
      // Opening this device does not block, so a quick return proves nothing by itself; the type
      // of the link's target has to be noticed.
      QCOMPARE(symlink("/dev/null", file_.c_str()), 0);
    }
    // Kept to show afterwards that neither the type nor the permissions of what stands there have
    // changed.
    const mode_t mode = ModeOf(file_);
    watchdog.Start();
    AlbumStore store;
    store.AddAlbums({Album("Help", "/m/Help")});
    const AlbumDirectory directory(store);
    // file_ cannot be loaded in this test, so the item comes from an ordinary playlist. It gives
    // the removal below something real to remove.
    const std::vector<ContentsItem> items =
        Favorites(home_->MakeFile("plain.m3u", "/m/Help\r\n"))
            .LoadFavorites(directory, {});
    QCOMPARE(items.size(), size_t{1});
    const Favorites favorites(file_);
    QElapsedTimer timer;
    timer.start();
    FavoritesResult result = FavoritesResult::kDone;
    QVERIFY(favorites.LoadFavorites(directory, {}, &result).empty());
    QCOMPARE(result, FavoritesResult::kNotRegular);
    QCOMPARE(favorites.AddToFavorites({"/m/Help"}),
             FavoritesResult::kNotRegular);
    QCOMPARE(favorites.RemoveFromFavorites(items, directory, {}),
             FavoritesResult::kNotRegular);
    // Shorter than the watchdog's 2000 ms, so a call that blocked until the watchdog freed it
    // would fail here too.
    QVERIFY(timer.elapsed() < 1000);
    watchdog.Stop();
    QVERIFY(!watchdog.fired());
    QCOMPARE(ModeOf(file_), mode);
    // The link could survive while its target was replaced by a regular file, so the FIFO itself
    // is checked as well.
    if (kind == "link to fifo") QVERIFY(S_ISFIFO(ModeOf(fifo)));
    QCOMPARE(Names(docs_), QStringList({QStringLiteral("vellumix.m3u")}));
  }

  void LeftoversOfDeadWritersGo() {
    // The favourites file links to a playlist elsewhere: the leftovers of
    // both names go, in their own folders, and nothing else does.
    const std::string target = home_->MakeFile("elsewhere/list.m3u", "/m\r\n");
    QCOMPARE(symlink(target.c_str(), file_.c_str()), 0);
    // A temporary's name is the playlist's name, ".tmp-", the writer's process id, a hexadecimal
    // part and a number. An ended and a running process provide the two kinds of id.
    const std::string ended = std::to_string(EndedProcess());
    const std::string running = std::to_string(getpid());
    const std::string gone[] = {
        "home/Documents/vellumix.m3u.tmp-" + ended + "-1a2b3c-0",
        "elsewhere/list.m3u.tmp-" + ended + "-ff-15",
    };
    // Each name misses the rule in some way: a live writer, another base name, a part that is not
    // hexadecimal, or text after the number. Deleting by a looser pattern would take some of these
    // with it.
    const std::string kept[] = {
        "home/Documents/vellumix.m3u.tmp-" + running +
            "-1a2b3c-0",  // its writer runs
        "home/Documents/notes.txt.tmp-" + ended + "-1a2b3c-0",  // not ours
        "home/Documents/vellumix.m3u.tmp-" + ended + "-xyz-0",  // not our form
        "home/Documents/vellumix.m3u.bak",
        "home/Documents/vellumix.002.tmp-" + ended +
            "-1a-0",  // the cache's names
        "elsewhere/other.m3u.tmp-" + ended + "-1a-0",
        "elsewhere/list.m3u.tmp-" + ended + "-1a-0.part",
    };
    for (const std::string& name : gone) home_->MakeFile(name);
    for (const std::string& name : kept) home_->MakeFile(name);
    // The count covers both folders: one leftover beside the link and one beside its target.
    QCOMPARE(RemoveStaleFavoritesTemporaries("vellumix"), 2);
    for (const std::string& name : gone) {
      QVERIFY2(!Exists(home_->Path(name)), name.c_str());
    }
    for (const std::string& name : kept) {
      QVERIFY2(Exists(home_->Path(name)), name.c_str());
    }
    // The cleanup follows the link to find the second folder, but must leave both the link and the
    // playlist alone.
    QVERIFY(IsLink(file_));
    QCOMPARE(testing::ReadFile(target), std::string("/m\r\n"));
  }

 private:
  std::unique_ptr<testing::TestHome> home_;
  std::string docs_;
  // The path under test. Depending on the test, a regular file, a link, a FIFO, a folder or
  // nothing at all stands there.
  std::string file_;
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::FavoritesFileTest)
#include "favorites_file_test.moc"
