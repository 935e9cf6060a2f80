// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/transfer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QTest>

#include "common/file_copy.h"
#include "support/failing_disk.h"
#include "support/test_home.h"

namespace vellumix {
namespace {

using testing::ReadFile;

// Hidden entries are listed too, so a temporary file with a leading dot left by a copy would show
// up. The order by name makes lists comparable. A folder that does not exist also gives an empty
// list.
QStringList Entries(const std::string& folder) {
  return QDir(QString::fromStdString(folder))
      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                 QDir::Name);
}

}  // namespace

// Qt Test calls init and cleanup around every test and every data row, so no row sees files left
// by another.
class TransferTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() { home_ = std::make_unique<testing::TestHome>(); }
  void cleanup() { home_.reset(); }

  // The extension is added unless the name already holds it, at the end or further in, and letter
  // case matters: "/x/a.m3u.old" stays as it is, while "/x/PARTY.M3U" becomes "/x/PARTY.M3U.m3u".
  void ListNames_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("name");
    QTest::newRow("appended")
        << QStringLiteral("/x/party") << QStringLiteral(".m3u")
        << QStringLiteral("/x/party.m3u");
    QTest::newRow("held") << QStringLiteral("/x/party.m3u")
                          << QStringLiteral(".m3u")
                          << QStringLiteral("/x/party.m3u");
    QTest::newRow("held in the middle")
        << QStringLiteral("/x/a.m3u.old") << QStringLiteral(".m3u")
        << QStringLiteral("/x/a.m3u.old");
    QTest::newRow("case counts")
        << QStringLiteral("/x/PARTY.M3U") << QStringLiteral(".m3u")
        << QStringLiteral("/x/PARTY.M3U.m3u");
    QTest::newRow("only the extension")
        << QStringLiteral("/x/.m3u") << QStringLiteral(".m3u")
        << QStringLiteral("/x/.m3u");
    QTest::newRow("text list")
        << QStringLiteral("/x/albums") << QStringLiteral(".txt")
        << QStringLiteral("/x/albums.txt");
  }
  void ListNames() {
    QFETCH(QString, chosen);
    QFETCH(QString, extension);
    QFETCH(QString, name);
    QCOMPARE(QString::fromStdString(WithListExtension(chosen.toStdString(),
                                                      extension.toStdString())),
             name);
  }

  // Scheme 1 keeps the file's own name. Scheme 0 drops the track number and puts the artist in
  // front: "Nirvana - 01 - Breed.mp3" would be read from "/m/A/01 - Breed.mp3" and written to
  // "/t/Nirvana - Breed.mp3".
  void Names_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("album_list");
    QTest::addColumn<int>("scheme");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::newRow("worked example")
        << QStringLiteral("Nirvana - 01 - Smells Like Teen Spirit.mp3") << false
        << 0 << QStringLiteral("/m/A/01 - Smells Like Teen Spirit.mp3")
        << QStringLiteral("/t/Nirvana - Smells Like Teen Spirit.mp3");
    // When the title itself holds a " - ", scheme 0 still drops the number but adds no artist.
    QTest::newRow("live") << QStringLiteral("Nirvana - 01 - Title - Live.mp3")
                          << false << 0
                          << QStringLiteral("/m/A/01 - Title - Live.mp3")
                          << QStringLiteral("/t/Title - Live.mp3");
    QTest::newRow("name kept")
        << QStringLiteral("01 - Smells Like Teen Spirit.mp3") << false << 1
        << QStringLiteral("/m/A/01 - Smells Like Teen Spirit.mp3")
        << QStringLiteral("/t/01 - Smells Like Teen Spirit.mp3");
    QTest::newRow("album list, names kept")
        << QStringLiteral("Nirvana - Nevermind \\ 01 - Breed.mp3") << true << 1
        << QStringLiteral("/m/A/01 - Breed.mp3")
        << QStringLiteral("/t/01 - Breed.mp3");
    // The artist is the text before the first " - " of the album part, so "Nirvana - Nevermind"
    // gives "Nirvana".
    QTest::newRow("album list, track numbers")
        << QStringLiteral("Nirvana - Nevermind \\ 01 - Breed.mp3") << true << 0
        << QStringLiteral("/m/A/01 - Breed.mp3")
        << QStringLiteral("/t/Nirvana - Breed.mp3");
    // An entry that names only an album has no file to copy. It still takes a place in the plan,
    // with source and target both empty.
    QTest::newRow("album list, album only")
        << QStringLiteral("Nirvana - Nevermind") << true << 0 << QString()
        << QString();
    QTest::newRow("short artist")
        << QStringLiteral("Solo - 01 - Breed.mp3") << false << 0
        << QStringLiteral("/m/A/01 - Breed.mp3")
        << QStringLiteral("/t/Solo - Breed.mp3");
    // Without a dash in the album part, all of it serves as the artist.
    QTest::newRow("album without dash")
        << QStringLiteral("Solo \\ 01 - Breed.mp3") << true << 0
        << QStringLiteral("/m/A/01 - Breed.mp3")
        << QStringLiteral("/t/Solo - Breed.mp3");
  }
  void Names() {
    QFETCH(QString, text);
    QFETCH(bool, album_list);
    QFETCH(int, scheme);
    QFETCH(QString, source);
    QFETCH(QString, target);
    ContentsModel contents;
    auto record = std::make_shared<AlbumRecord>();
    record->folder_path = "/m/A";
    // The item's text holds no folder. The source folder comes from the record, "/m/A", and the
    // target folder from the last argument of PlanTransfer.
    contents.AddItems({{text.toStdString(), record, kTrackImage}});
    const std::vector<TransferCopy> copies =
        PlanTransfer(contents, {0}, album_list, scheme, "/t");
    // A failed QCOMPARE leaves the test, so this check also guards the access to copies[0] below.
    QCOMPARE(copies.size(), size_t{1});
    QCOMPARE(QString::fromStdString(copies[0].source), source);
    QCOMPARE(QString::fromStdString(copies[0].target), target);
  }

  // The order matters: the refused copy is checked while the target still holds its old bytes, and
  // only the last copy, with kReplace, may change them.
  void CopiesNeverReplace() {
    const std::string source = home_->MakeFile("a/song.mp3", "new bytes");
    const std::string target = home_->MakeFile("t/song.mp3", "old bytes");
    QCOMPARE(CopyWholeFile(source, target, CopyMode::kNoReplace, true),
             CopyResult::kTargetExists);
    QCOMPARE(ReadFile(target), std::string("old bytes"));
    // A name not yet taken shows that kNoReplace refuses because of the existing target and not in
    // general.
    const std::string fresh = home_->Path("t/other.mp3");
    QCOMPARE(CopyWholeFile(source, fresh, CopyMode::kNoReplace, true),
             CopyResult::kCopied);
    QCOMPARE(ReadFile(fresh), std::string("new bytes"));
    QCOMPARE(CopyWholeFile(source, target, CopyMode::kReplace, false),
             CopyResult::kCopied);
    QCOMPARE(ReadFile(target), std::string("new bytes"));
    // Three calls leave exactly two files, so neither the refused copy nor the replacing one left
    // a temporary file behind.
    QCOMPARE(
        Entries(home_->Path("t")),
        QStringList({QStringLiteral("other.mp3"), QStringLiteral("song.mp3")}));
  }

  void FailedCopiesLeaveNothing() {
    const std::string big =
        home_->MakeFile("a/big.mp3", std::string(256 * 1024, 'b'));
    // The folder starts empty, so whatever is found in it later was left by a failed copy.
    const std::string target = home_->MakeFolder("t");
    QCOMPARE(CopyWholeFile(home_->Path("a/missing.mp3"), target + "/m.mp3",
                           CopyMode::kNoReplace, true),
             CopyResult::kFailed);
    // The source here is a folder, which exists but has no bytes to copy as a file.
    QCOMPARE(CopyWholeFile(home_->Path("a"), target + "/folder.mp3",
                           CopyMode::kNoReplace, true),
             CopyResult::kFailed);
    // Nothing writes to this FIFO, so an ordinary blocking open for reading would hang the test.
    // The copy has to fail without waiting.
    QVERIFY(mkfifo(home_->Path("a/pipe.mp3").c_str(), 0600) == 0);
    QCOMPARE(CopyWholeFile(home_->Path("a/pipe.mp3"), target + "/pipe.mp3",
                           CopyMode::kNoReplace, true),
             CopyResult::kFailed);
    {
      // The source has 262,144 bytes and the limit is 65,536, so the copy starts well and fails
      // part of the way through. The braces end the limit before the next case.
      testing::FileSizeLimit full(64 * 1024);
      QCOMPARE(
          CopyWholeFile(big, target + "/big.mp3", CopyMode::kNoReplace, true),
          CopyResult::kFailed);
    }
    // An empty listing shows that the partly written file was removed, under its final name or any
    // other.
    QCOMPARE(Entries(target), QStringList());
    {
      testing::ReadOnlyFolder locked(target);
      // QSKIP leaves the test here, after the cases above have already been checked.
      if (!locked.ok()) QSKIP("no way to lock a folder here");
      // With the folder locked no new file can be created in it, so this copy fails at the target
      // before any byte is written.
      QCOMPARE(
          CopyWholeFile(big, target + "/big.mp3", CopyMode::kNoReplace, true),
          CopyResult::kFailed);
    }
    QCOMPARE(Entries(target), QStringList());
  }

 private:
  // Held by pointer so that cleanup can destroy one home and init can make the next.
  std::unique_ptr<testing::TestHome> home_;
};

}  // namespace vellumix

// The moc output has to follow the class, which is defined in this .cc.
VELLUMIX_TEST_MAIN(vellumix::TransferTest)
#include "transfer_test.moc"
