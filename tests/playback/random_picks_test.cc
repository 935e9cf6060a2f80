#include "playback/random_picks.h"

#include <QTest>

#include "library/album_store.h"
#include "support/test_home.h"

namespace vellumix {
namespace {

// A seed whose first draw below `size` is `offset`.
uint32_t SeedFor(uint32_t offset, uint32_t size) {
  for (uint32_t seed = 1;; ++seed) {
    RandomGenerator generator;
    generator.RandomSeed(seed);
    if (generator.RandomBelow(size) == offset) return seed;
  }
}

QStringList Paths(const std::vector<DrawnTrack>& tracks) {
  QStringList paths;
  for (const DrawnTrack& track : tracks) {
    paths << QString::fromStdString(std::string(track.folder) + "/" +
                                    std::string(track.name));
  }
  return paths;
}

QStringList FirstDraw(std::string_view index, uint32_t offset) {
  RandomGenerator generator;
  generator.RandomSeed(SeedFor(offset, static_cast<uint32_t>(index.size())));
  return Paths(DrawTracks(index, 1, &generator));
}

AlbumEntry Album(std::string name, std::string folder) {
  auto record = std::make_shared<AlbumRecord>();
  record->folder_path = std::move(folder);
  return {std::move(name), record};
}

// Offsets: "/m/A" 0-5, "\t1.mp3" 6-14 (CR 13, LF 14), "/m/B" 15-20,
// "\t2.mp3" 21-29 (CR 28, LF 29), "\t3.mp3" 30-38.
constexpr std::string_view kIndex =
    "/m/A\r\n\\t1.mp3\r\n/m/B\r\n\\t2.mp3\r\n\\t3.mp3\r\n";

}  // namespace

class RandomPicksTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void DrawsFindTheirLines_data() {
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("path");
    QTest::newRow("marker") << 6 << QStringLiteral("/m/A/t1.mp3");
    QTest::newRow("inside") << 9 << QStringLiteral("/m/A/t1.mp3");
    QTest::newRow("CR") << 13 << QStringLiteral("/m/A/t1.mp3");
    QTest::newRow("LF to a track") << 29 << QStringLiteral("/m/B/t3.mp3");
    QTest::newRow("second track") << 25 << QStringLiteral("/m/B/t2.mp3");
  }
  void DrawsFindTheirLines() {
    QFETCH(int, offset);
    QFETCH(QString, path);
    QCOMPARE(FirstDraw(kIndex, static_cast<uint32_t>(offset)),
             QStringList({path}));
  }

  void AlbumLinesAndTheLastLineFeedAreDrawnAgain() {
    // A first album with a single track: every draw ends on that track.
    constexpr std::string_view single = "/m/A\r\n\\only.mp3\r\n";
    for (uint32_t offset : {0u, 3u, 5u, 16u}) {  // album line, last LF
      QCOMPARE(FirstDraw(single, offset),
               QStringList({QStringLiteral("/m/A/only.mp3")}));
    }
    RandomGenerator generator;
    const std::vector<DrawnTrack> ten = DrawTracks(single, 10, &generator);
    QCOMPARE(ten.size(), size_t{10});  // the same track, ten times
  }

  void IndexesWithoutTracksGiveNothing() {
    RandomGenerator generator;
    QVERIFY(DrawTracks("", 10, &generator).empty());
    QVERIFY(DrawTracks("/m/A\r\n/m/B\r\n", 10, &generator).empty());
    QVERIFY(DrawTracks("\\m\\A\r\n", 10, &generator).empty());  // first line
    QVERIFY(DrawTracks("no line end", 10, &generator).empty());
    // A last line without its end is a line.
    QCOMPARE(Paths(DrawTracks("/m/A\r\n\\t.mp3", 2, &generator)),
             QStringList(
                 {QStringLiteral("/m/A/t.mp3"), QStringLiteral("/m/A/t.mp3")}));
  }

  void AGeneratorStuckOnAnAlbumLineEndsTheDraw() {
    // Seeded with 0, the generator stays at 2^31 - 1: every draw lands on
    // byte 1 of these 14, in the album line, though the index holds a track.
    RandomGenerator generator;
    generator.RandomSeed(0);
    QVERIFY(DrawTracks("/m/A\r\n\\1.mp3\r\n", 10, &generator).empty());
  }

  void RandomTracksFromTheIndexFile() {
    testing::TestHome home;
    AlbumStore store;
    // B sorts first: its tracks go to the front of the unsorted list.
    store.AddAlbums({Album("B", "/m/B"), Album("x", "/m/x")});
    const AlbumDirectory directory(store);
    RandomPicks picks;
    QVERIFY(picks.RandomTracks(home.Path("missing"), 1, directory, {}).empty());
    const std::string path = home.MakeFile("index.001", std::string(kIndex));
    const std::vector<ContentsItem> items =
        picks.RandomTracks(path, 12345, directory, {});
    // Album A is not in the store: its draws add nothing.
    QVERIFY(!items.empty() && items.size() < 10);
    for (const ContentsItem& item : items) {
      QVERIFY(item.text == "B \\ t2.mp3" || item.text == "B \\ t3.mp3");
      QCOMPARE(item.record, store.Record(0));
      QCOMPARE(item.image, int{kSearchImage});
    }
    // The same tick, the same draws.
    RandomPicks again;
    QCOMPARE(again.RandomTracks(path, 12345, directory, {}).size(),
             items.size());
  }

  void RandomAlbum() {
    RandomPicks picks;
    QCOMPARE(picks.RandomAlbum(0, 99), -1);
    QCOMPARE(picks.RandomAlbum(1, 99), 0);
    RandomGenerator generator;
    generator.RandomSeed(7);
    QCOMPARE(picks.RandomAlbum(1000, 7),
             static_cast<int>(generator.RandomBelow(1000)));
  }
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::RandomPicksTest)
#include "random_picks_test.moc"
