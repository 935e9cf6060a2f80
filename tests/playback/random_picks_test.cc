// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/random_picks.h"

#include <sys/stat.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <map>

#include "library/album_store.h"
#include "support/test_home.h"

namespace vellumix {
namespace {

// A seed whose first draw below `size` is `offset`.
uint32_t SeedFor(uint32_t offset, uint32_t size) {
  // The search has no upper bound, so it returns only when some seed gives `offset`. An offset at
  // or above `size` can never be drawn and would loop forever.
  for (uint32_t seed = 1;; ++seed) {
    // A fresh generator for each seed keeps the compared number the first draw of that seed, not a
    // later one in a running sequence.
    RandomGenerator generator;
    generator.RandomSeed(seed);
    if (generator.RandomBelow(size) == offset) return seed;
  }
}

// Order and duplicates are kept, so a test can compare repeated draws entry by entry.
QStringList Paths(const std::vector<DrawnTrack>& tracks) {
  QStringList paths;
  for (const DrawnTrack& track : tracks) {
    paths << QString::fromStdString(std::string(track.folder) + "/" +
                                    std::string(track.name));
  }
  return paths;
}

// The seed is searched with the whole index length as its bound, because the first draw in
// DrawTracks picks a byte of the whole index. With kIndex, 39 bytes long, offset 29 finds a seed
// that lands on the LF before "\t3.mp3" and yields "/m/B/t3.mp3".
QStringList FirstDraw(std::string_view index, uint32_t offset) {
  RandomGenerator generator;
  generator.RandomSeed(SeedFor(offset, static_cast<uint32_t>(index.size())));
  return Paths(DrawTracks(index, 1, &generator));
}

// The name goes into the entry and the folder into a record of its own, so no two albums made here
// share a record.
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

// Qt Test runs the private slots, and a slot ending in _data supplies the rows for the slot of the
// same name. The class has no init or members, so each test builds the state it needs.
class RandomPicksTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // A byte stands for the line it is in, CR included, while a LF stands for the line after it. So
  // 13, the CR of t1, still gives t1, but 29, the LF of t2, gives t3. The folder comes from the
  // nearest album line above.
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
    // Comparing whole lists also checks that one requested draw returns exactly one track.
    QCOMPARE(FirstDraw(kIndex, static_cast<uint32_t>(offset)),
             QStringList({path}));
  }

  void AlbumLinesAndTheLastLineFeedAreDrawnAgain() {
    // A first album with a single track: every draw ends on that track.
    constexpr std::string_view single = "/m/A\r\n\\only.mp3\r\n";
    // The index has 17 bytes. Offsets 0 and 3 are in the album's text, 5 is the LF leading into
    // the track line, and 16 is the final LF with no line after it.
    for (uint32_t offset : {0u, 3u, 5u, 16u}) {  // album line, last LF
      QCOMPARE(FirstDraw(single, offset),
               QStringList({QStringLiteral("/m/A/only.mp3")}));
    }
    // No seed is needed, since any sequence of draws must end on the one track.
    RandomGenerator generator;
    const std::vector<DrawnTrack> ten = DrawTracks(single, 10, &generator);
    QCOMPARE(ten.size(), size_t{10});  // the same track, ten times
  }

  // With no track to find, redrawing could go on forever, so these calls must come back empty
  // instead of trying until ten tracks are collected.
  void IndexesWithoutTracksGiveNothing() {
    RandomGenerator generator;
    QVERIFY(DrawTracks("", 10, &generator).empty());
    QVERIFY(DrawTracks("/m/A\r\n/m/B\r\n", 10, &generator).empty());
    // The first line names an album whatever it starts with, so a leading backslash does not make
    // it a track here.
    QVERIFY(DrawTracks("\\m\\A\r\n", 10, &generator).empty());  // first line
    QVERIFY(DrawTracks("no line end", 10, &generator).empty());
    // A last line without its end is a line.
    QCOMPARE(Paths(DrawTracks("/m/A\r\n\\t.mp3", 2, &generator)),
             QStringList(
                 {QStringLiteral("/m/A/t.mp3"), QStringLiteral("/m/A/t.mp3")}));
  }

  void AGeneratorStuckOnAnAlbumLineStillDrawsTheTrack() {
    // Seeded with 0, the generator stays at 2^31 - 1: every draw lands on
    // byte 1 of these 14, in the album line, though the index holds a track.
    RandomGenerator generator;
    generator.RandomSeed(0);
    // Redrawing alone would never leave the album line, so the draw has to turn to the track lines
    // themselves, and still deliver the full count of three.
    QCOMPARE(Paths(DrawTracks("/m/A\r\n\\1.mp3\r\n", 3, &generator)),
             QStringList(3, QStringLiteral("/m/A/1.mp3")));
  }

  // Each index is `before`, the long line, then `after`. The long line becomes the folder in the
  // first row, an album without tracks in the next two, and a track name in the last, where
  // `before` ends in a backslash.
  void ADamagedIndexDrawsItsTracksQuickly_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QString>("path");  // "*" stands for the long line
    QTest::newRow("long first line")
        << QByteArray() << QByteArray("\r\n\\t.mp3\r\n")
        << QStringLiteral("*/t.mp3");
    QTest::newRow("long album line")
        << QByteArray("/m/A\r\n\\t.mp3\r\n") << QByteArray("\r\n")
        << QStringLiteral("/m/A/t.mp3");
    QTest::newRow("long last line without its end")
        << QByteArray("/m/A\r\n\\t.mp3\r\n") << QByteArray()
        << QStringLiteral("/m/A/t.mp3");
    QTest::newRow("long track line")
        << QByteArray("/m/A\r\n\\") << QByteArray("\r\n/m/B\r\n")
        << QStringLiteral("/m/A/*");
  }
  void ADamagedIndexDrawsItsTracksQuickly() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(QString, path);
    // 30 << 20 is 31,457,280 bytes, long enough that scanning the line again for each draw or each
    // miss would show in the time limit.
    const std::string long_line(30 << 20, 'x');
    const std::string index =
        before.toStdString() + long_line + after.toStdString();
    RandomGenerator generator;
    generator.RandomSeed(99);
    QElapsedTimer elapsed;
    elapsed.start();
    const std::vector<DrawnTrack> drawn = DrawTracks(index, 10, &generator);
    // The limit covers all ten draws together. The index is built before the timer starts, so its
    // cost does not count.
    QVERIFY2(elapsed.elapsed() < 2000,
             (std::to_string(elapsed.elapsed()) + " ms").c_str());
    QCOMPARE(drawn.size(), size_t{10});
    for (const DrawnTrack& track : drawn) {
      const std::string got =
          std::string(track.folder) + "/" + std::string(track.name);
      // A path without a star gives -1, which the cast turns into the largest size_t. The checks
      // below compare against that same value.
      const size_t star = path.indexOf(QLatin1Char('*'));
      QCOMPARE(got.size() == path.size() + long_line.size() - 1,
               star != static_cast<size_t>(-1));
      if (star == static_cast<size_t>(-1)) {
        QCOMPARE(QString::fromStdString(got), path);
      } else {
        // The long line is cut out and only the text around it is compared, which keeps a failure
        // message short.
        QCOMPARE(QString::fromStdString(got.substr(0, star) +
                                        got.substr(star + long_line.size())),
                 path.left(star) + path.mid(star + 1));
      }
    }
  }

  void DrawsFollowTheBytesOfTheTrackLines_data() {
    QTest::addColumn<QByteArray>("index");
    QTest::newRow("sound") << QByteArray(
        "/m/A\r\n\\a.mp3\r\n\\a longer name.mp3\r\n/m/B\r\n\\b\r\n");
    // Misses in a row are common here: the draw over the tracks alone
    // takes over, with the same chances.
    const QByteArray album(3000, 'a');
    // Only 32 of the 9047 bytes lead to a track, so nearly every draw over the whole index misses.
    QTest::newRow("mostly album lines")
        << "/m/" + album + "\r\n\\a.mp3\r\n\\a longer name.mp3\r\n/m/" + album +
               "\r\n\\b\r\n/m/" + album + "\r\n";
  }
  // The expected shares are worked out here by a plain parse, separate from DrawTracks. In both
  // rows the track lines weigh 6 + 2, 18 + 2 and 2 + 2 bytes, 32 in all, so 200000 draws should
  // give about 50000, 125000 and 25000.
  void DrawsFollowTheBytesOfTheTrackLines() {
    QFETCH(QByteArray, index);
    const std::string bytes = index.toStdString();
    // A track line's chance: its length plus the CR and the LF before it,
    // of all track lines' bytes.
    std::map<std::string, double> share;
    double total = 0;
    std::string album;
    // The loop needs every line to end in CR LF. Without a final one, `find` returns npos, `end +
    // 2` wraps round to 1 and the parse would never finish.
    for (size_t at = 0, first = 1; at < bytes.size(); first = 0) {
      const size_t end = bytes.find("\r\n", at);
      const std::string line = bytes.substr(at, end - at);
      if (first || line[0] != '\\') {
        album = line;
      } else {
        // Adding instead of assigning lets two lines with the same path pool their weight.
        share[album + "/" + line.substr(1)] += line.size() + 2.0;
        total += line.size() + 2.0;
      }
      at = end + 2;
    }
    constexpr int kDraws = 200000;
    RandomGenerator generator;
    generator.RandomSeed(20270103);
    std::map<std::string, int> counts;
    for (const DrawnTrack& track : DrawTracks(bytes, kDraws, &generator)) {
      ++counts[std::string(track.folder) + "/" + std::string(track.name)];
    }
    // This has to come before the loop below, because `counts[path]` inserts a zero for a path
    // that was never drawn and would change the size.
    QCOMPARE(counts.size(), share.size());
    for (const auto& [path, weight] : share) {
      // The square root of the expected count is slightly more than the true deviation of such a
      // count, so the bound errs on the wide side. For 50000 expected it allows about 894 either
      // way.
      const double expected = kDraws * weight / total;
      // Four standard deviations, for a fixed seed.
      QVERIFY2(std::abs(counts[path] - expected) < 4 * std::sqrt(expected),
               (path + ": " + std::to_string(counts[path]) + " drawn, " +
                std::to_string(expected) + " expected")
                   .c_str());
    }
  }

  // The stop is requested before the call, so the outcome does not depend on timing. An index that
  // does hold tracks must still give an empty result, not a partial one.
  void AStoppedDrawGivesNothing() {
    std::stop_source stop;
    stop.request_stop();
    RandomGenerator generator;
    QVERIFY(DrawTracks(kIndex, 10, &generator, stop.get_token()).empty());
  }

  void TheNewestDrawIsHandedBack() {
    testing::TestHome home;
    AlbumStore store;
    store.AddAlbums({Album("B", "/m/B")});
    const auto directory = std::make_shared<const AlbumDirectory>(store);
    const std::string path = home.MakeFile("index.001", std::string(kIndex));
    TrackDraw draw;
    // The spy is attached before the first Start, so no signal can slip past it.
    QSignalSpy finished(&draw, &TrackDraw::finished);
    // This draw is overtaken by the next Start and must not report. Its file does not exist, so
    // its result would be empty and could not pass for the second one.
    draw.Start({home.Path("missing.001"), 1, directory, {}});
    draw.Start({path, 12345, directory, {}});
    QVERIFY(finished.wait(5000));
    // The extra wait gives a late signal from the first draw time to arrive before the signals are
    // counted.
    QTest::qWait(50);
    QCOMPARE(finished.size(), 1);
    const std::vector<ContentsItem> items = draw.TakeResult();
    // The same path and tick drawn directly give the expected count. The check that follows rules
    // out two empty results agreeing.
    QCOMPARE(items.size(),
             RandomPicks().RandomTracks(path, 12345, *directory, {}).size());
    QVERIFY(!items.empty());
  }

  void RandomTracksFromTheIndexFile() {
    testing::TestHome home;
    AlbumStore store;
    // B sorts first: its tracks go to the front of the unsorted list.
    store.AddAlbums({Album("B", "/m/B"), Album("x", "/m/x")});
    // The directory is built after the albums are added, so that it can find them.
    const AlbumDirectory directory(store);
    RandomPicks picks;
    QVERIFY(picks.RandomTracks(home.Path("missing"), 1, directory, {}).empty());
    // A FIFO in the index's place is no index, and does not block.
    QCOMPARE(mkfifo(home.Path("fifo").c_str(), 0600), 0);
    QVERIFY(picks.RandomTracks(home.Path("fifo"), 1, directory, {}).empty());
    const std::string path = home.MakeFile("index.001", std::string(kIndex));
    const std::vector<ContentsItem> items =
        picks.RandomTracks(path, 12345, directory, {});
    // Album A is not in the store: its draws add nothing.
    QVERIFY(!items.empty() && items.size() < 10);
    for (const ContentsItem& item : items) {
      QVERIFY(item.text == "B \\ t2.mp3" || item.text == "B \\ t3.mp3");
      // Record 0 is album B because the store sorts it before x.
      QCOMPARE(item.record, store.Record(0));
      QCOMPARE(item.image, int{kSearchImage});
    }
    // The same tick, the same draws.
    RandomPicks again;
    QCOMPARE(again.RandomTracks(path, 12345, directory, {}).size(),
             items.size());
  }

  // No albums give -1 and a single album gives index 0. Otherwise the tick is the seed and the
  // first draw below the count is the index.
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

// The test class is defined in this .cc, so the moc output has to be included after it.
VELLUMIX_TEST_MAIN(vellumix::RandomPicksTest)
#include "random_picks_test.moc"
