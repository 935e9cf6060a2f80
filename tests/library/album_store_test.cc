// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/album_store.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QTest>
#include <numeric>

#include "library/album_tree.h"
#include "library/album_tree_model.h"
#include "library/text_order.h"
#include "support/heap_in_use.h"
#include "support/shown_tree.h"
#include "support/test_home.h"

namespace vellumix {
namespace {

QStringList Strings(std::initializer_list<const char*> texts) {
  QStringList list;
  for (const char* text : texts) list << QString::fromUtf8(text);
  return list;
}

// Each call makes a new record, so entries with equal names can still be told apart by their
// record pointers. The entry's sort key is left unmade; sorting makes it.
AlbumEntry Entry(const std::string& name, uint32_t time = 0) {
  auto record = std::make_shared<AlbumRecord>();
  record->folder_path = "/music/" + name;
  record->folder_time = time;
  return {name, record};
}

QStringList Names(const AlbumStore& store) {
  QStringList names;
  for (int row = 0; row < store.size(); ++row) {
    names << QString::fromStdString(store.DisplayName(row));
  }
  return names;
}

std::vector<AlbumEntry> Entries(std::initializer_list<const char*> names) {
  std::vector<AlbumEntry> entries;
  for (const char* name : names) entries.push_back(Entry(name));
  return entries;
}

}  // namespace

class AlbumStoreTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void RowsStaySortedAcrossBatches() {
    AlbumStore store;
    // The tester follows the model's signals and fails the test when they disagree with the rows.
    // It has to exist before the first rows go in, or those insertions go unchecked.
    QAbstractItemModelTester tester(
        &store, QAbstractItemModelTester::FailureReportingMode::QtTest);
    store.AddAlbums(Entries({"delta", "Bravo", "alpha"}));
    store.AddAlbums(Entries({"charlie", "Echo", "ALPHA"}));
    store.AddAlbum("zulu", Entry("zulu").record);
    store.AddAlbum("0 first", Entry("0 first").record);
    const QStringList names = Names(store);
    // Six names from the batches and two single ones. "alpha" and "ALPHA" differ only in case and
    // both stay: the store doesn't drop equal names.
    QCOMPARE(names.size(), 8);
    QCOMPARE(names.first(), QStringLiteral("0 first"));
    QCOMPARE(names.last(), QStringLiteral("zulu"));
    // Neighbours may compare equal, as the two alphas do, so the check is "not greater" rather
    // than "less".
    for (int i = 1; i < names.size(); ++i) {
      QVERIFY2(names[i - 1].compare(names[i], Qt::CaseInsensitive) <= 0,
               qPrintable(names.join(QLatin1Char(','))));
    }
    QCOMPARE(store.data(store.index(0)).toString(), QStringLiteral("0 first"));
  }

  // A key owns memory that is compared by its bytes, so the steps below go through copying,
  // moving, assignment to itself and assignment from an empty key. At the end keys 0 and 1 hold
  // delta, 2 holds Alpha, 3 holds bravo and 4 is empty.
  void KeysSurviveMovesCopiesAndGrowth() {
    // A key moved by its bytes must leave nothing behind to free twice, and
    // every copy must own its share (the sanitizer builds see both).
    const TextOrder order;
    const std::vector<std::string> names = {"delta", "Alpha", "charlie",
                                            "bravo", "Echo"};
    std::vector<RowKey> keys;
    // No space is reserved on purpose, so that the vector has to move keys already made when it
    // grows.
    for (const std::string& name : names) {  // growth moves the made ones
      keys.emplace_back();
      keys.back().Make(order.Key(name));
    }
    keys.emplace_back();  // one never made
    RowKey copy = keys[0];
    RowKey moved = std::move(keys[1]);
    QVERIFY(!keys[1].made());
    keys[1] = copy;  // a made key copied over an emptied one
    keys[2] = std::move(moved);
    QVERIFY(!moved.made());
    // Assigning a key to itself must neither free its bytes nor lose them; made() and the
    // comparisons below would show it.
    keys[3] = keys[3];
    keys[4] = std::move(keys[5]);  // an empty key moved over a made one
    // Echo's key is gone: a move from an empty key has to release what the target held and leave
    // it empty too.
    QVERIFY(!keys[4].made());
    keys.pop_back();
    QVERIFY(copy.made() && keys[0].made() && keys[3].made());
    QVERIFY(!(keys[1] < keys[2]));  // delta, then Alpha
    QVERIFY(keys[2] < keys[1]);
    QVERIFY(keys[2] < keys[3] && keys[3] < keys[1]);  // Alpha, bravo, delta
    // Two copies of one key are equal, which for an order with only "less" means that neither is
    // less than the other.
    QVERIFY(!(copy < keys[0]) && !(keys[0] < copy));
  }

  void SortingEntriesKeepsTiesInTheirOrder_data() {
    QTest::addColumn<bool>("in_batches");
    QTest::newRow("all at once") << false;
    QTest::newRow("in runs as batches come") << true;
  }

  void SortingEntriesKeepsTiesInTheirOrder() {
    QFETCH(bool, in_batches);
    // Enough entries for the sort to run in parts; names that differ only
    // in case are ties, which keep the order they came in.
    const std::vector<std::string> names = {"delta",   "Alpha", "alpha",
                                            "Charlie", "bravo", "ALPHA"};
    std::vector<AlbumEntry> entries;
    uint32_t state = 7;
    for (int i = 0; i < 13001; ++i) {
      state = state * 1103515245u + 12345u;
      entries.push_back(Entry(names[(state >> 16) % names.size()]));
    }
    std::vector<const AlbumRecord*> expected;
    {
      std::vector<size_t> order(entries.size());
      std::iota(order.begin(), order.end(), size_t{0});
      const TextOrder text_order;
      std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return text_order.Compare(entries[a].display_name,
                                  entries[b].display_name) < 0;
      });
      for (size_t i : order) expected.push_back(entries[i].record.get());
    }
    if (in_batches) {
      // Batches of every size, as a scan hands them on.
      std::vector<AlbumEntry> sorted;
      std::vector<size_t> runs;
      for (size_t at = 0; at < entries.size();) {
        state = state * 1103515245u + 12345u;
        const size_t size =
            std::min<size_t>(entries.size() - at, 1 + (state >> 16) % 300);
        std::vector<AlbumEntry> batch(
            std::make_move_iterator(entries.begin() + at),
            std::make_move_iterator(entries.begin() + at + size));
        AlbumStore::AddSortedRun(std::move(batch), &sorted, &runs);
        at += size;
      }
      QVERIFY(runs.size() > 2);
      AlbumStore::SortRuns(&sorted, std::move(runs));
      entries = std::move(sorted);
    } else {
      AlbumStore::SortEntries(&entries);
    }
    QCOMPARE(entries.size(), expected.size());
    for (size_t i = 0; i < entries.size(); ++i) {
      QVERIFY2(entries[i].record.get() == expected[i],
               qPrintable(QString::number(i)));
      QVERIFY(entries[i].key.made());
    }
  }

  void RowsWithoutTheirKeysStillMergeInOrder() {
    // A first load drops the keys once its rows are sorted; a later merge
    // must make them again, for the old rows as for the new.
    std::vector<AlbumEntry> entries;
    uint32_t state = 11;
    for (int i = 0; i < 13001; ++i) {
      state = state * 1103515245u + 12345u;
      // Nearly all of these names are different and share a long beginning, unlike the six names
      // of the test before, so the digits decide the order.
      entries.push_back(Entry("album " + std::to_string(state >> 8)));
    }
    AlbumStore::SortEntries(&entries);
    AlbumStore::DropKeys(&entries);
    QVERIFY(std::none_of(entries.begin(), entries.end(),
                         [](const AlbumEntry& e) { return e.key.made(); }));
    AlbumStore store;
    // The rows go into an empty store in the order they have, still without keys. The merge on the
    // next line is the step that needs them.
    store.AddPreparedRows(AlbumStore::PrepareRows(std::move(entries)));
    store.AddAlbums(Entries({"album 5", "Album 0", "zulu", "ALBUM 99"}));
    // 13001 rows and the four of the merge. The loop below then checks every neighbouring pair,
    // since a row merged with a missing key could end up anywhere.
    QCOMPARE(store.size(), 13005);
    const TextOrder order;
    for (int row = 1; row < store.size(); ++row) {
      QVERIFY2(order.Compare(store.DisplayName(row - 1),
                             store.DisplayName(row)) <= 0,
               qPrintable(QString::number(row)));
    }
    QCOMPARE(store.FindAlbum("zulu"), store.size() - 1);
    // The look-up ignores case, so "album 0" finds the merged "Album 0", which sorts before all
    // the other rows.
    QCOMPARE(store.FindAlbum("album 0"), 0);
  }

  // Both ways of adding must end in the same rows and carry the same indexes, so one test body
  // runs for each.
  void MergesCarrySelectionAndPersistentIndexes_data() {
    QTest::addColumn<bool>("queued");
    QTest::newRow("added at once") << false;
    QTest::newRow("queued, then flushed") << true;
  }
  void MergesCarrySelectionAndPersistentIndexes() {
    QFETCH(bool, queued);
    AlbumStore store;
    QAbstractItemModelTester tester(
        &store, QAbstractItemModelTester::FailureReportingMode::QtTest);
    store.AddAlbums(Entries({"m1", "m2", "m3", "x"}));
    QItemSelectionModel selection(&store);
    selection.select(store.index(1), QItemSelectionModel::Select);
    // Select makes the new current row selected as well, so rows 1 and 2 are both selected from
    // here on. The persistent index holds row 3.
    selection.setCurrentIndex(store.index(2), QItemSelectionModel::Select);
    const QPersistentModelIndex held(store.index(3));
    // The new names fall before, between and not just after the old rows, which moves the old ones
    // by different distances: m2 from 1 to 4, m3 from 2 to 6, x from 3 to 7.
    std::vector<AlbumEntry> before = Entries({"b", "a", "m2a", "c"});
    if (queued) {
      store.QueueAlbums(std::move(before));
      // Flushing puts in whatever is still waiting, so the checks below don't depend on when the
      // queue would have been emptied by itself.
      store.FlushAlbums();
    } else {
      store.AddAlbums(std::move(before));
    }
    QCOMPARE(Names(store),
             Strings({"a", "b", "c", "m1", "m2", "m2a", "m3", "x"}));
    QStringList selected;
    for (const QModelIndex& index : selection.selectedIndexes()) {
      selected << index.data().toString();
    }
    QCOMPARE(selected, Strings({"m2", "m3"}));
    QCOMPARE(selection.currentIndex().data().toString(), QStringLiteral("m3"));
    QCOMPARE(held.data().toString(), QStringLiteral("x"));
    // The names here are all different, so both the record and the name must lead back to the very
    // row they came from. Look-up tables left over from before the merge would fail here.
    for (int row = 0; row < store.size(); ++row) {
      QCOMPARE(store.RowOf(store.Record(row).get()), row);
      QCOMPARE(store.FindAlbum(store.DisplayName(row)), row);
    }
  }

  void QueuedRowsWaitForAShareOfTheStore() {
    AlbumStore store;
    QAbstractItemModelTester tester(
        &store, QAbstractItemModelTester::FailureReportingMode::QtTest);
    std::vector<AlbumEntry> many;
    for (int i = 0; i < 100; ++i)
      many.push_back(Entry("n" + std::to_string(i)));
    store.QueueAlbums(std::move(many));  // an empty store takes them at once
    QCOMPARE(store.size(), 100);
    store.QueueAlbums(Entries({"a"}));
    QCOMPARE(store.size(), 100);  // too few to be worth a pass
    // An album that waits in the queue can't be found and isn't counted until it is merged.
    QCOMPARE(store.FindAlbum("a"), -1);
    store.FlushAlbums();
    QCOMPARE(store.size(), 101);
    QCOMPARE(store.FindAlbum("A"), 0);
    store.QueueAlbums(Entries({"b"}));
    store.ClearAlbumStore();  // a Refresh drops what waits too
    store.FlushAlbums();
    // Had the clear left "b" waiting, the flush would have brought it back and the size would be
    // 1.
    QCOMPARE(store.size(), 0);
  }

  // The bytes e8 and e9 are no valid UTF-8 where they stand here. Decoding turns each into U+FFFD,
  // so names compared by their decoded text alone would all look the same; the raw bytes have to
  // settle it.
  void InvalidBytesKeepAlbumsApart() {
    AlbumStore store;
    store.AddAlbums(Entries(
        {"Caf\xe9 - A", "Caf\xe8 - B", "Caf\xe9", "Caf\xe8", "CAF\xe9"}));
    // A hex escape in a C++ string takes in all the hex digits that follow it. The names here go
    // on with a blank or end after the escape; a letter from a to f right behind it would change
    // the byte.
    const int e9 = store.FindAlbum("Caf\xe9");
    const int e8 = store.FindAlbum("Caf\xe8");
    QVERIFY(e9 >= 0 && e8 >= 0 && e9 != e8);
    // "CAF" with the same last byte equals this name apart from case, and it was added later, so
    // the look-up gives the earlier entry.
    QCOMPARE(store.DisplayName(e9), std::string("Caf\xe9"));  // the first
    QCOMPARE(store.DisplayName(e8), std::string("Caf\xe8"));
    QCOMPARE(store.FindAlbum("caf\xe9"), e9);  // the valid part folds
    QCOMPARE(store.FindAlbum("Caf\xe7"), -1);
    QCOMPARE(store.FindAlbum("Caf\xef\xbf\xbd"), -1);  // U+FFFD itself
    // The tree's grouping keeps the two artists apart as well.
    AlbumStore artists;
    artists.AddAlbums(Entries({"Caf\xe9 - A", "Caf\xe8 - B"}));
    QCOMPARE(PlanAlbumTree(artists, false).size(), size_t{2});
    // Both directions are checked, because a comparison that told the names apart in one direction
    // only would still spoil a sort.
    QVERIFY(CompareWithoutCase("Caf\xe9", "Caf\xe8") != 0);
    QVERIFY(CompareWithoutCase("Caf\xe8", "Caf\xe9") != 0);
    // The accented letter and the t fold with their capitals, while the stray byte at the end must
    // be the same on both sides, as it is.
    QCOMPARE(CompareWithoutCase("\xc3\xa9t\xe9", "\xc3\x89T\xe9"), 0);
  }

  void InvalidBytesKeepAnArtistsAlbumsTogether() {
    // In the C locale the order is that of code points: a byte that is not
    // UTF-8 does not sort as the same character as any other such byte.
    const QLocale before;
    // Set before either store is filled, so that all the sorting and comparing happens under the C
    // locale.
    QLocale::setDefault(QLocale::c());
    const std::vector<std::string> names = {
        "Caf\xe9 - 1990 - A", "Caf\xe8 - 1995 - B", "Caf\xe9 - 2000 - C",
        "Caf\xe8 - 2005 - D"};
    AlbumStore batch;  // sorted by keys
    std::vector<AlbumEntry> entries;
    for (const std::string& name : names) entries.push_back(Entry(name));
    batch.AddAlbums(std::move(entries));
    AlbumStore one_by_one;  // each placed by comparisons
    for (const std::string& name : names) {
      one_by_one.AddAlbum(name, Entry(name).record);
    }
    // Put back before the first check: a failing QCOMPARE returns from the function at once, and
    // the tests after it would run in the C locale.
    QLocale::setDefault(before);
    for (const AlbumStore* store : {&batch, &one_by_one}) {
      // If stray bytes compared as equal, the years would decide and the two artists would
      // alternate, 1990, 1995, 2000, 2005, which makes four runs and four nodes. Two nodes mean
      // that each artist's rows lie together.
      QCOMPARE(PlanAlbumTree(*store, false).size(), size_t{2});
      QCOMPARE(store->DisplayName(0), std::string("Caf\xe8 - 1995 - B"));
      QCOMPARE(store->DisplayName(3), std::string("Caf\xe9 - 2000 - C"));
    }
  }

  void FindAlbumIgnoresCaseAndTakesTheFirst() {
    AlbumStore store;
    QCOMPARE(store.FindAlbum("x"), -1);  // empty store
    std::vector<AlbumEntry> entries = {Entry("Greatest Hits"), Entry("Abba"),
                                       Entry("greatest hits")};
    // Taken before the entries are moved into the store. It is the only way to tell the two albums
    // of that name apart afterwards.
    const AlbumRef first = entries[0].record;
    store.AddAlbums(std::move(entries));
    QCOMPARE(store.FindAlbum("GREATEST HITS"), 1);
    QCOMPARE(store.Record(1), first);  // equal names keep their order
    QCOMPARE(store.FindAlbum("Abba"), 0);
    QCOMPARE(store.FindAlbum("Abb"), -1);
    store.AddAlbum("Aaa", Entry("Aaa").record);  // look-ups follow changes
    // "Aaa" went in at row 0 and pushed Abba down to 1, so an index remembered from the earlier
    // look-up must not be used again.
    QCOMPARE(store.FindAlbum("abba"), 1);
  }

  void ClearingKeepsRecordsThatAreHeld() {
    AlbumStore store;
    QAbstractItemModelTester tester(
        &store, QAbstractItemModelTester::FailureReportingMode::QtTest);
    store.ClearAlbumStore();  // empty: nothing happens
    AlbumEntry entry = Entry("Held");
    // The reference shares ownership of the record, so clearing the store gives up the store's
    // share and no more; the folder path can still be read through it.
    const AlbumRef held = entry.record;
    store.AddAlbum(entry.display_name, entry.record);
    store.ClearAlbumStore();
    QCOMPARE(store.size(), 0);
    QCOMPARE(store.FindAlbum("Held"), -1);
    QCOMPARE(held->folder_path, std::string("/music/Held"));
  }

  void ClearedRowsAreFreedAlsoWhenClearedAgain() {
    // The rows go a slice at a time, and a second clear does not wait for
    // them; the store's end takes what is left at once. No row is left
    // behind or freed twice.
    const auto some = [](const std::string& name, int count,
                         std::vector<std::weak_ptr<const AlbumRecord>>* kept) {
      // Weak pointers watch the records without keeping them alive. When the entries have been
      // handed on, the store holds the only shares left, and a record expires as soon as its row
      // is really freed.
      std::vector<AlbumEntry> entries;
      for (int i = 0; i < count; ++i) {
        entries.push_back(Entry(name + " " + std::to_string(i)));
        kept->push_back(entries.back().record);
      }
      return entries;
    };
    const auto freed = [](const auto& records) {
      return std::all_of(records.begin(), records.end(),
                         [](const auto& record) { return record.expired(); });
    };
    std::vector<std::weak_ptr<const AlbumRecord>> first, second, third, fourth;
    {
      AlbumStore store;
      // Enough rows that their slices take far longer than two clears.
      store.AddAlbums(some("first", 20000, &first));
      store.ClearAlbumStore();
      store.AddAlbums(some("second", 10, &second));
      store.ClearAlbumStore();
      // The store is empty for its users straight away, although most of the old rows are still
      // waiting to be freed.
      QCOMPARE(store.size(), 0);
      QVERIFY(!freed(first));  // the window thread did not wait for them
      // QTRY_VERIFY runs the event loop and tries again until the condition holds or its time is
      // up, which gives the slices a chance to finish.
      QTRY_VERIFY(freed(first) && freed(second));
      // Two clears going at the store's end.
      store.AddAlbums(some("third", 20000, &third));
      store.ClearAlbumStore();
      store.AddAlbums(some("fourth", 10, &fourth));
      store.ClearAlbumStore();
    }
    // A plain check without waiting: once the store's destructor has returned, nothing may be left
    // to free, even with two clears still under way.
    QVERIFY(freed(third) && freed(fourth));
  }

  void NewestFirst() {
    AlbumRecord old_one, new_one, same;
    old_one.folder_time = 5;
    new_one.folder_time = 0xF0000000u;  // unsigned: the future sorts first
    same.folder_time = 5;
    QCOMPARE(CompareNewestFirst(new_one, old_one), -1);
    QCOMPARE(CompareNewestFirst(old_one, new_one), 1);
    // Equal times give 1 in both directions and not 0, so a result of 1 means "not newer" rather
    // than "older". Code that sorts by this function has to allow for that.
    QCOMPARE(CompareNewestFirst(old_one, same), 1);
    QCOMPARE(CompareNewestFirst(same, old_one), 1);
  }

  // The name is cut at the first separator, " - " or " : ", and any later one stays in the album:
  // "Nirvana - 1991 - Nevermind" gives "1991 - Nevermind". Without a separator the whole name
  // serves as both parts.
  void SplittingNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("artist");
    QTest::addColumn<QString>("album");
    QTest::newRow("dash") << QStringLiteral("Nirvana - 1991 - Nevermind")
                          << QStringLiteral("Nirvana")
                          << QStringLiteral("1991 - Nevermind");
    QTest::newRow("the") << QStringLiteral("The Beatles - Help")
                         << QStringLiteral("Beatles") << QStringLiteral("Help");
    // Only "The " with a capital T is removed; other spellings stay part of the artist.
    QTest::newRow("lower the")
        << QStringLiteral("the Beatles - Help") << QStringLiteral("the Beatles")
        << QStringLiteral("Help");
    QTest::newRow("special nested")
        << QStringLiteral("# Various : Hits - Vol 2")
        << QStringLiteral("# Various") << QStringLiteral("Hits - Vol 2");
    QTest::newRow("special")
        << QStringLiteral("# OST : Heat") << QStringLiteral("# OST")
        << QStringLiteral("Heat");
    // Nothing is taken off a name that has no separator, even when it begins with "The ".
    QTest::newRow("no separator")
        << QStringLiteral("The Unplugged") << QStringLiteral("The Unplugged")
        << QStringLiteral("The Unplugged");
    QTest::newRow("root path")
        << QStringLiteral("/media/Music - Live")
        << QStringLiteral("/media/Music") << QStringLiteral("Live");
    QTest::newRow("leading separator")
        << QStringLiteral(" - Live") << QString() << QStringLiteral("Live");
    QTest::newRow("dash alone")
        << QStringLiteral(" - ") << QString() << QString();
    QTest::newRow("colon alone")
        << QStringLiteral(" : ") << QString() << QString();
    // Here "The" is the whole artist, with no blank and no name after it, so it isn't cut down to
    // an empty text.
    QTest::newRow("the alone")
        << QStringLiteral("The - Live") << QStringLiteral("The")
        << QStringLiteral("Live");
  }
  void SplittingNames() {
    QFETCH(QString, name);
    QFETCH(QString, artist);
    QFETCH(QString, album);
    // The second argument asks for a leading "The " to be removed from the artist.
    const NameParts parts = SplitDisplayName(name.toStdString(), true);
    QCOMPARE(QString::fromStdString(parts.artist), artist);
    QCOMPARE(QString::fromStdString(parts.album), album);
  }

  void TreeGroupsRunsOfOneArtist() {
    AlbumStore store;
    store.AddAlbums(
        Entries({"Beatles - Help", "beatles - Let It Be",
                 "Beatles - Abbey Road", "The Beatles - Rubber Soul",
                 "Cream - Wheels", "# OST : Heat", "Unplugged"}));
    // In the store "The Beatles" is row 5, after Cream in row 4. The plan orders its nodes by the
    // artist as shown, so that node moves up next to the other Beatles, and the plan's order is no
    // longer the order of the rows.
    const std::vector<TreeArtistNode> plan = PlanAlbumTree(store, true);
    QStringList artists;
    for (const TreeArtistNode& artist : plan) {
      QStringList albums;
      for (const TreeAlbumNode& album : artist.albums) {
        albums << QString::fromStdString(album.text);
        // The row in an album node must be one the store maps back to itself, since the row is
        // what connects the node to its album.
        QCOMPARE(store.RowOf(store.Record(album.row).get()), album.row);
      }
      artists << QString::fromStdString(artist.text) + QStringLiteral(": ") +
                     albums.join(QStringLiteral(", "));
    }
    // With "The " removed, the two runs of Beatles rows stay two nodes.
    QCOMPARE(
        artists,
        QStringList({QStringLiteral("# OST: Heat"),
                     QStringLiteral("Beatles: Abbey Road, Help, Let It Be"),
                     QStringLiteral("Beatles: Rubber Soul"),
                     QStringLiteral("Cream: Wheels"),
                     QStringLiteral("Unplugged: Unplugged")}));
    // An artist carries the row of its run's first album.
    QCOMPARE(store.DisplayName(plan[1].first_row),
             std::string("Beatles - Abbey Road"));
  }

  // Many rows are planned in parts at once; an artist whose run crosses the
  // seams, spelled two ways, is still one node with its albums in order.
  void TreeOfManyRowsJoinsAnArtistAcrossParts() {
    // The names are made in sorted order, because AddSortedAlbums is for entries that are sorted
    // already. The numbers are padded with zeros so that text order and number order agree.
    std::vector<AlbumEntry> entries;
    char name[48];
    for (int i = 0; i < 4000; ++i) {
      std::snprintf(name, sizeof name, "A%04d - x", i);
      entries.push_back(Entry(name));
    }
    for (int i = 0; i < 12000; ++i) {  // rows 4000 to 15999 of 20000
      // Odd numbers spell the artist "zed" and even ones "Zed". Case doesn't count in the order,
      // so the spellings alternate all through the run.
      std::snprintf(name, sizeof name, "%s - Album %05d", i % 2 ? "zed" : "Zed",
                    i);
      entries.push_back(Entry(name));
    }
    for (int i = 0; i < 4000; ++i) {
      std::snprintf(name, sizeof name, "Zz%04d - y", i);
      entries.push_back(Entry(name));
    }
    AlbumStore store;
    store.AddSortedAlbums(std::move(entries));
    const std::vector<TreeArtistNode> plan = PlanAlbumTree(store, false);
    // 4000 artists with one album each, Zed, and another 4000. One seam that failed to join would
    // add a node.
    QCOMPARE(plan.size(), size_t{8001});
    const TreeArtistNode& zed = plan[4000];
    // The node takes its spelling from the first row of the run, number 0, which is even.
    QCOMPARE(zed.text, std::string("Zed"));
    QCOMPARE(zed.first_row, 4000);
    QCOMPARE(zed.albums.size(), size_t{12000});
    for (int i = 0; i < 12000; ++i) {
      const TreeAlbumNode& album = zed.albums[static_cast<size_t>(i)];
      std::snprintf(name, sizeof name, "Album %05d", i);
      QCOMPARE(album.text, std::string(name));
      QCOMPARE(album.row, 4000 + i);
    }
    QCOMPARE(plan[4001].text, std::string("Zz0000"));

    // Made into nodes in parts that split Zed's albums, the model shows
    // the plan, and every row finds its own node.
    const auto flat = [](const std::vector<TreeArtistNode>& artists) {
      std::vector<std::pair<std::string, int>> nodes;
      for (const TreeArtistNode& artist : artists) {
        nodes.emplace_back(artist.text, artist.first_row);
        for (const TreeAlbumNode& album : artist.albums) {
          nodes.emplace_back(album.text, album.row);
        }
      }
      return nodes;
    };
    QVERIFY(flat(testing::ShownTree(AlbumTreeModel::MakeNodes(plan, 20000))) ==
            flat(plan));
    AlbumTreeModel model;
    model.Build(AlbumTreeModel::MakeNodes(plan, 20000));
    // AlbumIndex and StoreRowOf must undo each other for every row, also where the making of the
    // nodes was cut in the middle of Zed's albums.
    for (int row = 0; row < 20000; ++row) {
      const QModelIndex album = model.AlbumIndex(row);
      QCOMPARE(AlbumTreeModel::StoreRowOf(album), row);
      QCOMPARE(album.data().toString().toStdString(),
               SplitDisplayName(store.DisplayName(row), false).album);
    }
  }

  // The rows a Refresh drops go as the next load asks, on the spot, and the
  // rest soon after once none asks; a record held elsewhere stays.
  void DroppedRowsGoAsAskedAndTheRestSoonAfter() {
    if (!testing::HeapIsMeasurable()) {
      QSKIP("the heap is not the C library's here");
    }
    constexpr int kRows = 20000;
    std::vector<AlbumEntry> entries;
    for (int i = 0; i < kRows; ++i) {
      entries.push_back(Entry("Some Artist Name - An Album Title " +
                              std::to_string(100000 + i)));
    }
    const AlbumRef held = entries[kRows / 2].record;
    AlbumStore store;
    store.AddAlbums(std::move(entries));
    const size_t full = testing::HeapInUse();
    store.ClearAlbumStore();
    QCOMPARE(store.size(), 0);
    store.FreeDroppedRows(kRows / 2);
    const size_t half = testing::HeapInUse();
    // A row's name, record and folder path take more than this.
    constexpr size_t kRowBytes = 100;
    QVERIFY(full >= half + kRows / 2 * kRowBytes);
    QTRY_VERIFY(half >= testing::HeapInUse() + (kRows / 2 - 1) * kRowBytes);
    QCOMPARE(held->folder_path,
             std::string("/music/Some Artist Name - An Album Title 110000"));
  }

  // A cleared tree gives its blocks back at once, not when the next tree
  // takes their place: a Refresh builds the next one meanwhile.
  void AClearedTreeGivesItsMemoryBack() {
    if (!testing::HeapIsMeasurable()) {
      QSKIP("the heap is not the C library's here");
    }
    constexpr int kArtists = 100, kAlbumsEach = 200;
    std::vector<TreeArtistNode> plan;
    for (int a = 0; a < kArtists; ++a) {
      TreeArtistNode artist{"Artist " + std::to_string(a), a * kAlbumsEach, {}};
      for (int i = 0; i < kAlbumsEach; ++i) {
        artist.albums.push_back(
            {"Album " + std::to_string(i), a * kAlbumsEach + i});
      }
      plan.push_back(std::move(artist));
    }
    AlbumTreeModel model;
    model.Build(AlbumTreeModel::MakeNodes(plan, kArtists * kAlbumsEach));
    plan.clear();
    const size_t built = testing::HeapInUse();
    model.Clear();
    QCOMPARE(model.rowCount(), 0);
    // Each album's node and text take more than this.
    QVERIFY2(built >= testing::HeapInUse() + kArtists * kAlbumsEach * 16,
             qPrintable(QStringLiteral("%1 bytes given back")
                            .arg(static_cast<qlonglong>(
                                built - testing::HeapInUse()))));
  }

  void TreeSeparatesAnArtistSplitByAnother() {
    AlbumStore store;
    store.AddAlbums(Entries({"Abba : X", "Abba - Y", "Abba 1 - Q"}));
    // The blank, the dash and the colon decide the order here, and they put "Abba 1" between the
    // two Abba rows.
    QCOMPARE(Names(store), QStringList({QStringLiteral("Abba - Y"),
                                        QStringLiteral("Abba 1 - Q"),
                                        QStringLiteral("Abba : X")}));
    QStringList texts;
    for (const TreeArtistNode& artist : PlanAlbumTree(store, false)) {
      texts << QString::fromStdString(artist.text);
    }
    // Only neighbouring rows form one node. Abba has rows 0 and 2, so it gets two nodes, which the
    // order by artist then places side by side, ahead of "Abba 1".
    QCOMPARE(texts, QStringList({QStringLiteral("Abba"), QStringLiteral("Abba"),
                                 QStringLiteral("Abba 1")}));
  }
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::AlbumStoreTest)
#include "album_store_test.moc"
