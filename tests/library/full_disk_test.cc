// SPDX-License-Identifier: GPL-3.0-or-later
// Writes that fail as on a full disk, and writers killed at any moment: the
// old file stays whole, or the new one is there whole.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTest>
#include <chrono>
#include <random>
#include <thread>

#include "common/atomic_file.h"
#include "library/library_files.h"
#include "library/temp_folder.h"
#include "settings/settings.h"
#include "support/failing_disk.h"
#include "support/settings_values.h"
#include "support/test_home.h"

namespace vellumix {
namespace {

AlbumStore* Albums(int count, AlbumStore* store) {
  for (int i = 0; i < count; ++i) {
    auto record = std::make_shared<AlbumRecord>();
    record->folder_path = "/music/Artist " + std::to_string(i) + "/Album";
    store->AddAlbum("Artist " + std::to_string(i) + " - Album", record);
  }
  return store;
}

// QDir leaves dot files out of a listing unless Hidden is given, so a temporary file whose name
// starts with a dot is counted too. Folders below this one are not searched.
int TemporaryFilesIn(const std::string& folder) {
  int count = 0;
  for (const QString& name : QDir(QString::fromStdString(folder))
                                 .entryList(QDir::Files | QDir::Hidden)) {
    if (name.contains(QStringLiteral(".tmp-"))) ++count;
  }
  return count;
}

}  // namespace

class FullDiskTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Qt Test calls this before each test function and skips that function when the QCOMPARE here
  // fails, so no test runs without a usable temp folder.
  void init() {
    home_ = std::make_unique<testing::TestHome>();
    QCOMPARE(PrepareTempFolder("vellumix"), TempFolderState::kUsable);
  }
  void cleanup() { home_.reset(); }

  void TheAlbumCacheAndTheIndexStayWhole() {
    AlbumStore few;
    Albums(3, &few);
    const std::string cache = AlbumCachePath("vellumix");
    const std::string index = TrackIndexPath("vellumix");
    QVERIFY(WriteAlbumCache(few, cache));
    std::vector<IndexedAlbum> short_index;
    for (int row = 0; row < few.size(); ++row) {
      short_index.push_back({few.Record(row), "\\01.mp3\r\n"});
    }
    QVERIFY(WriteTrackIndex(short_index, index, {}));
    const std::string old_cache = testing::ReadFile(cache);
    const std::string old_index = testing::ReadFile(index);

    AlbumStore many;
    // A name and a folder take at least 37 bytes together, so 2000 albums need over 74,000 bytes
    // in the cache, and the index needs 400,000 for its track lines alone. Both are far past the
    // 16,384 bytes allowed below.
    Albums(2000, &many);
    const std::string lines(200, 'x');
    std::vector<IndexedAlbum> long_index;
    for (int row = 0; row < many.size(); ++row) {
      long_index.push_back({many.Record(row), lines});
    }
    {
      // The limit lasts for this block only, so the comparisons and the last write run without it.
      testing::FileSizeLimit full(16 * 1024);
      QVERIFY(!WriteAlbumCache(many, cache));
      QVERIFY(!WriteTrackIndex(long_index, index, {}));
    }
    QCOMPARE(testing::ReadFile(cache), old_cache);
    QCOMPARE(testing::ReadFile(index), old_index);
    QCOMPARE(TemporaryFilesIn(TempFolder("vellumix")), 0);
    QVERIFY(WriteAlbumCache(many, cache));  // room again: written
  }

  void TheSettingsStayWhole() {
    SettingsStore store("vellumix");
    QVERIFY(testing::Write(store, "Version", 117));
    store.ReplaceList(SettingsList::kPaths, {"/music", "/more music"});
    const std::string before = testing::ReadFile(store.FilePath());
    const std::vector<std::string> many(500, std::string(100, 'p'));
    {
      testing::FileSizeLimit full(512);
      store.ReplaceList(SettingsList::kPaths, many);
      std::string name(2000, 'n');
      QVERIFY(!store.SettingAccess(Access::kWrite, "PicName", &name));
      // Read while the limit still holds: once it is lifted, a sync can succeed and the file may
      // change.
      QCOMPARE(testing::ReadFile(store.FilePath()), before);
    }
    // QSettings keeps what it could not write and writes it with the next
    // sync that succeeds: the program goes on with the values it was given.
    QCOMPARE(store.ReadList(SettingsList::kPaths), many);
    // The 500 paths alone are 50,000 characters, so a larger file shows that the list refused
    // under the limit has since reached the disk.
    QVERIFY(testing::ReadFile(store.FilePath()).size() > before.size());
  }

  void AWriterKilledAtAnyMomentLeavesTheOldOrTheNew() {
    const std::string path = home_->Path("killed.002");
    // The two texts differ in length and in every byte, so a file cut short or mixed from both
    // equals neither.
    const std::string old_text(400 * 1024, 'o');
    const std::string new_text(300 * 1024, 'n');
    QVERIFY(WriteFileAtomically(path, old_text));
    const unsigned seed = std::random_device()();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> moment(0, 15000);  // microseconds
    int kills = 0;
    for (int iteration = 0; iteration < 150; ++iteration) {
      const pid_t child = fork();
      if (child == 0) {
        // The child never leaves this loop and so never runs on into the test's own code. It
        // starts with the new text, since the file may still hold the old one.
        for (unsigned i = 0;; ++i) {
          WriteFileAtomically(path, i % 2 == 0 ? new_text : old_text);
        }
      }
      // A failed fork gives -1, and kill with -1 signals every process this user may signal, so
      // the test has to end before that call.
      QVERIFY(child > 0);
      std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
      kill(child, SIGKILL);
      int status = 0;
      // Once the child is reaped, it can no longer change the file that is read next. The status
      // tells a killed child from one that ended by itself, which is not counted.
      waitpid(child, &status, 0);
      if (WIFSIGNALED(status)) ++kills;
      const std::string now = testing::ReadFile(path);
      QVERIFY2(now == old_text || now == new_text,
               qPrintable(QStringLiteral("seed %1, iteration %2, %3 bytes")
                              .arg(seed)
                              .arg(iteration)
                              .arg(now.size())));
    }
    QCOMPARE(kills, 150);
    // What the killed writers left behind goes at the next start.
    RemoveStaleTemporaryFiles(home_->Path(""), "killed");
  }

 private:
  std::unique_ptr<testing::TestHome> home_;
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::FullDiskTest)
#include "full_disk_test.moc"
