// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/temp_folder.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTest>

#include "common/atomic_file.h"
#include "library/library_files.h"
#include "support/test_home.h"

namespace vellumix {
namespace {

// Checks where the cache folder lies, how it is created and judged, and how its files are
// protected and cleaned up. init gives each test a new TestHome and cleanup drops it, so the
// folders one test leaves behind do not reach the next. PrepareTempFolder is compared with
// CheckTempFolder, which only looks, and the resulting permissions are read from disk by ModeOf.
// ModeOf judges a link itself, not its target, and returns 0 for a missing path, which the cleanup
// test uses as its sign that a file is gone.
mode_t ModeOf(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

// A process id that has just ended.
pid_t EndedProcess() {
  // The child leaves through _exit, so it runs no exit handlers and flushes no buffers copied from
  // the test. waitpid must follow: until it is reaped, the ended child still holds its process id
  // and would look like a running process.
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

}  // namespace

class TempFolderTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() { home_ = std::make_unique<testing::TestHome>(); }
  void cleanup() { home_.reset(); }

  // The cache and index files take their names from the argument, but the queue is called temp.m3u
  // whatever the name.
  void Paths() {
    const std::string folder = home_->Path("cache") + "/vellumix";
    QCOMPARE(TempFolder("vellumix"), folder);
    QCOMPARE(AlbumCachePath("vellumix"), folder + "/vellumix.002");
    QCOMPARE(TrackIndexPath("vellumix"), folder + "/vellumix.001");
    QCOMPARE(PlayQueuePath("vellumix"), folder + "/temp.m3u");
  }

  void EveryMissingLevelIsMade() {
    // A fresh account: the cache home itself does not exist yet.
    qputenv("XDG_CACHE_HOME",
            QFile::encodeName(QString::fromStdString(home_->Path("no/cache"))));
    QCOMPARE(PrepareTempFolder("vellumix"), TempFolderState::kUsable);
    QCOMPARE(ModeOf(home_->Path("no/cache/vellumix")), mode_t{0700});
    qputenv("XDG_CACHE_HOME",
            QFile::encodeName(QString::fromStdString(home_->Path("cache"))));
  }

  void OnlyAFolderOfOurOwnIsUsed() {
    const std::string folder = TempFolder("vellumix");
    // Only looked at, nothing is made or changed.
    QCOMPARE(CheckTempFolder(folder), TempFolderState::kNotCreated);
    QVERIFY(!QFile::exists(QString::fromStdString(folder)));
    // Ours with looser permissions: made private.
    QCOMPARE(mkdir(folder.c_str(), 0755), 0);
    // mkdir's mode is narrowed by the umask, so chmod sets the exact bits. Under a umask of 077
    // the folder would otherwise start as 0700 and there would be nothing to tighten.
    QCOMPARE(chmod(folder.c_str(), 0755), 0);
    QCOMPARE(CheckTempFolder(folder), TempFolderState::kUsable);
    QCOMPARE(ModeOf(folder), mode_t{0755});
    QCOMPARE(PrepareTempFolder("vellumix"), TempFolderState::kUsable);
    QCOMPARE(ModeOf(folder), mode_t{0700});
    // Writable by others: not used, and left as it is.
    QCOMPARE(chmod(folder.c_str(), 0777), 0);
    QCOMPARE(PrepareTempFolder("vellumix"), TempFolderState::kOpen);
    QCOMPARE(ModeOf(folder), mode_t{0777});
    // Write permission for the group alone is enough to refuse the folder: 0720 gives others
    // nothing, yet the result is the same as for 0777.
    QCOMPARE(chmod(folder.c_str(), 0720), 0);
    QCOMPARE(PrepareTempFolder("vellumix"), TempFolderState::kOpen);
    QCOMPARE(rmdir(folder.c_str()), 0);
    // A link, even to a private folder of ours.
    const std::string elsewhere = home_->MakeFolder("elsewhere");
    // The target would pass by itself, being ours and 0700, so only the link can be the reason for
    // kLink.
    QCOMPARE(chmod(elsewhere.c_str(), 0700), 0);
    QCOMPARE(symlink(elsewhere.c_str(), folder.c_str()), 0);
    QCOMPARE(PrepareTempFolder("vellumix"), TempFolderState::kLink);
    QCOMPARE(unlink(folder.c_str()), 0);
    // A file in its place.
    home_->MakeFile("cache/vellumix", "x");
    QCOMPARE(PrepareTempFolder("vellumix"), TempFolderState::kNotCreated);
  }

  void AFolderOfAnotherUserIsNotUsed() {
    const std::string folder = TempFolder("vellumix");
    QCOMPARE(mkdir(folder.c_str(), 0700), 0);
    // The folder is already 0700, so its owner is the only thing left that can make it unusable.
    if (chown(folder.c_str(), 65534, 65534) != 0) {
      QSKIP("only the superuser can give a folder away");
    }
    QCOMPARE(PrepareTempFolder("vellumix"), TempFolderState::kForeign);
  }

  void FilesAreReadableByTheirOwnerOnly() {
    QCOMPARE(PrepareTempFolder("vellumix"), TempFolderState::kUsable);
    // With this mask a file created as 0666 would end up 0644, so 0600 has to come from the
    // writers themselves. The mask belongs to the whole process and is put back before the
    // comparisons, which may leave the function early.
    const mode_t old_mask = umask(022);
    AlbumStore store;
    auto record = std::make_shared<AlbumRecord>();
    record->folder_path = "/m/A";
    store.AddAlbum("A", record);
    QVERIFY(WriteAlbumCache(store, AlbumCachePath("vellumix")));
    QVERIFY(WriteTrackIndex({}, TrackIndexPath("vellumix"), {}));
    umask(old_mask);
    QCOMPARE(ModeOf(AlbumCachePath("vellumix")), mode_t{0600});
    QCOMPARE(ModeOf(TrackIndexPath("vellumix")), mode_t{0600});
  }

  void StaleTemporaryFilesOfOurOwnGo() {
    QCOMPARE(PrepareTempFolder("vellumix"), TempFolderState::kUsable);
    const std::string ended = std::to_string(EndedProcess());
    // Process 1 lives as long as the system does. In a container the test itself may be process 1,
    // and 2 then keeps this case apart from the one with our own id.
    const std::string running = std::to_string(getpid() == 1 ? 2 : 1);
    const std::string mine = std::to_string(getpid());
    // The name is the target file, ".tmp-", the writer's process id and two more parts. The first
    // of these is read as hexadecimal: 1a2b3c, ff and 0 are accepted here, while xyz below is not.
    const std::string gone[] = {
        "vellumix.002.tmp-" + ended + "-1a2b3c-0",
        "vellumix.001.tmp-" + ended + "-ff-15",
        "temp.m3u.tmp-" + ended + "-0-1",
    };
    const std::string kept[] = {
        "vellumix.002.tmp-" + running + "-1a2b3c-0",  // its writer runs
        "vellumix.002.tmp-" + mine + "-1a2b3c-0",     // this very run
        "other.txt.tmp-" + ended + "-1a2b3c-0",       // not one of ours
        "vellumix.002.tmp-" + ended + "-xyz-0",       // not our form
        "vellumix.002.tmp-" + ended + "-1a-0.bak",   "vellumix.002",
    };
    for (const std::string& name : gone)
      home_->MakeFile("cache/vellumix/" + name);
    for (const std::string& name : kept)
      home_->MakeFile("cache/vellumix/" + name);
    // The result counts the files removed, so it must match the three names in gone.
    QCOMPARE(RemoveStaleTemporaryFiles(TempFolder("vellumix"), "vellumix"), 3);
    for (const std::string& name : gone) {
      QVERIFY2(ModeOf(home_->Path("cache/vellumix/" + name)) == 0,
               name.c_str());
    }
    for (const std::string& name : kept) {
      QVERIFY2(ModeOf(home_->Path("cache/vellumix/" + name)) != 0,
               name.c_str());
    }
  }

  void TemporaryFileNamesAreReadBack() {
    // Whatever name the writer gives its temporary file is recognised.
    const std::string path = home_->Path("x.002");
    // The writer has to be alive and uncommitted while the folder is listed, because its temporary
    // file is what the listing looks for.
    AtomicFileWriter writer(path);
    QVERIFY(writer.ok());
    const QStringList names = QDir(QString::fromStdString(home_->Path("")))
                                  .entryList({QStringLiteral("x.002.tmp-*")});
    QCOMPARE(names.size(), 1);
    QCOMPARE(TemporaryFileOwner(names[0].toStdString(), "x.002"),
             std::optional<pid_t>(getpid()));
    // The owner is given only if the name belongs to the file asked about. The same temporary name
    // tested against x.001 yields no value.
    QCOMPARE(TemporaryFileOwner(names[0].toStdString(), "x.001"),
             std::optional<pid_t>());
  }

 private:
  std::unique_ptr<testing::TestHome> home_;
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::TempFolderTest)
#include "temp_folder_test.moc"
