// SPDX-License-Identifier: GPL-3.0-or-later
// Latest, Favorites and how entries are attached to their albums.
#include <QAbstractItemModelTester>
#include <QTest>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "library/album_store.h"
#include "library/favorites.h"
#include "library/latest.h"
#include "library/list_entry.h"
#include "support/test_home.h"

namespace vellumix {
namespace {

// Tests how saved paths are matched to albums and how the Latest and Favorites lists are built
// from them. Most tests fill an AlbumStore with the helper below, take an AlbumDirectory of it,
// and look entries up through that directory under a set of EntryRules. Latest reads the store
// directly and depends only on folder times and the given present time. Favorites also reads and
// rewrites a file, which lies in a temporary home made anew for each test.
AlbumEntry Album(std::string name, std::string folder, uint32_t time = 0) {
  auto record = std::make_shared<AlbumRecord>();
  record->folder_path = std::move(folder);
  record->folder_time = time;
  return {std::move(name), record};
}

QStringList Texts(const std::vector<ContentsItem>& items) {
  QStringList texts;
  for (const ContentsItem& item : items) {
    texts << QString::fromStdString(item.text);
  }
  return texts;
}

}  // namespace

class AlbumListsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() { home_ = std::make_unique<testing::TestHome>(); }
  void cleanup() { home_.reset(); }

  // The rows place the full stop by counting bytes from the end: fourth or fifth last makes a
  // track, third or sixth last does not. A folder such as Live.2003 therefore counts as a track
  // too.
  void FullStopTest_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("track");
    QTest::newRow("mp3") << QStringLiteral("/m/A/x.mp3") << true;
    QTest::newRow("flac") << QStringLiteral("/m/A/x.flac") << true;
    QTest::newRow("album") << QStringLiteral("/m/Nirvana/Nevermind") << false;
    QTest::newRow("live") << QStringLiteral("/m/A/Live.2003") << true;
    QTest::newRow("four bytes") << QStringLiteral(".mp3") << true;
    QTest::newRow("three bytes") << QStringLiteral(".mp") << false;
    QTest::newRow("sixth last") << QStringLiteral("/m/x.abcde") << false;
  }
  void FullStopTest() {
    QFETCH(QString, path);
    QFETCH(bool, track);
    QCOMPARE(IsTrackEntry(path.toStdString()), track);
  }

  void Keys() {
    // Scheme 0 takes the last name of the path as the key; scheme 1 joins the last two with " - ".
    QCOMPARE(AlbumKey("/m/Nirvana/1991 - Nevermind", 0),
             std::string("1991 - Nevermind"));
    QCOMPARE(AlbumKey("/m/Nirvana/1991 - Nevermind", 1),
             std::string("Nirvana - 1991 - Nevermind"));
  }

  void EntriesAttachByPathThenByKey() {
    AlbumStore store;
    store.AddAlbums({Album("# OST : Heat", "/m/# OST/Heat"),
                     Album("Live.2003", "/m/Band/Live.2003"),
                     Album("Nevermind", "/m/Nirvana/Nevermind")});
    const AlbumDirectory directory(store);
    const EntryRules rules{0, {"# Misc", "# OST"}};
    EntryAttacher attacher(&directory, &rules);
    // A folder with a full stop in its name is found by its path.
    auto live = attacher.AttachPath("/m/Band/Live.2003", kFavoritesImage);
    QVERIFY(live);
    QCOMPARE(live->item.text, std::string("Live.2003"));
    // An album gets the music image whatever image was passed in; the track below keeps the one it
    // was given.
    QCOMPARE(live->item.image, int{kMusicImage});
    QCOMPARE(live->item.record->folder_path, std::string("/m/Band/Live.2003"));
    auto track =
        attacher.AttachPath("/m/# OST/Heat/01 Main Title.mp3", kFavoritesImage);
    QVERIFY(track);
    QCOMPARE(track->item.text, std::string("Heat \\ 01 Main Title.mp3"));
    QCOMPARE(track->item.image, int{kFavoritesImage});
    QCOMPARE(track->row, store.FindAlbum("# OST : Heat"));
    // Moved folders: by the key, then by each Special entry with the key.
    auto moved = attacher.AttachPath("/old/Heat/02 Dawn.mp3", kSearchImage);
    QVERIFY(moved);
    QCOMPARE(moved->item.record->folder_path, std::string("/m/# OST/Heat"));
    QVERIFY(attacher.AttachPath("/old/NEVERMIND", 0));  // apart from case
    // A moved Live.2003 passes the full-stop test: its parent's name is
    // looked up, and not found.
    QVERIFY(!attacher.AttachPath("/old/Live.2003", 0));
    QVERIFY(!attacher.AttachPath("", 0));  // an empty key
    // Neither the path nor the key "Gone" leads to an album, with or without a Special entry.
    QVERIFY(!attacher.AttachPath("/m/Gone/x.mp3", 0));
  }

  void APreparedDirectoryIsOfTheStoreAsItIsNow() {
    AlbumStore store;
    store.AddAlbums({Album("Heat", "/m/Heat")});
    AlbumDirectoryCache cache(&store);
    cache.Prepare();
    // The directory is not ready as soon as Prepare() returns; this wait runs the event loop until
    // it is.
    QTRY_VERIFY(cache.ready());
    const std::shared_ptr<const AlbumDirectory> prepared = cache.Current();
    QCOMPARE(prepared->FindAlbum("HEAT"), 0);
    QCOMPARE(cache.Current(), prepared);  // made once
    // A change while one is being made: that one is of the old albums and
    // is not taken.
    store.AddAlbums({Album("Help", "/m/Help")});
    QVERIFY(!cache.ready());
    cache.Prepare();
    // No event loop runs between Prepare() and this change, so the store has moved on before a
    // result can be handed in.
    store.AddAlbums({Album("Ummagumma", "/m/Ummagumma")});
    // Gives the outdated directory time to arrive, so that the next check shows it was refused and
    // not merely late.
    QTest::qWait(100);
    QVERIFY(!cache.ready());
    // With none ready, Current() still answers for the store as it is: Heat, Help and Ummagumma.
    QCOMPARE(cache.Current()->size(), 3);
    QVERIFY(cache.Current()->FindAlbum("ummagumma") >= 0);
  }

  void SchemeOneKeys() {
    AlbumStore store;
    store.AddAlbums({Album("Nirvana - 1991 - Nevermind",
                           "/d/Music/Nirvana/1991 - Nevermind")});
    const AlbumDirectory directory(store);
    const EntryRules rules{1, {}};
    EntryAttacher attacher(&directory, &rules);
    // The folder has moved, so the path fails and the key "Nirvana - 1991 - Nevermind" finds the
    // album by its name.
    auto album = attacher.AttachPath("/moved/Nirvana/1991 - Nevermind", 2);
    QVERIFY(album);
    QCOMPARE(album->item.text, std::string("Nirvana - 1991 - Nevermind"));
  }

  // A large library's directory, copied in parts: every album in the
  // store's order; its folders are filed on the first look-up, which
  // several searches may make at once, the first of two equal ones found.
  void ALargeDirectoryHoldsTheStoreAsItWas() {
    AlbumStore store;
    std::vector<AlbumEntry> albums;
    char name[32];
    for (int i = 0; i < 20000; ++i) {
      // The zeros in front make the order of names that of numbers, so album i stands in row i;
      // the look-ups below rely on it.
      std::snprintf(name, sizeof name, "Album %05d", i);
      albums.push_back(Album(name, std::string("/m/") + name));
    }
    // Shares its folder with album 7 but sorts last, so the look-up must give row 7 and not 20000.
    albums.push_back(Album("Album 99999", "/m/Album 00007"));
    store.AddAlbums(std::move(albums));
    const AlbumDirectory directory(store);
    QCOMPARE(directory.size(), store.size());
    for (int row = 0; row < store.size(); ++row) {
      if (directory.Row(row).display_name != store.DisplayName(row) ||
          directory.Row(row).record != store.Record(row)) {
        QFAIL(qPrintable(QStringLiteral("row %1").arg(row)));
      }
    }
    // The threads only count their misses; the check itself is made on the test's own thread.
    std::atomic<int> wrong{0};
    {
      // The vector ends with this block, and each jthread joins as it is destroyed, so the count
      // is final when it is read.
      std::vector<std::jthread> searches;
      for (int part = 0; part < 4; ++part) {
        searches.emplace_back([&directory, &wrong, part] {
          char folder[32];
          // Each thread takes every fourth album: part 1 looks up 1, 5, 9 and so on.
          for (int i = part; i < 20000; i += 4) {
            std::snprintf(folder, sizeof folder, "/m/Album %05d", i);
            if (directory.FindFolder(folder) != i) ++wrong;
          }
        });
      }
    }
    QCOMPARE(wrong.load(), 0);
    QCOMPARE(directory.FindFolder("/m/Gone"), -1);
  }

  void UnsortedInsertionFollowsTheStoreRow() {
    std::vector<ContentsItem> items;
    const auto add = [&](const char* text, int row) {
      ListEntry entry;
      entry.item.text = text;
      entry.row = row;
      InsertAtStoreRow(&items, std::move(entry));
    };
    add("a", 5);  // beyond the end: appended
    // From here the list grows from a to "b, a", then "b, c, a", then "b, c, a, d".
    add("b", 0);
    add("c", 1);
    add("d", 9);
    QCOMPARE(Texts(items),
             QStringList({QStringLiteral("b"), QStringLiteral("c"),
                          QStringLiteral("a"), QStringLiteral("d")}));
  }

  void LatestWidens() {
    const uint32_t now = 100000;
    AlbumStore store;
    // Ten days old: 2011 units.
    store.AddAlbums({Album("New", "/m/New", now - 2011),
                     Album("Older", "/m/Older", now - 4000),
                     Album("Old", "/m/Old", now - 6000),
                     Album("Undated", "/m/Undated", 0)});
    LatestList latest;
    // Each week reaches 1400 units further back. One week misses New, 2011 units old; two weeks
    // reach 2800, which takes it in but not Older at 4000.
    std::vector<ContentsItem> items = latest.ShowLatest(store, now);
    QCOMPARE(latest.weeks(), 2u);
    QCOMPARE(Texts(items), QStringList({QStringLiteral("New")}));
    QCOMPARE(items[0].image, int{kLatestImage});
    // Three weeks reach 4200 units back, enough for Older.
    latest.IncreaseTime();
    items = latest.ShowLatest(store, now);
    QCOMPARE(latest.weeks(), 3u);
    QCOMPARE(Texts(items),
             QStringList({QStringLiteral("New"), QStringLiteral("Older")}));
    // Later in the run: from 3 weeks on, never fewer.
    QCOMPARE((latest.ShowLatest(store, now + 10), latest.weeks()), 3u);
    // Newest first.
    latest.IncreaseTime();
    // Four weeks reach 5600 units back and five reach 7000; Old, at 6000, needs the fifth.
    latest.IncreaseTime();
    // The store's order by name would put Old before Older, so this order can only come from the
    // folder times.
    items = latest.ShowLatest(store, now);
    QCOMPARE(Texts(items),
             QStringList({QStringLiteral("New"), QStringLiteral("Older"),
                          QStringLiteral("Old")}));
  }

  void LatestStopsAtThresholdZero() {
    AlbumStore store;
    LatestList empty_run;
    // With no album to find, the widening must end by itself once the threshold is down to 0.
    QVERIFY(empty_run.ShowLatest(store, 3000).empty());
    QCOMPARE(empty_run.weeks(), 3u);  // 3000, 1600, 200, then 0
    store.AddAlbums({Album("Undated", "/m/Undated", 0)});
    LatestList undated;
    // 2800 falls to 1400 and then to 0. A folder time of 0 does not qualify even there, so the
    // list stays empty.
    QVERIFY(undated.ShowLatest(store, 2800).empty());
    QCOMPARE(undated.weeks(), 2u);
    // At threshold 0 every dated album qualifies, however old.
    store.AddAlbums({Album("Ancient", "/m/Ancient", 1)});
    LatestList ancient;
    // After two weeks the threshold is 1, and Ancient's time of 1 is not above it; only the third
    // week, at 0, lets it in.
    QCOMPARE(Texts(ancient.ShowLatest(store, 2801)),
             QStringList({QStringLiteral("Ancient")}));
    QCOMPARE(ancient.weeks(), 3u);  // 2801, 1401, 1, then 0
    // A folder time in the future shows at once.
    store.AddAlbums({Album("Future", "/m/Future", 5000)});
    // Each case takes a new LatestList, because the weeks reached stay with the object.
    LatestList future;
    // The first threshold is the present itself, 4000, and 5000 is already above it, so no week is
    // added.
    QCOMPARE(Texts(future.ShowLatest(store, 4000)),
             QStringList({QStringLiteral("Future")}));
    QCOMPARE(future.weeks(), 0u);
  }

  void FavoriteLines() {
    const std::string contents = "/a\r\n\r\n/b\r\n/c";
    // The test method has the same name and hides the function, hence the namespace in front.
    const std::vector<FavoriteLine> lines = vellumix::FavoriteLines(contents);
    QCOMPARE(lines.size(), size_t{3});
    QCOMPARE(lines[0].text, std::string_view("/a"));
    QCOMPARE(lines[1].text, std::string_view(""));
    QCOMPARE(lines[2].text, std::string_view("/b"));
    // The end counts the line's own \r\n: /a ends at 4, the empty line at 6 and /b at 10, where /c
    // begins.
    QCOMPARE(lines[2].end, size_t{10});  // the last text has no line end
  }

  void FavoritesLoadAddAndRemove() {
    AlbumStore store;
    store.AddAlbums({Album("# OST : Heat", "/m/# OST/Heat"),
                     Album("Nevermind", "/m/Nirvana/Nevermind")});
    const AlbumDirectory directory(store);
    const EntryRules rules{0, {"# OST"}};
    const Favorites favorites(home_->Path("docs/vellumix.m3u"));
    home_->MakeFolder("docs");
    // The first look creates the file empty.
    QVERIFY(favorites.LoadFavorites(directory, rules).empty());
    QCOMPARE(testing::ReadFile(favorites.path()), std::string());
    // The path with a line break in it is left out, as it would read back as two lines, and the
    // result is still kDone. The missing album and the repeated path are both written.
    QCOMPARE(favorites.AddToFavorites(
                 {"/m/Nirvana/Nevermind", "/m/# OST/Heat/01 Main Title.mp3",
                  "/m/Gone/x.mp3", "/bad\r\nline", "/m/Nirvana/Nevermind"}),
             FavoritesResult::kDone);
    const std::string written =
        "/m/Nirvana/Nevermind\r\n/m/# OST/Heat/01 Main Title.mp3\r\n"
        "/m/Gone/x.mp3\r\n/m/Nirvana/Nevermind\r\n";
    QCOMPARE(testing::ReadFile(favorites.path()), written);
    // Four lines give three items, since the one under /m/Gone has no album to attach to.
    std::vector<ContentsItem> items = favorites.LoadFavorites(directory, rules);
    QCOMPARE(Texts(items),
             QStringList({QStringLiteral("Nevermind"),
                          QStringLiteral("Heat \\ 01 Main Title.mp3"),
                          QStringLiteral("Nevermind")}));
    // Removing one of the two equal items takes one line; the entry whose
    // album is gone stays, and so does every other byte.
    QCOMPARE(favorites.RemoveFromFavorites({items[0]}, directory, rules),
             FavoritesResult::kDone);
    QCOMPARE(testing::ReadFile(favorites.path()),
             "/m/# OST/Heat/01 Main Title.mp3\r\n/m/Gone/x.mp3\r\n"
             "/m/Nirvana/Nevermind\r\n");
    // This item was loaded before the first removal, when its line was the second; it still finds
    // that line, now the first.
    QCOMPARE(favorites.RemoveFromFavorites({items[1]}, directory, rules),
             FavoritesResult::kDone);
    QCOMPARE(testing::ReadFile(favorites.path()),
             "/m/Gone/x.mp3\r\n/m/Nirvana/Nevermind\r\n");
  }

  void FavoritesWithoutLastLineEnd() {
    AlbumStore store;
    store.AddAlbums({Album("Nevermind", "/m/Nirvana/Nevermind")});
    const AlbumDirectory directory(store);
    const EntryRules rules;
    const Favorites favorites(
        home_->MakeFile("vellumix.m3u", "\r\n/m/Nirvana/Nevermind"));
    // The file holds one empty line, then a text without a line end, which does not count as a
    // line; so nothing is listed.
    QVERIFY(favorites.LoadFavorites(directory, rules).empty());
    // An addition starts on a line of its own.
    QCOMPARE(favorites.AddToFavorites({"/m/x"}), FavoritesResult::kDone);
    QCOMPARE(testing::ReadFile(favorites.path()),
             std::string("\r\n/m/Nirvana/Nevermind\r\n/m/x\r\n"));
    // The lone \n does not count as a line end either: it is replaced by \r\n before the new line
    // is added.
    const Favorites lone_lf(home_->MakeFile("lf.m3u", "/a\n"));
    QCOMPARE(lone_lf.AddToFavorites({"/b"}), FavoritesResult::kDone);
    QCOMPARE(testing::ReadFile(lone_lf.path()), std::string("/a\r\n/b\r\n"));
  }

  void DocumentsFolderIsCreated() {
    // No folder is made beforehand here, so the one checked below comes from this call.
    const std::string path = FavoritesPath("vellumix");
    QVERIFY(path.ends_with("/vellumix.m3u"));
    const std::string folder = path.substr(0, path.rfind('/'));
    QVERIFY(QFileInfo(QString::fromStdString(folder)).isDir());
    QVERIFY(folder.starts_with(home_->Path("")));
  }

 private:
  std::unique_ptr<testing::TestHome> home_;
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::AlbumListsTest)
#include "album_lists_test.moc"
