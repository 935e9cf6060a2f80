// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo/demo_collection.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "library/scan.h"
#include "support/test_home.h"

namespace vellumix {
namespace {

using demo::DemoAlbums;
using demo::MakeDemoCollection;

// What sox makes of a file: its length in seconds from decoding it whole,
// or a negative number when it could not decode it.
double DecodedSeconds(const QString& path) {
  QProcess sox;
  // With -n sox writes no audio, and its stat effect prints the report to standard error, which is
  // why that stream is read below.
  sox.start(QStringLiteral("sox"),
            {path, QStringLiteral("-n"), QStringLiteral("stat")});
  // A sox that cannot be started also ends up here, as waitForFinished() then returns false.
  if (!sox.waitForFinished(20000) || sox.exitStatus() != QProcess::NormalExit ||
      sox.exitCode() != 0) {
    return -1;
  }
  const QString report = QString::fromLocal8Bit(sox.readAllStandardError());
  for (const QString& line : report.split(QLatin1Char('\n'))) {
    if (line.startsWith(QStringLiteral("Length (seconds):"))) {
      // Takes what follows the first colon: "Length (seconds):  2.000000" gives 2.0.
      return line.section(QLatin1Char(':'), 1).trimmed().toDouble();
    }
  }
  return -1;
}

// Adds up the files of all subfolders, hidden ones left out; a missing folder counts as 0.
qint64 FolderBytes(const QString& folder) {
  qint64 bytes = 0;
  QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) bytes += QFileInfo(it.next()).size();
  return bytes;
}

}  // namespace

// Checks the demo collection with readers other than the code that makes it: sox for the sound,
// QImageReader for the covers and ScanRoot() for the folder names. Qt Test calls init() and
// cleanup() around each test, so every test starts from an empty home and makes the files it
// needs.
class DemoCollectionTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() { home_ = std::make_unique<testing::TestHome>(); }
  void cleanup() { home_.reset(); }

  void TracksPlayInARealDecoder() {
    if (QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty()) {
      // A missing decoder fails the test instead of skipping it, so the check cannot drop out
      // unnoticed.
      QFAIL("sox is missing: tools/setup.sh installs it");
    }
    std::string error;
    QVERIFY2(MakeDemoCollection(home_->Path("demo"), &error), error.c_str());
    int tracks = 0;
    for (const demo::DemoAlbum& album : DemoAlbums()) {
      for (const std::string& track : album.tracks) {
        const QString path = QString::fromStdString(
            home_->Path("demo/" + album.folder + "/" + track));
        // Allows less than 10 ms either way; the -1 of a failed decode is 3 away and fails too.
        QVERIFY2(std::abs(DecodedSeconds(path) - 2.0) < 0.01, qPrintable(path));
        ++tracks;
      }
    }
    // Keeps the loop from passing on an empty or nearly empty list.
    QVERIFY(tracks >= 10);
    QVERIFY(FolderBytes(QString::fromStdString(home_->Path("demo"))) <
            3 * 1024 * 1024);
  }

  void EveryAlbumButOneHasACover() {
    std::string error;
    QVERIFY2(MakeDemoCollection(home_->Path("demo"), &error), error.c_str());
    int without = 0;
    QSet<QRgb> colours;
    for (const demo::DemoAlbum& album : DemoAlbums()) {
      QImageReader reader(QString::fromStdString(
          home_->Path("demo/" + album.folder + "/folder.jpg")));
      const QImage cover = reader.read();
      // A cover that exists but cannot be decoded counts as missing too, and would push the count
      // past one.
      if (cover.isNull()) {
        ++without;
        continue;
      }
      QCOMPARE(cover.size(), QSize(500, 500));
      colours.insert(cover.pixel(10, 10));
    }
    QCOMPARE(without, 1);
    // Two covers of the same colour would collapse into one set entry. With five albums, one of
    // them bare, four colours must remain.
    QCOMPARE(colours.size(), static_cast<int>(DemoAlbums().size()) - 1);
  }

  void TheScanFindsEveryAlbumWithTheDemosFormats() {
    std::string error;
    QVERIFY2(MakeDemoCollection(home_->Path("demo"), &error), error.c_str());
    ScanSettings settings;
    settings.formats = {"*.wav"};
    settings.specials = {"# Various"};
    std::vector<std::string> found;
    // A default stop_token can never ask for a stop, so the scan is not cut short. Names are
    // gathered over all batches.
    ScanRoot(home_->Path("demo"), settings, std::stop_token(),
             [&](ScanBatch batch) {
               for (const AlbumEntry& entry : batch.TakeAlbums()) {
                 found.push_back(entry.display_name);
               }
             });
    // Makes the comparison independent of the order of discovery; byte order puts '#' before the
    // letters.
    std::sort(found.begin(), found.end());
    QCOMPARE(
        found,
        (std::vector<std::string>{
            "# Various : Jazz Classics", "Miles Davis - 1959 - Kind of Blue",
            "Nirvana - 1991 - Nevermind", "Nirvana - 1993 - In Utero",
            "The Beatles - 1969 - Abbey Road"}));
  }

  void OnlyMissingFilesAreMadeAgain() {
    std::string error;
    QVERIFY2(MakeDemoCollection(home_->Path("demo"), &error), error.c_str());
    const demo::DemoAlbum& first = DemoAlbums().front();
    const std::string track =
        home_->Path("demo/" + first.folder + "/" + first.tracks[0]);
    const std::string cover =
        home_->Path("demo/" + first.folder + "/folder.jpg");
    // The changed contents show whether the second run overwrites an existing file, while the
    // deleted cover shows that it fills gaps. The first album must therefore have a track and a
    // cover.
    home_->MakeFile("demo/" + first.folder + "/" + first.tracks[0], "mine");
    QVERIFY(QFile::remove(QString::fromStdString(cover)));
    QVERIFY2(MakeDemoCollection(home_->Path("demo"), &error), error.c_str());
    QCOMPARE(testing::ReadFile(track), std::string("mine"));
    QVERIFY(!QImageReader(QString::fromStdString(cover)).read().isNull());
  }

  void AFolderThatCannotBeMadeIsReported() {
    // A plain file occupies the path where the collection's root folder would have to go.
    home_->MakeFile("blocked", "a file, not a folder");
    std::string error;
    QVERIFY(!MakeDemoCollection(home_->Path("blocked"), &error));
    QVERIFY(!error.empty());
  }

  void ToneWavHasItsHeaderAndLength() {
    const QByteArray wav = demo::ToneWav({69}, 0.5, 8000);
    // Half a second at 8000 samples per second is 4000 samples of 2 bytes, plus the 44-byte
    // header: 8044 bytes.
    QCOMPARE(wav.size(), 44 + 4000 * 2);
    QCOMPARE(wav.left(4), QByteArray("RIFF"));
    QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
    // The RIFF part takes 12 bytes and the format chunk 24, so the data chunk starts at 36 and its
    // samples at 44.
    QCOMPARE(wav.mid(36, 4), QByteArray("data"));
    // Faded in: the first sample is silence.
    QCOMPARE(wav.mid(44, 2), QByteArray(2, '\0'));
  }

 private:
  std::unique_ptr<testing::TestHome> home_;
};

}  // namespace vellumix

// The main() made here holds a TestHome of its own, so code that runs outside a test's home still
// stays away from the user's.
VELLUMIX_TEST_MAIN(vellumix::DemoCollectionTest)
#include "demo_collection_test.moc"
