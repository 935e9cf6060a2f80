// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/library_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QTest>

#include "library/scan.h"
#include "support/shown_tree.h"
#include "support/test_home.h"

namespace vellumix {
namespace {

// Valid format indexes are 0 to 2. A cache record with 3 is damaged.
constexpr size_t kFormats = 3;  // the entries of Formats the caches name

// Sets just the three fields a cache record stores besides the display name; the others keep their
// defaults.
AlbumRef Record(const std::string& path, uint32_t format, uint32_t time) {
  auto record = std::make_shared<AlbumRecord>();
  record->folder_path = path;
  record->format_index = format;
  record->folder_time = time;
  return record;
}

// QByteArray carries its own length, so line ends and NULs take part in the comparison, and
// QCOMPARE can print the bytes when they differ.
QByteArray Bytes(const std::string& text) {
  return QByteArray::fromStdString(text);
}

}  // namespace

// The cache tests rest on one format: four lines an album, each ended by CR LF, holding display
// name, folder, format index and folder time. The index has a folder line for each album, followed
// by its track lines, which begin with a backslash. Each test works in a home of its own, made in
// init and removed in cleanup.
class LibraryFilesTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() { home_ = std::make_unique<testing::TestHome>(); }
  void cleanup() { home_.reset(); }

  void AlbumCacheRoundTrip() {
    AlbumStore store;
    store.AddAlbum("Zappa - Hot Rats", Record("/m/Zappa - Hot Rats", 1, 0));
    store.AddAlbum("Abba - Gold", Record("/m/Abba - Gold", 0, 30123456));
    // A line end inside the name would turn one record into more than four lines. The writer
    // leaves this album out and still reports success, so two of the three albums come back.
    store.AddAlbum("Bad\r\nName", Record("/m/x", 0, 1));  // cannot be written
    const std::string path = home_->Path("cache.002");
    QVERIFY(WriteAlbumCache(store, path));
    QCOMPARE(
        Bytes(testing::ReadFile(path)),
        QByteArray("Abba - Gold\r\n/m/Abba - Gold\r\n0\r\n30123456\r\n"
                   "Zappa - Hot Rats\r\n/m/Zappa - Hot Rats\r\n1\r\n0\r\n"));
    AlbumStore read;
    ReadAlbumCache(path, kFormats, &read);
    QCOMPARE(read.size(), 2);
    QCOMPARE(read.DisplayName(0), std::string("Abba - Gold"));
    QCOMPARE(read.Record(0)->folder_path, std::string("/m/Abba - Gold"));
    QCOMPARE(read.Record(0)->folder_time, 30123456u);
    QCOMPARE(read.Record(1)->format_index, 1u);
    QCOMPARE(read.Record(1)->folder_time, 0u);
    // An empty store is written as a file of no bytes, which replaces the two albums there before.
    // It is a valid cache, not a failed write.
    AlbumStore empty;
    QVERIFY(WriteAlbumCache(empty, path));
    QCOMPARE(Bytes(testing::ReadFile(path)), QByteArray());
    AlbumStore none;
    ReadAlbumCache(home_->Path("missing.002"), kFormats, &none);
    QCOMPARE(none.size(), 0);
  }

  void PreparedCacheMatchesAStoreRead() {
    const std::string path = home_->MakeFile(
        "c.002",
        "Beatles - Abbey Road\r\n/m/1\r\n0\r\n1\r\nCream - Wheels\r\n/m/2\r\n"
        "0\r\n2\r\nThe Beatles - Help\r\n/m/3\r\n1\r\n3\r\n");
    // The flag asks for artists to be planned without a leading "The ", which matters here for
    // "The Beatles". PlanAlbumTree gets the same flag below, or the two trees could not be
    // compared.
    PreparedCache prepared = PrepareAlbumCache(path, true, kFormats);
    const std::vector<TreeArtistNode> tree =
        testing::ShownTree(std::move(prepared.tree));
    QCOMPARE(prepared.rows.size(), size_t{3});
    AlbumStore store;
    ReadAlbumCache(path, kFormats, &store);
    const std::vector<TreeArtistNode> direct = PlanAlbumTree(store, true);
    // QCOMPARE leaves the test function when it fails, so the loop never indexes past the end of a
    // shorter tree.
    QCOMPARE(tree.size(), direct.size());
    for (size_t i = 0; i < direct.size(); ++i) {
      QCOMPARE(tree[i].text, direct[i].text);
      QCOMPARE(tree[i].first_row, direct[i].first_row);
      QCOMPARE(tree[i].albums.size(), direct[i].albums.size());
    }
    QCOMPARE(
        PrepareAlbumCache(home_->Path("none.002"), false, kFormats).rows.size(),
        size_t{0});
  }

  // The read that starts before the settings are known serves only the file
  // it read, once; what it read is what a read at that moment would give.
  void ReadAheadServesItsOwnFileOnce() {
    const std::string path = home_->MakeFile(
        "c.002", "B - 2\r\n/m/b\r\n0\r\n5\r\nThe A - 1\r\n/m/a\r\n1\r\n6\r\n");
    AlbumCacheReadAhead ahead(path, false);
    // A path that differs by one character gets nothing, so a changed cache location is never
    // answered with another file's albums.
    QVERIFY(!ahead.Take(path + "x", kFormats).has_value());
    // Planned without removing "The ", asked with: planned again.
    PreparedCache prepared = PrepareAlbumCache(path, true, kFormats, &ahead);
    const std::vector<TreeArtistNode> tree =
        testing::ShownTree(std::move(prepared.tree));
    QCOMPARE(prepared.rows.size(), size_t{2});
    // Rows are ordered by the full display name, so "B - 2" is row 0 and "The A - 1" is row 1. The
    // tree is ordered without "The ", so its first artist is "A", whose album is the second row.
    QCOMPARE(prepared.rows.DisplayName(1), std::string("The A - 1"));
    QCOMPARE(prepared.remove_the, true);
    QCOMPARE(tree.size(), size_t{2});
    QCOMPARE(tree[0].text, std::string("A"));
    // PrepareAlbumCache has already taken the result, so a second take of the right path finds
    // nothing.
    QVERIFY(!ahead.Take(path, kFormats).has_value());
    // Not wanted: nothing is kept, whether the read has ended or not.
    for (int wait_ms : {0, 50}) {
      AlbumCacheReadAhead dropped(path, false);
      QTest::qWait(wait_ms);
      dropped.Drop();
      QVERIFY(!dropped.Take(path, kFormats).has_value());
    }
    // Neither taken nor dropped (a start that ended early): its end does
    // not wait for a take that never comes.
    for (int wait_ms : {0, 50}) {
      // The object is destroyed at the end of each round. A destructor that waited for a take
      // would hang the test here.
      AlbumCacheReadAhead untouched(path, false);
      QTest::qWait(wait_ms);
    }
  }

  void CacheTooLargeToBeOursIsNoCache() {
    // Sparse: a gigabyte of nothing after one good album.
    const std::string path =
        home_->MakeFile("huge.002", "A - 1\r\n/m/a\r\n0\r\n5\r\n");
    // The file grows to 1,073,741,825 bytes, one more than a gigabyte. The added range reads as
    // NULs without taking up disk space. The good album at the start must not be loaded either.
    QVERIFY(truncate(path.c_str(), (off_t{1} << 30) + 1) == 0);
    AlbumStore store;
    ReadAlbumCache(path, kFormats, &store);
    QCOMPARE(store.size(), 0);
    QCOMPARE(PrepareAlbumCache(path, false, kFormats).rows.size(), size_t{0});
  }

  // A FIFO or a folder where the cache should be reads as no cache, at once:
  // opening a FIFO to read waits for a writer that never comes.
  void ACacheThatIsNoFileIsNoCache() {
    const std::string fifo = home_->Path("fifo.002");
    QCOMPARE(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = home_->Path("folder.002");
    QCOMPARE(mkdir(folder.c_str(), 0700), 0);
    for (const std::string& path : {fifo, folder}) {
      AlbumStore store;
      ReadAlbumCache(path, kFormats, &store);
      QCOMPARE(store.size(), 0);
      QCOMPARE(PrepareAlbumCache(path, false, kFormats).rows.size(), size_t{0});
    }
  }

  // Records the writer cannot have written make the whole cache no cache:
  // none of it is loaded, so none of it is written back at exit.
  void DamagedCacheIsNoCache_data() {
    QTest::addColumn<QByteArray>("contents");
    // Rows that start with this valid record check that damage further on also discards the albums
    // read before it.
    const QByteArray good("Abba - Gold\r\n/m/a\r\n1\r\n2\r\n");
    QTest::newRow("cut short") << good + "B\r\n/b\r\n";
    // The extra line shifts the fields after it: "EXTRA-FIELD v2" would be the name and "B" the
    // folder, which is not an absolute path. Nine lines are no multiple of four either.
    QTest::newRow("five lines a record")
        << good + "EXTRA-FIELD v2\r\nB\r\n/b\r\n0\r\n0\r\n";
    QTest::newRow("no last line end") << QByteArray("A\r\n/a\r\n1\r\n2");
    QTest::newRow("text after the last line end") << good + "B";
    QTest::newRow("non-numeric format")
        << QByteArray("A\r\n/a\r\nxyz\r\n2\r\n");
    QTest::newRow("negative time") << QByteArray("A\r\n/a\r\n0\r\n-1\r\n");
    QTest::newRow("empty number") << QByteArray("A\r\n/a\r\n\r\n2\r\n");
    // Numbers have one accepted spelling, so 01 is refused although it would convert to the valid
    // index 1.
    QTest::newRow("leading zero") << QByteArray("A\r\n/a\r\n01\r\n2\r\n");
    // This is 2 to the power of 32, one more than a folder time can hold. Wrapped to 32 bits it
    // would pass as 0. The largest accepted value, 4294967295, is tested with the valid caches.
    QTest::newRow("time beyond 32 bits")
        << QByteArray("A\r\n/a\r\n0\r\n4294967296\r\n");
    QTest::newRow("format out of range")
        << good + "B\r\n/b\r\n3\r\n0\r\n";  // three Formats entries
    QTest::newRow("relative folder") << QByteArray("A\r\nm/a\r\n0\r\n2\r\n");
    QTest::newRow("empty folder") << QByteArray("A\r\n\r\n0\r\n2\r\n");
    QTest::newRow("LF in a name") << QByteArray("A\nB\r\n/a\r\n0\r\n2\r\n");
    QTest::newRow("LF in a folder") << QByteArray("A\r\n/a\n\r\n0\r\n2\r\n");
    // The length is given because a QByteArray made from the bare literal would end at the NUL.
    // The 14 bytes are four for the name line, four for the folder line and three for each number
    // line.
    QTest::newRow("NUL") << good + QByteArray("B\0\r\n/b\r\n0\r\n0\r\n", 14);
    QTest::newRow("bare CRs") << QByteArray("A\r/a\r3\r4\r");
    // Only the last CR belongs to the line end, which would leave a CR inside the name.
    QTest::newRow("CR CR LF") << QByteArray("A\r\r\n/a\r\n0\r\n2\r\n");
    QTest::newRow("only LFs") << QByteArray("A\n/a\n1\n2\n");
  }
  void DamagedCacheIsNoCache() {
    QFETCH(QByteArray, contents);
    // The same bytes go through the parser, the store read, the prepared read and the read-ahead.
    // All must agree, because a caller that saw some albums where another saw damage could write a
    // partial cache back.
    QVERIFY(
        !ParseAlbumCache(std::string_view(contents.constData(),
                                          static_cast<size_t>(contents.size())),
                         kFormats)
             .has_value());
    const std::string path =
        home_->MakeFile("damaged.002", contents.toStdString());
    AlbumStore store;
    QCOMPARE(ReadAlbumCache(path, kFormats, &store), AlbumCacheState::kDamaged);
    QCOMPARE(store.size(), 0);
    const PreparedCache prepared = PrepareAlbumCache(path, false, kFormats);
    QCOMPARE(prepared.state, AlbumCacheState::kDamaged);
    QCOMPARE(prepared.rows.size(), size_t{0});
    AlbumCacheReadAhead ahead(path, false);
    // Damage is still a result: the read-ahead hands over a value whose state is kDamaged. An
    // empty optional would mean that there was nothing to take.
    const std::optional<PreparedCache> taken = ahead.Take(path, kFormats);
    QVERIFY(taken.has_value());
    QCOMPARE(taken->state, AlbumCacheState::kDamaged);
    QCOMPARE(taken->rows.size(), size_t{0});
  }

  void WhatTheWriterWritesIsRead_data() {
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("albums");
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("largest numbers")
        << QByteArray("A\r\n/a\r\n2\r\n4294967295\r\n") << 1;
    // The first album has an empty name and the root as its folder. The second has bytes that are
    // not valid UTF-8 and a name ending in a space and a tab, so text is neither decoded nor
    // trimmed as a condition for reading it.
    QTest::newRow("odd bytes and an empty name")
        << QByteArray("\r\n/\r\n0\r\n0\r\nCaf\xe9 \t\r\n/c\xff\r\n1\r\n9\r\n")
        << 2;
    // A line has no length limit of its own. This name is longer than a half-megabyte part, so a
    // part can lie wholly inside one line.
    QTest::newRow("huge line")
        << QByteArray(2000000, 'x') + QByteArray("\r\n/p\r\n0\r\n0\r\n") << 1;
  }
  void WhatTheWriterWritesIsRead() {
    QFETCH(QByteArray, contents);
    QFETCH(int, albums);
    const std::optional<std::vector<AlbumEntry>> parsed =
        ParseAlbumCache(std::string_view(contents.constData(),
                                         static_cast<size_t>(contents.size())),
                        kFormats);
    QVERIFY(parsed.has_value());
    QCOMPARE(static_cast<int>(parsed->size()), albums);
    AlbumStore store;
    const std::string path = home_->MakeFile("c.002", contents.toStdString());
    QCOMPARE(ReadAlbumCache(path, kFormats, &store), AlbumCacheState::kRead);
    QCOMPARE(store.size(), albums);
  }

  // Cut into parts to be read at once, a cache is read as one pass reads
  // it, and damage is found wherever the cuts fall.
  void CachesReadInPartsAsOnePass() {
    // A fixed start value gives the same contents in every run, so a failure can be repeated. The
    // unsigned arithmetic wraps by definition, and the shift leaves values from 0 to 65535.
    uint32_t state = 7;
    const auto next = [&state] {
      state = state * 1103515245u + 12345u;
      return state >> 16;
    };
    for (const size_t size : {100, 9000, 70001, 200000}) {
      std::string contents;
      std::vector<std::string> expected;
      // The last record is added whole, so the contents end at or a little past the wanted size
      // and always with a line end.
      while (contents.size() < size) {
        std::string name = "Artist " + std::to_string(next() % 1000) +
                           std::string(next() % 40, 'x');
        contents += name + "\r\n/m/" + std::to_string(expected.size()) +
                    "\r\n" + std::to_string(next() % 3) + "\r\n" +
                    std::to_string(next()) + "\r\n";
        expected.push_back(std::move(name));
      }
      const std::string path = home_->MakeFile("parts.002", contents);
      AlbumStore store;
      QCOMPARE(ReadAlbumCache(path, kFormats, &store), AlbumCacheState::kRead);
      const std::optional<std::vector<AlbumEntry>> parsed =
          ParseAlbumCache(contents, kFormats);
      QVERIFY(parsed.has_value());
      std::vector<std::string> names;
      for (const AlbumEntry& album : *parsed) {
        names.push_back(album.display_name);
      }
      // The parser keeps the order of the file, so the names are compared with it directly. The
      // store sorts its rows, and these names are in random order, so only its count is checked
      // below.
      QVERIFY2(names == expected, qPrintable(QString::number(size)));
      QCOMPARE(store.size(), static_cast<int>(expected.size()));
      // One LF gone, or one line more, anywhere: damaged.
      for (int round = 0; round < 8; ++round) {
        std::string damaged = contents;
        // The search can start at any byte of the contents, since 65535 times 7 exceeds the
        // largest size here. It always finds an LF because the contents end with one.
        const size_t lf = damaged.find('\n', next() * 7 % damaged.size());
        if (round % 2 == 0) {
          // Without its LF the line runs into the next and keeps a stray CR. The other rounds
          // insert a complete line instead, which leaves a line count of 4n + 1.
          damaged[lf] = 'x';
        } else {
          damaged.insert(lf + 1, "extra\r\n");
        }
        AlbumStore none;
        QCOMPARE(ReadAlbumCache(home_->MakeFile("parts.002", damaged), kFormats,
                                &none),
                 AlbumCacheState::kDamaged);
        QCOMPARE(none.size(), 0);
      }
    }
  }

  void BinaryJunkNeverCrashes() {
    QByteArray junk;
    // The multiplication wraps as unsigned, giving 65,536 fixed bytes. Whether they parse is left
    // open; the test asks only that any row loaded has a record.
    for (int i = 0; i < 1 << 16; ++i)
      junk.append(static_cast<char>((i * 2654435761u) >> 13));
    const std::string path = home_->MakeFile("junk.002", junk.toStdString());
    AlbumStore store;
    ReadAlbumCache(path, kFormats, &store);
    for (int row = 0; row < store.size(); ++row) QVERIFY(store.Record(row));
  }

  // A cache from another locale or edited by hand: its rows are sorted
  // once, so the store is in order and the tree has each artist once.
  void CacheRowsOutOfOrderAreSorted() {
    std::string contents;
    // Two names differ in the case of the artist, and one album appears twice. The expected order
    // ignores case, so "Beatles - Abbey Road" comes before "beatles - Help", and the repeated
    // album stays as two rows.
    for (const char* name :
         {"beatles - Help", "Abba - Gold", "Beatles - Abbey Road",
          "Zappa - Hot Rats", "beatles - Help"}) {
      contents += std::string(name) + "\r\n/m/" + name + "\r\n0\r\n7\r\n";
    }
    const std::string path = home_->MakeFile("cache.002", contents);
    AlbumStore store;
    ReadAlbumCache(path, kFormats, &store);
    std::vector<std::string> rows;
    for (int row = 0; row < store.size(); ++row) {
      rows.push_back(store.DisplayName(row));
      // The folder was built from the name, so this shows that each record moved together with its
      // name during the sort.
      QCOMPARE(store.Record(row)->folder_path, "/m/" + rows.back());
    }
    const std::vector<std::string> expected = {
        "Abba - Gold", "Beatles - Abbey Road", "beatles - Help",
        "beatles - Help", "Zappa - Hot Rats"};
    QCOMPARE(rows, expected);
    PreparedCache prepared = PrepareAlbumCache(path, false, kFormats);
    const std::vector<TreeArtistNode> tree =
        testing::ShownTree(std::move(prepared.tree));
    QCOMPARE(prepared.rows.size(), size_t{5});
    for (size_t i = 0; i < expected.size(); ++i) {
      QCOMPARE(prepared.rows.DisplayName(i), expected[i]);
    }
    std::vector<std::string> artists;
    for (const TreeArtistNode& artist : tree) {
      artists.push_back(artist.text);
    }
    // The artist's two spellings form one node, shown as "Beatles", the spelling of its first
    // sorted row. Its three albums are Abbey Road and both copies of Help.
    QCOMPARE(artists, (std::vector<std::string>{"Abba", "Beatles", "Zappa"}));
    QCOMPARE(tree[1].albums.size(), size_t{3});
  }

  // A large cache is read in parts at once: every album arrives whole and in
  // place, and rows out of order where two parts meet are still sorted.
  void LargeCachesReadInPartsKeepEveryAlbum_data() {
    QTest::addColumn<bool>("swap_at_seam");
    QTest::newRow("in order") << false;
    QTest::newRow("out of order at a seam") << true;
  }
  void LargeCachesReadInPartsKeepEveryAlbum() {
    QFETCH(bool, swap_at_seam);
    constexpr int kAlbums = 20000;  // four parts, meeting at 5000s
    std::vector<std::string> names;
    for (int i = 0; i < kAlbums; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "Artist %05d - Album", i);
      names.push_back(name);
    }
    std::vector<std::string> file_order = names;
    // Every record is 55 bytes long, so record 10000 starts at byte 550,000, the exact middle of
    // the file. The swap therefore puts the wrong order on both sides of a cut made there. Each
    // half alone would still be in order, so sorting or checking only within parts would miss it.
    if (swap_at_seam) std::swap(file_order[9999], file_order[10000]);
    std::string contents;
    for (const std::string& name : file_order) {
      contents += name + "\r\n/m/" + name + "\r\n" +
                  std::to_string(name.size() % 3) + "\r\n" +
                  std::to_string(name.size() * 7) + "\r\n";
    }
    const std::string path = home_->MakeFile("big.002", contents);
    AlbumStore store;
    ReadAlbumCache(path, kFormats, &store);
    PreparedCache prepared = PrepareAlbumCache(path, false, kFormats);
    const std::vector<TreeArtistNode> tree =
        testing::ShownTree(std::move(prepared.tree));
    QCOMPARE(store.size(), kAlbums);
    QCOMPARE(prepared.rows.size(), size_t{kAlbums});
    for (int row = 0; row < kAlbums; ++row) {
      // The expected name comes from the sorted list, not from file_order, so both cases must end
      // with the same rows.
      const std::string& name = names[static_cast<size_t>(row)];
      QCOMPARE(store.DisplayName(row), name);
      QCOMPARE(prepared.rows.DisplayName(static_cast<size_t>(row)), name);
      const AlbumRecord& record = *store.Record(row);
      QCOMPARE(record.folder_path, "/m/" + name);
      // All names are 20 characters long, so each record must hold format 2 and time 140.
      QCOMPARE(record.format_index, static_cast<uint32_t>(name.size() % 3));
      QCOMPARE(record.folder_time, static_cast<uint32_t>(name.size() * 7));
      QCOMPARE(store.FindAlbum(name), row);
    }
    // Each artist has one album, so tree positions and rows run in step, and node 10000 must point
    // at row 10000.
    QCOMPARE(tree.size(), size_t{kAlbums});
    QCOMPARE(tree[10000].text, std::string("Artist 10000"));
    QCOMPARE(tree[10000].albums.front().row, 10000);
  }

  void CachesOfAnySizeReadWhole_data() {
    // Sizes about the half-megabyte parts of a read: one part, a part and
    // a few bytes, several parts; fewer where the machine has fewer threads.
    QTest::addColumn<size_t>("size");
    QTest::newRow("just under two parts") << size_t{(1 << 20) - 1};
    QTest::newRow("two parts and a few bytes") << size_t{(1 << 20) + 7};
    QTest::newRow("six parts and a remainder") << size_t{(3 << 20) + 13};
  }
  void CachesOfAnySizeReadWhole() {
    QFETCH(size_t, size);
    std::vector<std::pair<std::string, std::string>> albums;  // name, folder
    std::string contents;
    const auto add = [&](std::string name, std::string folder) {
      // The text is appended before the strings are moved into albums, since they may be empty
      // afterwards. Apart from name and folder a record takes 10 bytes: four line ends and two
      // digits.
      contents += name + "\r\n" + folder + "\r\n1\r\n2\r\n";
      albums.emplace_back(std::move(name), std::move(folder));
    };
    constexpr size_t kLastAtLeast = 64;
    // A record here is 55 bytes and is added only while more than 128 are left, so at least 74
    // remain for the last album. It needs 22 before its filler, which keeps the unsigned
    // subtraction below from wrapping.
    while (contents.size() + 2 * kLastAtLeast < size) {
      char name[32];
      std::snprintf(name, sizeof name, "Artist %06zu - Album", albums.size());
      add(name, std::string("/m/") + name);
    }
    // The last album's folder takes up what is left, to the byte.
    const std::string last = "Zz - Last";
    // The 13 is the record's 10 fixed bytes plus the three of "/m/". "Zz" also sorts after every
    // "Artist", so the order of the file is the order of the rows checked below.
    add(last,
        "/m/" + std::string(size - contents.size() - last.size() - 13, 'x'));
    QCOMPARE(contents.size(), size);
    AlbumStore store;
    ReadAlbumCache(home_->MakeFile("sized.002", contents), kFormats, &store);
    QCOMPARE(store.size(), static_cast<int>(albums.size()));
    for (int row = 0; row < store.size(); ++row) {
      const auto& [name, folder] = albums[static_cast<size_t>(row)];
      QCOMPARE(store.DisplayName(row), name);
      QCOMPARE(store.Record(row)->folder_path, folder);
      QCOMPARE(store.Record(row)->folder_time, 2u);
    }
  }

  void TrackIndexListsTheTracksTheScanFound() {
    home_->MakeFile("m/B Album/02 - b.mp3");
    home_->MakeFile("m/B Album/cover.jpg");
    home_->MakeFile("m/B Album/x.FLAC");
    home_->MakeFile("m/A Album/01 - a.flac");
    // A line end in a file name would split its line in the index, so this track must be absent
    // from the expected text. So are cover.jpg, which matches no pattern, and x.FLAC, since the
    // patterns are matched with regard to case.
    home_->MakeFile("m/A Album/bad\nname.flac");
    home_->MakeFolder("m/Gone");
    AlbumStore store;
    ScannedTracks tracks;
    ScanRoot(home_->Path("m"), {{"*.mp3", "*.flac"}, {}, 0}, std::stop_token(),
             [&](ScanBatch batch) {
               // The albums must leave the batch before it is moved into tracks, and tracks must
               // see them before the store takes them over.
               std::vector<AlbumEntry> albums = batch.TakeAlbums();
               tracks.Keep(std::make_unique<ScanBatch>(std::move(batch)),
                           albums);
               store.AddAlbums(std::move(albums));
             });
    // Not found by the scan: its album line only.
    store.AddAlbum("Gone", Record(home_->Path("m/Gone"), 0, 0));
    const std::vector<IndexedAlbum> snapshot =
        TrackIndexSnapshot(store, &tracks);
    QCOMPARE(snapshot.size(), size_t{3});
    const std::string path = home_->Path("index.001");
    QVERIFY(WriteTrackIndex(snapshot, path, std::stop_token()));
    const std::string m = home_->Path("m");
    // The albums follow the order of the store. Each folder line is a full path, while the track
    // lines below it hold only a backslash and the file name.
    QCOMPARE(Bytes(testing::ReadFile(path)),
             Bytes(m + "/A Album\r\n\\01 - a.flac\r\n" + m +
                   "/B Album\r\n\\02 - b.mp3\r\n" + m + "/Gone\r\n"));
  }

  void LargeIndexesWrittenInPartsKeepTheirOrder() {
    // Enough albums for the writer to work in parts, of every size: none,
    // long, and folders that cannot be written, among them the first and
    // the last of a part.
    std::vector<IndexedAlbum> albums;
    // The vector has its full size from the start, so none of its strings move while albums is
    // filled and written.
    std::vector<std::string> lines(20011);
    std::string expected;
    uint32_t state = 5;
    for (size_t i = 0; i < lines.size(); ++i) {
      state = state * 1103515245u + 12345u;
      const size_t tracks = (state >> 16) % 40;
      for (size_t t = 0; t < tracks; ++t) {
        lines[i] += "\\" + std::to_string(i) + " track " +
                    std::string(t * 7 % 50, 'x') + ".mp3\r\n";
      }
      // About one folder in 97 is broken at random. Album 0 and album 5002, which lies at a
      // quarter of the 20,011, are always broken, so the edges of the work are covered whatever
      // the generator gives.
      const bool broken = (state >> 8) % 97 == 0 || i == 0 || i == 5002;
      const std::string folder =
          "/m/" + std::to_string(i) + (broken ? "\nbroken" : " album");
      albums.push_back({Record(folder, 0, 0), lines[i]});
      // An album with a broken folder loses its track lines as well. Left in, they would be read
      // as tracks of the album before it.
      if (!broken) expected += folder + "\r\n" + lines[i];
    }
    const std::string path = home_->MakeFile("index.001", "old");
    QVERIFY(WriteTrackIndex(albums, path, std::stop_token()));
    const std::string written = testing::ReadFile(path);
    QCOMPARE(written.size(), expected.size());
    // The texts are compared with QVERIFY, so a mismatch does not print the whole index.
    QVERIFY(written == expected);
  }

  void StoppedIndexKeepsTheOldFile() {
    const std::string path = home_->MakeFile("index.001", "old");
    std::stop_source stop;
    // The stop is requested before the call, so the writer must notice it on its own, report
    // failure and leave the path alone. The single album is valid and would otherwise have been
    // written.
    stop.request_stop();
    QVERIFY(!WriteTrackIndex({{Record("/m/a", 0, 0), "\\a.mp3\r\n"}}, path,
                             stop.get_token()));
    QCOMPARE(Bytes(testing::ReadFile(path)), QByteArray("old"));
  }

 private:
  std::unique_ptr<testing::TestHome> home_;
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::LibraryFilesTest)
#include "library_files_test.moc"
