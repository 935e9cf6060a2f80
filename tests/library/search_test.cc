// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/search.h"

#include <sys/stat.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include "library/album_store.h"
#include "support/test_home.h"

namespace vellumix {
namespace {

// Tests a word search over a text index of album folders and their tracks, from splitting the
// typed text into words to the sorted result items. Before each test a small album store is
// filled, a directory is built from it and an index is parsed from a fixed text. The direct tests
// pass these to the search and compare the item texts, order included. The last two tests write
// the index to a file instead, start a background search and take its result after the finished
// signal. Further tests cover malformed indexes and the time taken over a very long line.
AlbumEntry Album(std::string name, std::string folder) {
  auto record = std::make_shared<AlbumRecord>();
  record->folder_path = std::move(folder);
  return {std::move(name), record};
}

QStringList Texts(const std::vector<ContentsItem>& items) {
  QStringList texts;
  for (const ContentsItem& item : items) {
    texts << QString::fromStdString(item.text);
  }
  return texts;
}

// Background results come as prepared rows, read one by one through Item(), while direct searches
// give a plain vector; both end up as the same kind of list.
QStringList Texts(const ContentsModel::PreparedRows& rows) {
  QStringList texts;
  for (size_t i = 0; i < rows.size(); ++i) {
    texts << QString::fromStdString(rows.Item(i).text);
  }
  return texts;
}

// Decodes the literal as UTF-8 first, so that accented test words reach SearchWords as characters
// rather than as single bytes.
QStringList Words(const char* text) {
  QStringList words;
  for (const std::string& word : SearchWords(QString::fromUtf8(text))) {
    words << QString::fromStdString(word);
  }
  return words;
}

// A folder line is followed by its track lines, which begin with a backslash. Piaf lies outside
// /d/Music, so "music" must not find it. The last folder has no album in the store, so its lines
// match "music" and "mp3" but must never show up in a result.
const char kIndex[] =
    "/d/Music/Nirvana/1991 - Nevermind\r\n"
    "\\01 - Smells Like Teen Spirit.mp3\r\n"
    "\\02 - In Bloom.mp3\r\n"
    "/d/Music/Beatles/Help\r\n"
    "\\01 - Help.mp3\r\n"
    "\\02 - Yesterday.flac\r\n"
    "/d/Music/Various/Grunge\r\n"
    "\\07 - Nirvana - Lithium.mp3\r\n"
    "/d/Music/Björk/Debut\r\n"
    "\\01 - Human Behaviour.mp3\r\n"
    "/d/Other/Piaf/ÉDITH\r\n"
    "\\01 - La Vie En Rose.mp3\r\n"
    "/d/Music/Gone/Album\r\n"
    "\\01 - Not In The Store.mp3\r\n";

}  // namespace

class SearchTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Qt Test runs this before every test function and every data row, so no test sees what another
  // one changed.
  void init() {
    store_ = std::make_unique<AlbumStore>();
    store_->AddAlbums(
        {Album("1991 - Nevermind", "/d/Music/Nirvana/1991 - Nevermind"),
         Album("Help", "/d/Music/Beatles/Help"),
         Album("Grunge", "/d/Music/Various/Grunge"),
         Album("Debut", "/d/Music/Björk/Debut"),
         Album("ÉDITH", "/d/Other/Piaf/ÉDITH")});
    // Built only after AddAlbums, since the directory is made from the filled store.
    directory_ = std::make_unique<AlbumDirectory>(*store_);
    index_ = std::make_unique<TrackIndex>(kIndex);
  }

  // Runs of blanks give no empty words, repeated words are kept, and capitals are lowered beyond
  // ASCII too.
  void WordsOfTheSearchBox() {
    QCOMPARE(Words("Nirvana  Teen"),
             QStringList({QStringLiteral("nirvana"), QStringLiteral("teen")}));
    QCOMPARE(Words("   "), QStringList());
    QCOMPARE(Words(""), QStringList());
    QCOMPARE(Words("  help help  "),
             QStringList({QStringLiteral("help"), QStringLiteral("help")}));
    QCOMPARE(Words("BJÖRK"), QStringList({QStringLiteral("björk")}));
    // At most 127 bytes, cut between characters.
    const std::vector<std::string> long_word =
        SearchWords(QString(200, QChar(0xE9)));
    // Each é takes two bytes in UTF-8, so 63 of them make 126 bytes and a 64th would end at 128,
    // over the limit. The cut-off rest does not become a second word.
    QCOMPARE(long_word.size(), size_t{1});
    QCOMPARE(long_word[0].size(), size_t{126});
  }

  void Searches_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    // "music" stands only in the folder paths. A hit there brings in the album item and all of its
    // tracks, though none of their own texts contain the word.
    QTest::newRow("root path")
        << QStringLiteral("music")
        << QStringList(
               {QStringLiteral("1991 - Nevermind"),
                QStringLiteral(
                    "1991 - Nevermind \\ 01 - Smells Like Teen Spirit.mp3"),
                QStringLiteral("1991 - Nevermind \\ 02 - In Bloom.mp3"),
                QStringLiteral("Help"), QStringLiteral("Help \\ 01 - Help.mp3"),
                QStringLiteral("Help \\ 02 - Yesterday.flac"),
                QStringLiteral("Grunge"),
                QStringLiteral("Grunge \\ 07 - Nirvana - Lithium.mp3"),
                QStringLiteral("Debut"),
                QStringLiteral("Debut \\ 01 - Human Behaviour.mp3")});
    // Nevermind is found through its folder path, with all its tracks. Grunge has the word in a
    // single track line, so only that track appears, without an album item.
    QTest::newRow("nirvana")
        << QStringLiteral("nirvana")
        << QStringList(
               {QStringLiteral("1991 - Nevermind"),
                QStringLiteral(
                    "1991 - Nevermind \\ 01 - Smells Like Teen Spirit.mp3"),
                QStringLiteral("1991 - Nevermind \\ 02 - In Bloom.mp3"),
                QStringLiteral("Grunge \\ 07 - Nirvana - Lithium.mp3")});
    // The first word yields the four items of the row above; the second keeps only those whose
    // text contains "teen".
    QTest::newRow("nirvana teen")
        << QStringLiteral("nirvana teen")
        << QStringList({QStringLiteral(
               "1991 - Nevermind \\ 01 - Smells Like Teen Spirit.mp3")});
    // No folder path contains "mp3", so there are no album items, and the .flac track is left out.
    QTest::newRow("mp3")
        << QStringLiteral("mp3")
        << QStringList(
               {QStringLiteral(
                    "1991 - Nevermind \\ 01 - Smells Like Teen Spirit.mp3"),
                QStringLiteral("1991 - Nevermind \\ 02 - In Bloom.mp3"),
                QStringLiteral("Help \\ 01 - Help.mp3"),
                QStringLiteral("Grunge \\ 07 - Nirvana - Lithium.mp3"),
                QStringLiteral("Debut \\ 01 - Human Behaviour.mp3"),
                QStringLiteral("ÉDITH \\ 01 - La Vie En Rose.mp3")});
    // The second help drops the album item "Help": no longer than the word.
    QTest::newRow("help help")
        << QStringLiteral("help help")
        << QStringList({QStringLiteral("Help \\ 01 - Help.mp3"),
                        QStringLiteral("Help \\ 02 - Yesterday.flac")});
    QTest::newRow("two blanks")
        << QStringLiteral("nirvana  teen")
        << QStringList({QStringLiteral(
               "1991 - Nevermind \\ 01 - Smells Like Teen Spirit.mp3")});
    QTest::newRow("accents")
        << QStringLiteral("björk")
        << QStringList({QStringLiteral("Debut"),
                        QStringLiteral("Debut \\ 01 - Human Behaviour.mp3")});
    // The capital É stands in the index here, so the indexed text has to be lowered as well as the
    // typed word.
    QTest::newRow("capital accent")
        << QStringLiteral("édith")
        << QStringList({QStringLiteral("ÉDITH"),
                        QStringLiteral("ÉDITH \\ 01 - La Vie En Rose.mp3")});
    // The marker belongs to the compared text of a track line.
    QTest::newRow("marker")
        << QStringLiteral("\\02")
        << QStringList({QStringLiteral("1991 - Nevermind \\ 02 - In Bloom.mp3"),
                        QStringLiteral("Help \\ 02 - Yesterday.flac")});
    QTest::newRow("nothing") << QStringLiteral("zzz") << QStringList();
    // Text without words finds nothing, rather than everything.
    QTest::newRow("blanks") << QStringLiteral("   ") << QStringList();
  }
  void Searches() {
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    const SearchLowering lowering;
    const EntryRules rules;
    // The items are compared unsorted, so the rows above must list them in the order of the index
    // lines.
    QCOMPARE(Texts(SearchTracks(*index_, SearchWords(text), *directory_, rules,
                                lowering)),
             found);
  }

  void ItemsAreAttachedAndSorted() {
    const SearchLowering lowering;
    const EntryRules rules;
    std::vector<ContentsItem> items =
        SearchTracks(*index_, {"mp3"}, *directory_, rules, lowering);
    // The first "mp3" hit is the first track of Nevermind, and it must carry the very record that
    // the store holds for that album.
    QCOMPARE(items[0].record,
             store_->Record(store_->FindAlbum("1991 - Nevermind")));
    QCOMPARE(items[0].image, int{kSearchImage});
    const std::vector<ContentsItem> sorted = SortItems(
        SearchTracks(*index_, {"music"}, *directory_, rules, lowering));
    QStringList texts;
    for (const ContentsItem& item : sorted)
      texts << QString::fromStdString(item.text);
    // Digits sort before letters, and Help comes after Debut and Grunge, so its second track is
    // last.
    QCOMPARE(texts.first(), QStringLiteral("1991 - Nevermind"));
    QCOMPARE(texts.last(), QStringLiteral("Help \\ 02 - Yesterday.flac"));
    QCOMPARE(texts.indexOf(QStringLiteral("Help")) + 1,
             texts.indexOf(QStringLiteral("Help \\ 01 - Help.mp3")));
    QCOMPARE(sorted.front().image, int{kMusicImage});
  }

  // The input has tracks ahead of their albums, and the "a" items hold the later record, so the
  // order has to come from the texts.
  void SortingAlbumsOutOfOrder() {
    const AlbumRef a = store_->Record(0), b = store_->Record(1);
    std::vector<ContentsItem> items = {{"b \\ 2", a, 0},
                                       {"b", a, 1},
                                       {"a \\ 1", b, 0},
                                       {"a", b, 1},
                                       {"A", b, 1}};
    QStringList texts;
    for (const ContentsItem& item : SortItems(std::move(items))) {
      texts << QString::fromStdString(item.text);
    }
    // Equal apart from case: in the order found.
    QCOMPARE(texts, QStringList({QStringLiteral("a"), QStringLiteral("A"),
                                 QStringLiteral("a \\ 1"), QStringLiteral("b"),
                                 QStringLiteral("b \\ 2")}));
  }

  void DamagedIndexes() {
    const SearchLowering lowering;
    const EntryRules rules;
    // A first line with the marker is an album line all the same; a last
    // line without its end is read; a lone CR ends a line.
    const TrackIndex odd(
        "\\d\\Music\\x\r\n\\help "
        "me.mp3\r\n/d/Music/Beatles/Help\r\n\\tail.mp3");
    QVERIFY(odd.IsAlbumLine(0));
    // The two literals join into the one line "\help me.mp3"; with the two folder-like lines and
    // the unfinished tail that makes four.
    QCOMPARE(odd.line_count(), size_t{4});
    QCOMPARE(Texts(SearchTracks(odd, {"tail"}, *directory_, rules, lowering)),
             QStringList({QStringLiteral("Help \\ tail.mp3")}));
    // A text no longer than the word does not contain it.
    const TrackIndex whole("/a\r\n\\x.mp3\r\n");
    QVERIFY(whole.LinesContaining("\\x.mp3").empty());
    QCOMPARE(whole.LinesContaining("x.mp3"), std::vector<uint32_t>{1});
    const TrackIndex empty("");
    QCOMPARE(empty.line_count(), size_t{0});
    QVERIFY(SearchTracks(empty, {"x"}, *directory_, rules, lowering).empty());
    // The length is given because a plain C string would end at the first NUL: 2 + 2 + 2 + 2 + 2
    // bytes make 10.
    const TrackIndex bytes(std::string("\xff\xfe\r\n\\\x80\r\n\0\0", 10));
    QVERIFY(SearchTracks(bytes, {"x"}, *directory_, rules, lowering).empty());
  }

  void ASearchOverOneLongLineStaysLinear_data() {
    QTest::addColumn<QByteArray>("fill");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    const QStringList help = {QStringLiteral("Help"),
                              QStringLiteral("Help \\ 01 - Help.mp3"),
                              QStringLiteral("Help \\ 02 - Yesterday.flac")};
    // "ba" does occur in the long line, but that line names no album of the store, so nothing is
    // found.
    QTest::newRow("hit in the line")
        << QByteArray("ab") << QStringLiteral("ba") << QStringList();
    // At nearly every position three letters match and the fourth fails, which is costly for a
    // search that starts over each time.
    QTest::newRow("near misses")
        << QByteArray("a") << QStringLiteral("aaab") << QStringList();
    // The fill is É in UTF-8, so the whole line has to be lowered before the album after it is
    // reached.
    QTest::newRow("letters to lower")
        << QByteArray("\xc3\x89") << QStringLiteral("beatles") << help;
    // The byte 0xFF never occurs in valid UTF-8; the lines after it must still be found.
    QTest::newRow("bytes that are no text")
        << QByteArray("\xff") << QStringLiteral("help mp3")
        << QStringList({help[1]});
  }
  void ASearchOverOneLongLineStaysLinear() {
    QFETCH(QByteArray, fill);
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    // Grows to 30 << 20 bytes, that is 31,457,280, before the timer starts, so that filling it is
    // not measured.
    std::string line;
    while (line.size() < (30 << 20)) line += fill.toStdString();
    QElapsedTimer elapsed;
    elapsed.start();
    const TrackIndex index(line + "\r\n/d/Music/Beatles/Help\r\n" +
                           "\\01 - Help.mp3\r\n\\02 - Yesterday.flac\r\n");
    QCOMPARE(index.line_count(), size_t{4});
    QCOMPARE(Texts(SortItems(SearchTracks(index, SearchWords(text), *directory_,
                                          {}, SearchLowering()))),
             found);
    // The bound covers parsing, searching and sorting; it is wide enough for linear work, while
    // quadratic work over 30 MiB would far exceed it.
    QVERIFY2(elapsed.elapsed() < 3000,
             (std::to_string(elapsed.elapsed()) + " ms").c_str());
  }

  void SearchesRunOffTheWindowThread() {
    testing::TestHome home;
    const std::string path = home.MakeFile("index.001", kIndex);
    TrackSearch search;
    // Connected before the first Start, so that no signal is missed; the count at the end relies
    // on this too.
    QSignalSpy finished(&search, &TrackSearch::finished);
    const auto directory = std::make_shared<const AlbumDirectory>(*store_);
    search.Start({{"nirvana"}, path, directory, {}});
    QVERIFY(finished.wait(5000));
    QCOMPARE(search.TakeResult().size(), size_t{4});
    // A new index is read anew; a missing one finds nothing.
    home.MakeFile("next.001", "/d/Music/Beatles/Help\r\n\\nirvana.mp3\r\n");
    // The rename puts new contents under the same path, so a result kept by path alone would still
    // have four items. Now just the track matches, as its folder does not contain the word.
    QCOMPARE(std::rename(home.Path("next.001").c_str(), path.c_str()), 0);
    search.Start({{"nirvana"}, path, directory, {}});
    QVERIFY(finished.wait(5000));
    QCOMPARE(search.TakeResult().size(), size_t{1});
    search.Start({{"nirvana"}, home.Path("missing.001"), directory, {}});
    QVERIFY(finished.wait(5000));
    QVERIFY(search.TakeResult().empty());
    // Nor does a FIFO in its place, which does not block the search.
    QCOMPARE(mkfifo(home.Path("fifo.001").c_str(), 0600), 0);
    search.Start({{"nirvana"}, home.Path("fifo.001"), directory, {}});
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here.
    QVERIFY(finished.wait(5000));
    QVERIFY(search.TakeResult().empty());
    // Only the newest of searches started together reports.
    search.Start({{"nirvana"}, path, directory, {}});
    search.Start({{"zzz"}, path, directory, {}});
    QVERIFY(finished.wait(5000));
    // Leaves time for a late signal from the overtaken search, which would raise the count below.
    QTest::qWait(50);
    // One signal each for the first index, the renamed one, the missing file, the FIFO and the
    // last pair.
    QCOMPARE(finished.size(), 5);
    QVERIFY(search.TakeResult().empty());
  }

  void AStoppedSearchKeepsNoPartOfTheIndex() {
    testing::TestHome home;
    // The album comes after a long line: the first search is stopped by
    // the second before it gets there.
    const std::string path = home.MakeFile(
        "index.001", std::string(64 << 20, 'x') +
                         "\r\n/d/Music/Beatles/Help\r\n\\01 - Help.mp3\r\n");
    TrackSearch search;
    QSignalSpy finished(&search, &TrackSearch::finished);
    const auto directory = std::make_shared<const AlbumDirectory>(*store_);
    search.Start({{"help"}, path, directory, {}});
    // Long enough for the first search to begin, yet meant to be too short for it to get through
    // 64 MiB.
    QTest::qWait(15);  // under way
    search.Start({{"help"}, path, directory, {}});
    QVERIFY(finished.wait(5000));
    // Both items must be there: an index left half read by the stopped search would lack the album
    // after the long line.
    QCOMPARE(Texts(search.TakeResult()),
             QStringList({QStringLiteral("Help"),
                          QStringLiteral("Help \\ 01 - Help.mp3")}));
  }

 private:
  // Members are destroyed in reverse order, so the directory goes before the store it was built
  // from.
  std::unique_ptr<AlbumStore> store_;
  std::unique_ptr<AlbumDirectory> directory_;
  std::unique_ptr<TrackIndex> index_;
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::SearchTest)
#include "search_test.moc"
