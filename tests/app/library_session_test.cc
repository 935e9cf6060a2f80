// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/library_session.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "app/browse_controller.h"
#include "app/command_table.h"
#include "app/commands.h"
#include "library/album_tree_model.h"
#include "support/controller_fixture.h"
#include "support/settings_values.h"
#include "support/test_home.h"

namespace vellumix {
namespace {

// Runs a library session over real folders and records its signals as short strings in events_, so
// that a test can compare both their content and their order. MakeSession() builds store, loader,
// models, browse controller and session, then connects the recorders. A test sets the roots and
// the temp folder's state, calls Start() and, where a scan is due, waits for the loader's
// scanFinished. Scans report through the event loop, whereas a start from the cache or without
// roots has reported everything by the time Start() returns.
QStringList Lines(std::initializer_list<const char*> lines) {
  QStringList list;
  for (const char* line : lines) list << QString::fromUtf8(line);
  return list;
}

}  // namespace

// The session on a real loader and store over real folders, without a
// window: what it emits, in order, is what the window and the tree do.
class LibrarySessionTest : public QObject, public testing::ControllerFixture {
  Q_OBJECT

 private Q_SLOTS:
  void init() {
    SetUp();
    // A known value to begin with, so that a 1 found later was written by the session.
    testing::Write(*settings_store_, "Startup", 0);
    // Comes before MakeSession(), which passes the state on to the session.
    temp_folder_ = PrepareTempFolder("vellumix");
    QCOMPARE(temp_folder_, TempFolderState::kUsable);
    store_drawn_ = false;
    MakeSession();
  }
  void cleanup() {
    // The session uses all the others, and the loader fills the store, so users go before what
    // they use.
    session_.reset();
    browse_.reset();
    loader_.reset();
    store_.reset();
    TearDown();
  }

  // What each end of a scan emits; %1 is the home folder.
  void ScanEndsAsItsRootsSay_data() {
    QTest::addColumn<QStringList>("roots");
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<QStringList>("events");
    // Shared by the first two rows: whether the store has been drawn must make no difference to
    // the signals.
    const QStringList found =
        Lines({"count:Total Albums : 2|", "loaded:1", "artists:2", "ready:1"});
    QTest::newRow("albums found") << Lines({"music"}) << false << found;
    QTest::newRow("albums found into a drawn store")
        << Lines({"music"}) << true << found;
    // "gone" is never created. The plain count comes first, then again with the note and a tool
    // tip naming the root.
    QTest::newRow("one root not searched")
        << Lines({"music", "gone"}) << false
        << Lines({"count:Total Albums : 2|",
                  "count:Total Albums : 2 (1 root folder not searched)|"
                  "Total Albums : 2\n%1/gone (not found)",
                  "loaded:1", "artists:2", "ready:1"});
    // The tool tip keeps the order of the roots and gives each its reason: "gone" does not exist,
    // "empty" holds nothing.
    QTest::newRow("two roots not searched")
        << Lines({"gone", "music", "empty"}) << false
        << Lines({"count:Total Albums : 2|",
                  "count:Total Albums : 2 (2 root folders not searched)|"
                  "Total Albums : 2\n%1/gone (not found)\n%1/empty "
                  "(empty)",
                  "loaded:1", "artists:2", "ready:1"});
    // "other" holds only a text file, so it was searched and the formats are in question, not the
    // paths.
    QTest::newRow("no album in the roots")
        << Lines({"other"}) << false
        << Lines({"formats:No files found, please check the formats you "
                  "have selected..."});
    QTest::newRow("the one root not searched")
        << Lines({"gone"}) << false
        << Lines({"paths:This root folder could not be searched:\r\n\r\n"
                  "%1/gone (not found)\r\n\r\nPlease check that its "
                  "drive is connected, or change it on the Paths page..."});
    QTest::newRow("no root searched")
        << Lines({"gone", "empty"}) << false
        << Lines({"paths:These root folders could not be searched:\r\n\r\n"
                  "%1/gone (not found)\r\n%1/empty (empty)\r\n\r\n"
                  "Please check that their drives are connected, or "
                  "change them on the Paths page..."});
  }
  void ScanEndsAsItsRootsSay() {
    QFETCH(QStringList, roots);
    QFETCH(bool, drawn);
    QFETCH(QStringList, events);
    MakeCollection();
    // The session asks for this through a lambda, so setting it after MakeSession() still takes
    // effect.
    store_drawn_ = drawn;
    SetRoots(roots);
    // Made before Start(), so that the end of a quick scan cannot be missed.
    QSignalSpy finished(loader_.get(), &LibraryLoader::scanFinished);
    session_->Start(/*use_cache=*/false);
    QVERIFY(events_.isEmpty());  // all comes with the scan's end
    QVERIFY(finished.wait(5000));
    QCOMPARE(events_, Expand(events));
    session_->ShutDown();  // the mark is on disk once this returns
    // The mark becomes 1 where the library got ready. A row that ends in "formats:" or "paths:"
    // leaves the 0 from init().
    QCOMPARE(testing::Number(*settings_store_, "Startup"),
             events.last() == QStringLiteral("ready:1") ? 1 : 0);
  }

  void WithoutRootsThePathsAreAskedForAtOnce() {
    SetRoots({});
    // Even with the cache allowed, no roots means nothing to load; the message is there without
    // waiting for any event.
    session_->Start(/*use_cache=*/true);
    QCOMPARE(events_,
             Lines({"paths:You haven't entered any start paths yet..."}));
  }

  void CachedStartIsReadyBeforeStartReturns() {
    QVERIFY(ScanIntoTheCache());
    // The new session starts with an empty store, so the two albums below can come from nowhere
    // but the cache file.
    MakeSession();
    session_->Start(/*use_cache=*/true);
    // The 0 after "loaded" and "ready" says that this was not a fresh scan.
    QCOMPARE(events_, (Lines({"count:Total Albums : 2|", "loaded:0",
                              "artists:2", "ready:0"})));
  }

  // The cache is not read from a temp folder that is not ours alone; the
  // reason shows once the library does.
  void UnusableTempFolderScansAndSaysWhy() {
    QVERIFY(ScanIntoTheCache());
    // Changed before MakeSession(), since the session is given the state when it is made. The good
    // cache written above stays on disk and must be passed over.
    temp_folder_ = TempFolderState::kOpen;
    MakeSession();
    QSignalSpy rescanned(loader_.get(), &LibraryLoader::scanFinished);
    session_->Start(/*use_cache=*/true);
    QVERIFY(events_.isEmpty());
    QVERIFY(rescanned.wait(5000));
    // The reason comes after the tree has been taken and before the library is ready.
    QCOMPARE(events_,
             Lines({"count:Total Albums : 2|", "loaded:1", "artists:2"})
                 << QStringLiteral("temp:") +
                        TempFolderProblem(TempFolderState::kOpen)
                 << QStringLiteral("ready:1"));
  }

  // Nothing of the old library stays on the screen while the new one is
  // scanned: the album shown last may be gone from it.
  void RefreshEmptiesTheLibraryAndScansAnew() {
    MakeCollection();
    SetRoots(Lines({"music"}));
    QSignalSpy finished(loader_.get(), &LibraryLoader::scanFinished);
    session_->Start(/*use_cache=*/false);
    QVERIFY(finished.wait(5000));
    // These three calls give the browse controller an album and a list to forget; without them the
    // checks after the refresh would pass on a controller that had nothing set.
    browse_->ListAlbumTracks(0, true);
    browse_->SetAlbumList(true, ListSource::kLatest);
    browse_->SetCurrentAlbum(home_->Path("music/Cream - Wheels"));
    events_.clear();
    CommandTable table;
    session_->RegisterCommands(&table);
    table.Run(kRefresh);
    // Checked before the event loop runs again, so the store was emptied by the command itself and
    // not by the end of the scan.
    QCOMPARE(store_->size(), 0);
    QCOMPARE(events_, Lines({"cleared"}));
    QVERIFY(browse_->current_album_folder().empty());
    QVERIFY(!browse_->album_list_flag());
    // wait() counts signals from this call on, so the end of the first scan does not satisfy it.
    QVERIFY(finished.wait(5000));
    QCOMPARE(events_, Lines({"cleared", "count:Total Albums : 2|", "loaded:1",
                             "artists:2", "ready:1"}));
  }

  // The album cache is kept only in a temp folder that is ours alone.
  void ShutDownWritesTheAlbumCache_data() {
    QTest::addColumn<TempFolderState>("temp_folder");
    QTest::newRow("usable") << TempFolderState::kUsable;
    QTest::newRow("open to others") << TempFolderState::kOpen;
  }
  void ShutDownWritesTheAlbumCache() {
    QFETCH(TempFolderState, temp_folder);
    temp_folder_ = temp_folder;
    // Replaces the session from init() by one that knows this row's state.
    MakeSession();
    MakeCollection();
    SetRoots(Lines({"music"}));
    QSignalSpy finished(loader_.get(), &LibraryLoader::scanFinished);
    session_->Start(/*use_cache=*/false);
    QVERIFY(finished.wait(5000));
    // The end of a scan alone must not write the cache; that is left to ShutDown().
    QVERIFY(testing::ReadFile(AlbumCachePath("vellumix")).empty());
    session_->ShutDown();
    const std::string cache = testing::ReadFile(AlbumCachePath("vellumix"));
    // Both sides are conditions, so one line covers both rows: the album is in the cache exactly
    // when the folder is usable.
    QCOMPARE(cache.find("Cream - Wheels\r\n") != std::string::npos,
             temp_folder == TempFolderState::kUsable);
    QCOMPARE(session_->IndexPath().empty(),
             temp_folder != TempFolderState::kUsable);
  }

  void ScanEndingAfterShutDownChangesNothing() {
    MakeCollection();
    SetRoots(Lines({"music"}));
    QSignalSpy finished(loader_.get(), &LibraryLoader::scanFinished);
    session_->Start(/*use_cache=*/false);
    // Called while the scan is still under way. The loader finishes and signals all the same, but
    // the session must neither report it nor set the mark.
    session_->ShutDown();
    QVERIFY(finished.wait(5000));
    QVERIFY(events_.isEmpty());
    QCOMPARE(testing::Number(*settings_store_, "Startup"), 0);
  }

 private:
  void MakeSession() {
    // The old session, controller and loader point into the old store, so they must be gone before
    // the next assignment deletes it.
    session_.reset();
    browse_.reset();
    loader_.reset();
    store_ = std::make_unique<AlbumStore>();
    loader_ = std::make_unique<LibraryLoader>(store_.get());
    tree_ = std::make_unique<AlbumTreeModel>();
    contents_ = std::make_unique<ContentsModel>();
    MakeBrowse(tree_.get(), contents_.get());
    session_ = std::make_unique<LibrarySession>(LibrarySession::Context{
        loader_.get(), store_.get(), browse_.get(), settings_store_.get(),
        &settings_, temp_folder_, [this] { return store_drawn_; }});
    events_.clear();
    // A plain local pointer for the lambda below, which takes the tree from the very session that
    // emitted.
    LibrarySession* session = session_.get();
    connect(session, &LibrarySession::albumsCounted, this,
            [this](const QString& text, const QString& tool_tip) {
              // The bar splits text from tool tip, so "count:Total Albums : 2|" is a count with an
              // empty tool tip.
              events_ << QStringLiteral("count:") + text + QLatin1Char('|') +
                             tool_tip;
            });
    connect(session, &LibrarySession::pathsWanted, this,
            [this](const QString& message) {
              events_ << QStringLiteral("paths:") + message;
            });
    connect(session, &LibrarySession::formatsWanted, this,
            [this](const QString& message) {
              events_ << QStringLiteral("formats:") + message;
            });
    connect(session, &LibrarySession::libraryLoaded, this,
            [this, session](bool fresh_scan) {
              // A bool goes in as a number, giving "loaded:1" after a scan and "loaded:0" from the
              // cache.
              events_ << QStringLiteral("loaded:%1").arg(fresh_scan);
              // The tree is taken while the session waits for it.
              AlbumTreeModel tree;
              // Builds a model of its own and counts the rows below the music root: Cream and
              // Nirvana make "artists:2".
              tree.Build(session->TakeTree());
              events_ << QStringLiteral("artists:%1")
                             .arg(tree.rowCount(tree.MusicRoot()));
            });
    connect(session, &LibrarySession::libraryCleared, this,
            [this] { events_ << QStringLiteral("cleared"); });
    connect(session, &LibrarySession::tempFolderUnusable, this,
            [this](const QString& why) {
              events_ << QStringLiteral("temp:") + why;
            });
    connect(session, &LibrarySession::libraryReady, this,
            [this](bool fresh_scan) {
              events_ << QStringLiteral("ready:%1").arg(fresh_scan);
            });
  }

  // Two albums by two artists, a folder with no music in it and one with nothing at all.
  void MakeCollection() {
    home_->MakeFile("music/Cream - Wheels/01 - a.mp3");
    home_->MakeFile("music/Nirvana - Bleach/01 - b.mp3");
    home_->MakeFile("other/Notes - Only/read me.txt");
    home_->MakeFolder("empty");
  }

  // The collection scanned once with the music root, and its album cache
  // written, as a start before leaves them.
  bool ScanIntoTheCache() {
    MakeCollection();
    SetRoots(Lines({"music"}));
    QSignalSpy finished(loader_.get(), &LibraryLoader::scanFinished);
    session_->Start(/*use_cache=*/false);
    // The cache is written only if the scan ended within five seconds, and directly, without
    // shutting the session down.
    return finished.wait(5000) &&
           WriteAlbumCache(*store_, AlbumCachePath("vellumix"));
  }

  // Names are relative to the home folder and need not exist. An empty list removes all roots.
  void SetRoots(const QStringList& roots) {
    std::vector<std::string> paths;
    for (const QString& root : roots) {
      paths.push_back(home_->Path(root.toStdString()));
    }
    settings_store_->ReplaceList(SettingsList::kPaths, paths);
  }

  QStringList Expand(QStringList events) const {
    const QString home = QString::fromStdString(home_->Path(""));
    for (QString& event : events) {
      // Takes the slash along with the mark because the home path already ends in one: "%1/gone"
      // becomes the full path of "gone".
      event.replace(QStringLiteral("%1/"), home);
    }
    return events;
  }

  TempFolderState temp_folder_ = TempFolderState::kUsable;
  bool store_drawn_ = false;
  std::unique_ptr<LibraryLoader> loader_;
  std::unique_ptr<AlbumTreeModel> tree_;
  std::unique_ptr<ContentsModel> contents_;
  std::unique_ptr<LibrarySession> session_;
  QStringList events_;
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::LibrarySessionTest)
#include "library_session_test.moc"
