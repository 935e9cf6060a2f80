// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/contents.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QTest>
#include <cstdio>

#include "support/test_home.h"

namespace vellumix {
namespace {

// Tests the artist prefix cut from a name, the listing of an album folder's tracks by format, and
// the list model that holds such items. The model tests begin a listing with Reset() and a form,
// fill it through one of the add methods, then compare texts, records or images by row. Whether
// new items are sorted depends on the form, on the add method and on whether the list was empty.
// Several tests attach QAbstractItemModelTester, which checks the model's signals and indexes
// while rows change. Each test gets a fresh TestHome.
QStringList Strings(std::initializer_list<const char*> texts) {
  QStringList list;
  for (const char* text : texts) list << QString::fromUtf8(text);
  return list;
}

// Reads through data() and its default display role, so the tests compare what a view would show
// and not the stored items.
QStringList Texts(const ContentsModel& model) {
  QStringList texts;
  for (int row = 0; row < model.size(); ++row) {
    texts << model.data(model.index(row)).toString();
  }
  return texts;
}

}  // namespace

// Qt Test runs each private slot as a test, apart from init() and cleanup(), which it calls around
// each test and each data row, and the slots ending in _data, which supply the rows.
class ContentsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() { home_ = std::make_unique<testing::TestHome>(); }
  void cleanup() { home_.reset(); }

  void ArtistPrefix_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("prefix");
    // The prefix starts after " : " when the name opens with "#", and it ends at the first " - "
    // that follows. "# Various : Hits - Vol 2" therefore gives "Hits".
    QTest::newRow("special")
        << QStringLiteral("# OST : Heat") << QStringLiteral("Heat");
    QTest::newRow("special nested")
        << QStringLiteral("# Various : Hits - Vol 2") << QStringLiteral("Hits");
    // The two separators meet with nothing between them, so the prefix is empty; the search must
    // not run past the end or fall back to the whole name.
    QTest::newRow("touching") << QStringLiteral("# V :  - x") << QString();
    // With two dashes the first one counts, so the year is not part of the prefix. A name without
    // a separator is its own prefix.
    QTest::newRow("dash") << QStringLiteral("Nirvana - 1991 - Nevermind")
                          << QStringLiteral("Nirvana");
    QTest::newRow("none") << QStringLiteral("Unplugged")
                          << QStringLiteral("Unplugged");
  }
  void ArtistPrefix() {
    QFETCH(QString, name);
    QFETCH(QString, prefix);
    QCOMPARE(QString::fromStdString(TrackArtistPrefix(name.toStdString())),
             prefix);
  }

  void TracksOfTheAlbumsFormat() {
    home_->MakeFile("m/A/01 - One.mp3");
    // The capital extension must still match "*.mp3", while the FLAC file and the picture must
    // not.
    home_->MakeFile("m/A/02 - Two.MP3");
    home_->MakeFile("m/A/03 - Three.flac");
    home_->MakeFile("m/A/folder.jpg");
    auto record = std::make_shared<AlbumRecord>();
    record->folder_path = home_->Path("m/A");
    AlbumTracks tracks =
        ListTrackItems(record, "Nirvana - Nevermind", "*.mp3", 0);
    QStringList texts;
    for (const ContentsItem& item : tracks.items) {
      texts << QString::fromStdString(item.text);
      QCOMPARE(item.record, record);
    }
    // Sorted here so that the test does not depend on the order in which the folder is read.
    texts.sort();
    QCOMPARE(texts, QStringList({QStringLiteral("Nirvana - 01 - One.mp3"),
                                 QStringLiteral("Nirvana - 02 - Two.MP3")}));
    QVERIFY(!tracks.first_track.empty());
    // With 1 as the last argument the text is the bare file name; the call above with 0 put
    // "Nirvana - " in front of it.
    tracks = ListTrackItems(record, "Nirvana - Nevermind", "*.flac", 1);
    QCOMPARE(tracks.items.size(), size_t{1});
    QCOMPARE(tracks.items[0].text, std::string("03 - Three.flac"));
    QVERIFY(ListTrackItems(record, "x", "", 0).items.empty());  // no format
    // The record is shared, so changing its path here is enough to point the next listing at a
    // folder that does not exist. That gives an empty list, not an error.
    record->folder_path = home_->Path("m/Gone");
    QVERIFY(ListTrackItems(record, "x", "*.mp3", 0).items.empty());
  }

  void ModelKeepsItsForms() {
    ContentsModel model;
    QAbstractItemModelTester tester(
        &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    auto record = std::make_shared<AlbumRecord>();
    model.Reset(ContentsForm::kTracks);
    model.AddItems({{"b", record, kTrackImage}, {"C", record, kTrackImage}});
    model.AddItems({{"a", record, kTrackImage}});  // Ctrl adds, sorted in
    // The order ignores case: the rows are a, b, C. A plain byte comparison would put "C" first
    // and leave "b" in row 2.
    QCOMPARE(model.data(model.index(0)).toString(), QStringLiteral("a"));
    QCOMPARE(model.data(model.index(2)).toString(), QStringLiteral("C"));
    // This form keeps the order of arrival, so "z" stays ahead of "a".
    model.Reset(ContentsForm::kUnsortedAlbums);
    model.AddItems({{"z", record, kLatestImage}, {"a", record, kLatestImage}});
    QCOMPARE(model.data(model.index(0)).toString(), QStringLiteral("z"));
    QCOMPARE(model.data(model.index(0), ContentsModel::kImageRole).toInt(),
             static_cast<int>(kLatestImage));
  }

  void MergedItemsCarryTheSelection() {
    ContentsModel model;
    QAbstractItemModelTester tester(
        &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    auto record = std::make_shared<AlbumRecord>();
    model.Reset(ContentsForm::kTracks);
    model.AddItems(
        {{"n 1", record, kTrackImage}, {"n 2", record, kTrackImage}});
    QItemSelectionModel selection(&model);
    selection.select(model.index(0), QItemSelectionModel::Select);
    // Makes "n 2" current and also adds it to the selection, so both rows are selected before the
    // merge.
    selection.setCurrentIndex(model.index(1), QItemSelectionModel::Select);
    model.AddItems(
        {{"c 1", record, kTrackImage}, {"n 15", record, kTrackImage}});
    // Texts compare by character, so "n 15" comes before "n 2". The selected rows 0 and 1 thus
    // become 1 and 3, with an unselected newcomer between them; the model has to move its
    // persistent indexes along with the items.
    QCOMPARE(Texts(model), Strings({"c 1", "n 1", "n 15", "n 2"}));
    QStringList selected;
    for (const QModelIndex& index : selection.selectedIndexes()) {
      selected << index.data().toString();
    }
    // selectedIndexes() promises no order, hence the sort.
    selected.sort();
    QCOMPARE(selected, Strings({"n 1", "n 2"}));
    QCOMPARE(selection.currentIndex().data().toString(), QStringLiteral("n 2"));
  }

  void OrderedItemsNeedNoSorting() {
    ContentsModel model;
    QAbstractItemModelTester tester(
        &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    auto record = std::make_shared<AlbumRecord>();
    model.Reset(ContentsForm::kThumbnails);
    // Taken as given: the store's order is the list's.
    model.AddOrderedItems(
        {{"b", record, kFolderImage}, {"a", record, kFolderImage}});
    QCOMPARE(Texts(model), Strings({"b", "a"}));
    model.Reset(ContentsForm::kTracks);
    model.AddOrderedItems(
        {{"a", record, kTrackImage}, {"c", record, kTrackImage}});
    model.AddOrderedItems({{"b", record, kTrackImage}});  // not empty: sorted
    QCOMPARE(Texts(model), Strings({"a", "b", "c"}));
    // An unsorted list that becomes a track list keeps its rows and sorts
    // the new ones in.
    model.Reset(ContentsForm::kUnsortedAlbums);
    model.AddItems({{"z", record, kLatestImage}, {"y", record, kLatestImage}});
    // SetForm() changes the form and keeps the rows, where Reset() would empty the list. The old
    // rows z and y are not in sorted order, so the test checks the count and leaves the place of
    // "zz" open.
    model.SetForm(ContentsForm::kTracks);
    model.AddItems({{"zz", record, kTrackImage}});
    QCOMPARE(model.size(), 3);
  }

  // Rows made off the window thread, in parts: each item once, in the order
  // given, into an empty list; into one with items they are sorted in.
  void PreparedRowsAreTakenAsMade() {
    ContentsModel model;
    QAbstractItemModelTester tester(
        &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    std::vector<ContentsItem> items;
    std::vector<AlbumRef> records;
    char name[32];
    for (int i = 0; i < 20000; ++i) {
      // Names run down from "Album 020000" to "Album 000001", so sorting them by mistake would
      // show at the first row.
      std::snprintf(name, sizeof name, "Album %06d", 20000 - i);  // unsorted
      records.push_back(std::make_shared<AlbumRecord>());
      items.push_back({name, records.back(), kSearchImage});
    }
    model.Reset(ContentsForm::kSortedAlbums);
    // The list is empty, so the given order stands although the form is a sorted one. The items
    // are kept for the comparison below.
    model.AddPreparedRows(ContentsModel::PrepareRows(items));
    QCOMPARE(model.size(), 20000);
    for (int row = 0; row < model.size(); ++row) {
      const ContentsItem& item = model.Item(row);
      if (item.text != items[row].text || item.record != records[row] ||
          item.image != kSearchImage) {
        QFAIL(qPrintable(QStringLiteral("row %1").arg(row)));
      }
    }
    model.Reset(ContentsForm::kSortedAlbums);
    model.AddItems({{"b", records[0], kSearchImage}});
    model.AddPreparedRows(ContentsModel::PrepareRows(
        {{"c", records[1], kSearchImage}, {"a", records[2], kSearchImage}}));
    QCOMPARE(Texts(model), Strings({"a", "b", "c"}));
  }

  // Long lists are freed on a thread of their own, one after the other; the
  // model's end waits for them.
  void LongListsAreFreedAfterTheirReset() {
    // Held by pointer so that the test can choose the moment the model ends.
    auto model = std::make_unique<ContentsModel>();
    std::weak_ptr<AlbumRecord> first, second;
    for (std::weak_ptr<AlbumRecord>* held : {&first, &second}) {
      auto record = std::make_shared<AlbumRecord>();
      *held = record;
      // All 50000 items share one record. Once the local reference is dropped below, the weak
      // pointer expires only when the last of these copies is gone, which shows that the whole
      // list was freed.
      std::vector<ContentsItem> items(50000, {"a track", record, kTrackImage});
      record.reset();
      // In the second pass this reset discards the first list.
      model->Reset(ContentsForm::kTracks);
      model->AddOrderedItems(std::move(items));
      QCOMPARE(model->size(), 50000);
    }
    const int generation = model->generation();
    model->Reset(ContentsForm::kSortedAlbums);  // the second goes
    QCOMPARE(model->size(), 0);
    // A reset must change the generation, because late results are told apart by it.
    QVERIFY(model->generation() != generation);
    // The list is freed on another thread, so the check is repeated for a while instead of being
    // made once.
    QTRY_VERIFY(first.expired());
    model.reset();
    // Checked once, without waiting: the model's destructor must not return before the second list
    // is freed.
    QVERIFY(second.expired());
  }

  // A grid of every album, its copying shared out in parts: each album once,
  // in the store's order, with its own record; into a list that has items
  // already they are sorted in.
  void StoreAlbumsComeInTheStoresOrder() {
    AlbumStore store;
    std::vector<AlbumEntry> entries;
    char name[32];
    // The zero-padded numbers make the names ascend, as AddSortedAlbums() needs. One album more
    // than 20000 leaves album 0 for the later, sorted addition.
    for (int i = 0; i < 20001; ++i) {
      std::snprintf(name, sizeof name, "Album %06d", i);
      auto record = std::make_shared<AlbumRecord>();
      record->folder_path = std::string("/music/") + name;
      entries.push_back({name, record});
    }
    store.AddSortedAlbums(std::move(entries));
    QCOMPARE(store.size(), 20001);
    ContentsModel model;
    model.Reset(ContentsForm::kThumbnails);
    // The range is half-open: albums 1 to 20000 go in, so row r shows album r + 1.
    model.AddStoreAlbums(store, 1, 20001, kFolderImage);
    QCOMPARE(model.size(), 20000);
    for (int row = 0; row < model.size(); ++row) {
      const ContentsItem& item = model.Item(row);
      if (item.text != store.DisplayName(row + 1) ||
          item.record != store.Record(row + 1) || item.image != kFolderImage) {
        QFAIL(qPrintable(QStringLiteral("row %1").arg(row)));
      }
    }
    // The list is no longer empty, so album 0 is sorted in and lands in row 0 instead of at the
    // end.
    model.AddStoreAlbums(store, 0, 1, kFolderImage);
    QCOMPARE(model.size(), 20001);
    QCOMPARE(model.Item(0).text, store.DisplayName(0));
    // The last album is 20000, so a range that starts at 20001 adds nothing, even though its end
    // lies far beyond the store.
    model.AddStoreAlbums(store, 20001, 30000, kFolderImage);  // none there
    QCOMPARE(model.size(), 20001);
  }

  void ThumbnailPicturesAreAskedForOnce() {
    ContentsModel model;
    auto record = std::make_shared<AlbumRecord>();
    model.Reset(ContentsForm::kThumbnails);
    // Read after the reset, since it names this listing; adding items afterwards does not make it
    // outdated.
    const int generation = model.generation();
    model.AddItems({{"a", record, kFolderImage}, {"b", record, kFolderImage}});
    std::vector<int> asked;
    connect(&model, &ContentsModel::pictureWanted, this,
            [&](int, int row) { asked.push_back(row); });
    QVERIFY(!model.data(model.index(1), Qt::DecorationRole).isValid());
    // A second request while the first is unanswered must not emit pictureWanted again, so the row
    // is noted once.
    model.data(model.index(1), Qt::DecorationRole);
    QCOMPARE(asked, std::vector<int>{1});
    model.SetPicture(generation, 1, QVariant(42));
    QCOMPARE(model.data(model.index(1), Qt::DecorationRole).toInt(), 42);
    model.Reset(ContentsForm::kThumbnails);
    model.AddItems({{"c", record, kFolderImage}});
    // Row 0 exists in the new list too, so only the generation shows that this picture belongs to
    // the earlier one. It must be dropped, or "c" would show a picture meant for another item.
    model.SetPicture(generation, 0, QVariant(7));  // an older listing's
    QVERIFY(!model.HasPicture(0));
  }

 private:
  std::unique_ptr<testing::TestHome> home_;
};

}  // namespace vellumix

// The class with Q_OBJECT is declared in this source file and not in a header, so its generated
// .moc has to be included at the end.
VELLUMIX_TEST_MAIN(vellumix::ContentsTest)
#include "contents_test.moc"
