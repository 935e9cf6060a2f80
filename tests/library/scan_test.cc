#include "library/scan.h"

#include <unistd.h>

#include <QTest>
#include <algorithm>
#include <ctime>
#include <tuple>

#include "support/test_home.h"

namespace vellumix {
namespace {

using Found =
    std::tuple<std::string, std::string, uint32_t>;  // name, path, format

// A collection with the shapes a scan has to get right.
std::string MakeCollection(const testing::TestHome& home) {
  const char* const files[] = {
      "music/01 - Loose.mp3",  // a track in the root: the root is no album
      "music/Nirvana/1991 - Nevermind/01 - a.mp3",
      "music/Nirvana/Bleach/CD1/01.mp3",  // no tracks itself: CD1, CD2 are
      "music/Nirvana/Bleach/CD2/01.mp3",
      "music/Pink Floyd - The Wall/01.flac",
      "music/Pink Floyd - The Wall/CD-extra/x.mp3",  // inside an album
      "music/Mixed/a.flac",
      "music/Mixed/b.mp3",
      "music/# OST/Heat/01.mp3",
      "music/# OST/Inner/# Various/Deep/x.mp3",
      "music/# Various/01.mp3",  // a special folder that is an album
      "music/# ost/Thing/01.mp3",
      "music/.sync/Hidden/01.mp3",
      "music/Live/01.MP3",
      "music/Empty/readme.txt",
      "outside/Some Album/01.mp3",
  };
  for (const char* file : files) home.MakeFile(file);
  home.MakeFolder("music/Weird/Extras.mp3");  // a folder named like a track
  home.MakeFolder("music/loop");
  symlink("..", home.Path("music/loop/back").c_str());
  symlink(home.Path("outside").c_str(), home.Path("music/Linked").c_str());
  return home.Path("music");
}

ScanSettings Settings(int32_t scheme_album) {
  return {{"*.mp3", "*.flac"}, {"# OST", "# Various"}, scheme_album};
}

std::vector<Found> Scan(const std::vector<std::string>& roots,
                        const ScanSettings& settings,
                        const std::string& strip) {
  std::vector<Found> found;
  for (const std::string& root : roots) {
    ScanRoot(
        root, settings, std::stop_token(), [&](std::vector<AlbumEntry> batch) {
          for (AlbumEntry& entry : batch) {
            std::string name = entry.display_name;
            if (name.compare(0, strip.size(), strip) == 0) {
              name = "<root>" + name.substr(strip.size());
            }
            found.emplace_back(name,
                               entry.record->folder_path.substr(strip.size()),
                               entry.record->format_index);
          }
        });
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

class ScanTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() { home_ = std::make_unique<testing::TestHome>(); }
  void cleanup() { home_.reset(); }

  void AlbumsAreNamedByTheFolderNames() {
    const std::string root = MakeCollection(*home_);
    std::vector<Found> expected = {
        {"1991 - Nevermind", "/Nirvana/1991 - Nevermind", 0},
        {"CD1", "/Nirvana/Bleach/CD1", 0},
        {"CD2", "/Nirvana/Bleach/CD2", 0},
        {"Pink Floyd - The Wall", "/Pink Floyd - The Wall", 1},
        {"Mixed", "/Mixed", 0},
        {"Weird", "/Weird", 0},
        {"# OST : Heat", "/# OST/Heat", 0},
        {"# OST : Deep", "/# OST/Inner/# Various/Deep", 0},
        {"# Various", "/# Various", 0},
        {"Thing", "/# ost/Thing", 0},
        {"Live", "/Live", 0},
        {"Some Album", "/Linked/Some Album", 0},
    };
    std::sort(expected.begin(), expected.end());
    QCOMPARE(Scan({root}, Settings(0), root), expected);
  }

  void NestedSchemeNamesAlbumsAfterTheirFolder() {
    const std::string root = MakeCollection(*home_);
    std::vector<Found> expected = {
        {"Nirvana - 1991 - Nevermind", "/Nirvana/1991 - Nevermind", 0},
        {"Bleach - CD1", "/Nirvana/Bleach/CD1", 0},
        {"Bleach - CD2", "/Nirvana/Bleach/CD2", 0},
        {"<root> - Pink Floyd - The Wall", "/Pink Floyd - The Wall", 1},
        {"<root> - Mixed", "/Mixed", 0},
        {"<root> - Weird", "/Weird", 0},
        {"# OST : # OST - Heat", "/# OST/Heat", 0},
        {"# OST : # Various - Deep", "/# OST/Inner/# Various/Deep", 0},
        {"<root> - # Various", "/# Various", 0},
        {"# ost - Thing", "/# ost/Thing", 0},
        {"<root> - Live", "/Live", 0},
        {"Linked - Some Album", "/Linked/Some Album", 0},
    };
    std::sort(expected.begin(), expected.end());
    QCOMPARE(Scan({root}, Settings(1), root), expected);
  }

  void OverlappingRootsFindAlbumsTwice() {
    const std::string root = MakeCollection(*home_);
    const std::vector<Found> found =
        Scan({root, root + "/Nirvana"}, Settings(0), root);
    QCOMPARE(std::count(found.begin(), found.end(),
                        Found{"CD1", "/Nirvana/Bleach/CD1", 0}),
             2);
    QCOMPARE(found.size(), size_t{15});
  }

  void MissingOrEmptyRootsFindNothing() {
    QVERIFY(Scan({home_->Path("gone")}, Settings(0), "").empty());
    home_->MakeFile("plain/track.mp3");
    QVERIFY(Scan({home_->Path("plain")}, Settings(0), "").empty());
    const std::string root = MakeCollection(*home_);
    QVERIFY(Scan({root}, {{}, {}, 0}, root).empty());  // no formats
  }

  void StoppedScanDeliversNothing() {
    const std::string root = MakeCollection(*home_);
    std::stop_source stop;
    stop.request_stop();
    int batches = 0;
    ScanRoot(root, Settings(0), stop.get_token(),
             [&](std::vector<AlbumEntry>) { ++batches; });
    QCOMPARE(batches, 0);
  }

  void ManyAlbumsArriveInBatches() {
    for (int i = 0; i < 700; ++i) {
      home_->MakeFile("big/Artist " + std::to_string(i) + "/Album/01.mp3");
    }
    std::vector<size_t> sizes;
    ScanRoot(
        home_->Path("big"), Settings(1), std::stop_token(),
        [&](std::vector<AlbumEntry> batch) { sizes.push_back(batch.size()); });
    size_t total = 0;
    for (size_t size : sizes) {
      QVERIFY(size <= 256);
      total += size;
    }
    QCOMPARE(total, size_t{700});
    QVERIFY(sizes.size() >= 3);
  }

  void FolderTimes() {
    QCOMPARE(FolderTimeFromUnix(0, 0), 27111902u);
    QCOMPARE(FolderTimeFromUnix(1700000000, 999999999), 31070023u);
    QCOMPARE(FolderTimeFromUnix(-11644473601LL, 0), 0u);
    home_->MakeFile("m/A/01.mp3");
    uint32_t folder_time = 0;
    ScanRoot(home_->Path("m"), Settings(0), std::stop_token(),
             [&](std::vector<AlbumEntry> batch) {
               folder_time = batch.at(0).record->folder_time;
             });
    const uint32_t now = FolderTimeFromUnix(std::time(nullptr), 0);
    QVERIFY(folder_time + 1 >= now && folder_time <= now);
  }

  void AlbumFormats_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("format");
    QTest::newRow("first mask wins")
        << QStringList{QStringLiteral("a.flac"), QStringLiteral("b.mp3")} << 0;
    QTest::newRow("second mask")
        << QStringList{QStringLiteral("a.flac"), QStringLiteral("c.txt")} << 1;
    QTest::newRow("none") << QStringList{QStringLiteral("c.txt")} << -1;
    QTest::newRow("empty") << QStringList{} << -1;
  }
  void AlbumFormats() {
    QFETCH(QStringList, names);
    QFETCH(int, format);
    std::vector<ListedEntry> listing;
    for (const QString& name : names)
      listing.push_back({name.toStdString(), false});
    QCOMPARE(FindAlbumFormat(listing, {"*.mp3", "*.flac"}), format);
  }

 private:
  std::unique_ptr<testing::TestHome> home_;
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::ScanTest)
#include "scan_test.moc"
