// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/scan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <ctime>
#include <tuple>

#include "common/clock.h"
#include "library/album_tree.h"
#include "library/library_files.h"
#include "library/library_loader.h"
#include "support/shown_tree.h"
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

// Removes `name` in the folder `parent` and all below it, by descriptors, so
// that paths longer than PATH_MAX go too.
void RemoveTree(int parent, const char* name) {
  const int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
  if (fd < 0) {
    unlinkat(parent, name, 0);
    return;
  }
  DIR* dir = fdopendir(fd);
  while (const dirent* entry = readdir(dir)) {
    const std::string_view entry_name = entry->d_name;
    if (entry_name != "." && entry_name != "..") RemoveTree(fd, entry->d_name);
  }
  closedir(dir);
  unlinkat(parent, name, AT_REMOVEDIR);
}

ScanSettings Settings(int32_t scheme_album) {
  return {{"*.mp3", "*.flac"}, {"# OST", "# Various"}, scheme_album};
}

std::vector<Found> Scan(const std::vector<std::string>& roots,
                        const ScanSettings& settings,
                        const std::string& strip) {
  std::vector<Found> found;
  for (const std::string& root : roots) {
    ScanRoot(root, settings, std::stop_token(), [&](ScanBatch batch) {
      for (AlbumEntry& entry : batch.TakeAlbums()) {
        std::string name = entry.display_name;
        if (name.compare(0, strip.size(), strip) == 0) {
          name = "<root>" + name.substr(strip.size());
        }
        found.emplace_back(name, entry.record->folder_path.substr(strip.size()),
                           entry.record->format_index);
      }
    });
  }
  std::sort(found.begin(), found.end());
  return found;
}

class TickingClock : public Clock {
 public:
  uint64_t FileTimeNow() override { return 0; }
  uint32_t TickCount() override { return ++ticks; }
  std::atomic<uint32_t> ticks{0};
};

// Everything a load makes of one scan: the albums in the order delivered,
// the store's rows, the tree and the track index's bytes.
struct Outcome {
  std::vector<std::tuple<std::string, std::string, uint32_t, uint32_t>>
      delivered;
  std::vector<std::string> rows;
  std::vector<std::string> tree;
  std::string index;
  bool operator==(const Outcome&) const = default;
};

void Describe(const AlbumStore& store, const std::vector<TreeArtistNode>& tree,
              Outcome* outcome) {
  for (int row = 0; row < store.size(); ++row) {
    outcome->rows.push_back(store.DisplayName(row) + " @ " +
                            store.Record(row)->folder_path);
  }
  for (const TreeArtistNode& artist : tree) {
    outcome->tree.push_back(artist.text);
    for (const TreeAlbumNode& album : artist.albums) {
      outcome->tree.push_back("  " + album.text + " " +
                              std::to_string(album.row));
    }
  }
}

Outcome ScanEverything(const std::string& root, const ScanSettings& settings,
                       int threads, const std::string& index_path) {
  Outcome outcome;
  AlbumStore store;
  ScannedTracks tracks;
  ScanRoot(
      root, settings, std::stop_token(),
      [&](ScanBatch batch) {
        std::vector<AlbumEntry> albums = batch.TakeAlbums();
        for (const AlbumEntry& album : albums) {
          outcome.delivered.emplace_back(
              album.display_name, album.record->folder_path,
              album.record->format_index, album.record->folder_time);
        }
        tracks.Keep(std::make_unique<ScanBatch>(std::move(batch)), albums);
        store.AddAlbums(std::move(albums));
      },
      threads);
  Describe(store, PlanAlbumTree(store, false), &outcome);
  WriteTrackIndex(TrackIndexSnapshot(store, &tracks), index_path,
                  std::stop_token());
  outcome.index = testing::ReadFile(index_path);
  return outcome;
}

// The same through the loader, on its pool, with the store drawn while it
// fills (rows merged as they come) or not (sorted once at the end, the tree
// planned with them).
Outcome LoadEverything(const std::string& root, const ScanSettings& settings,
                       bool store_drawn, const std::string& index_path) {
  Outcome outcome;
  AlbumStore store;
  LibraryLoader loader(&store);
  QSignalSpy finished(&loader, &LibraryLoader::scanFinished);
  QSignalSpy indexed(&loader, &LibraryLoader::trackIndexWritten);
  LoadRequest request{{root},      settings, index_path + ".cache",
                      store_drawn, false,    index_path};
  if (loader.StartLibraryLoad(false, request) !=
          LibraryLoader::Start::kScanning ||
      !finished.wait(20000)) {
    return outcome;
  }
  std::optional<AlbumTreeModel::TreeNodes> plan = loader.TakeTreePlan(false);
  if (plan.has_value() == store_drawn) return outcome;  // planned when sorted
  Describe(
      store,
      plan ? testing::ShownTree(std::move(*plan)) : PlanAlbumTree(store, false),
      &outcome);
  // Written as soon as the order is known, perhaps before the tree.
  if (indexed.count() > 0 || indexed.wait(20000)) {
    outcome.index = testing::ReadFile(index_path);
  }
  return outcome;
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

  void AFolderBeyondPathMaxIsLeftOut() {
    // Seventeen levels of 250 bytes, made by descriptors as no path could.
    const std::string root = home_->MakeFolder("long");
    home_->MakeFile("long/Near/01.mp3");
    const std::string level(250, 'x');
    int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY);
    std::string path = root;
    std::string reachable;
    for (int depth = 0; depth < 17; ++depth) {
      QCOMPARE(mkdirat(fd, level.c_str(), 0755), 0);
      const int next = openat(fd, level.c_str(), O_RDONLY | O_DIRECTORY);
      close(fd);
      fd = next;
      path += "/" + level;
      if (depth == 10) {  // still within PATH_MAX: found
        QCOMPARE(mkdirat(fd, "Mid", 0755), 0);
        close(openat(fd, "Mid/01.mp3", O_WRONLY | O_CREAT, 0644));
        reachable = path.substr(root.size()) + "/Mid";
      }
    }
    QCOMPARE(mkdirat(fd, "Deep", 0755), 0);
    close(openat(fd, "Deep/01.mp3", O_WRONLY | O_CREAT, 0644));
    close(fd);
    QVERIFY(path.size() > PATH_MAX);
    const std::vector<Found> found = Scan({root}, Settings(0), root);
    const int parent = open(root.c_str(), O_RDONLY | O_DIRECTORY);
    RemoveTree(parent, level.c_str());
    close(parent);
    QCOMPARE(found,
             std::vector<Found>({{"Mid", reachable, 0}, {"Near", "/Near", 0}}));
  }

  void MissingOrEmptyRootsFindNothing() {
    QVERIFY(Scan({home_->Path("gone")}, Settings(0), "").empty());
    home_->MakeFile("plain/track.mp3");
    QVERIFY(Scan({home_->Path("plain")}, Settings(0), "").empty());
    const std::string root = MakeCollection(*home_);
    QVERIFY(Scan({root}, {{}, {}, 0}, root).empty());  // no formats
  }

  void WalkSaysWhatItFoundAtTheRoot_data() {
    QTest::addColumn<std::string>("root");
    QTest::addColumn<int>("state");
    QTest::newRow("collection")
        << std::string("music") << int(RootState::kListed);
    QTest::newRow("no album in it")
        << std::string("plain") << int(RootState::kListed);
    QTest::newRow("empty mount point")
        << std::string("mnt") << int(RootState::kEmpty);
    QTest::newRow("not there")
        << std::string("gone") << int(RootState::kMissing);
    QTest::newRow("below a file")
        << std::string("plain/track.mp3/x") << int(RootState::kMissing);
    QTest::newRow("a file")
        << std::string("plain/track.mp3") << int(RootState::kMissing);
    QTest::newRow("dangling link")
        << std::string("dangling") << int(RootState::kMissing);
    QTest::newRow("link loop")
        << std::string("loop") << int(RootState::kUnreadable);
    QTest::newRow("no permission")
        << std::string("locked") << int(RootState::kDenied);
  }
  void WalkSaysWhatItFoundAtTheRoot() {
    QFETCH(std::string, root);
    QFETCH(int, state);
    MakeCollection(*home_);
    home_->MakeFile("plain/track.mp3");
    home_->MakeFolder("mnt");
    symlink(home_->Path("gone").c_str(), home_->Path("dangling").c_str());
    symlink(home_->Path("loop").c_str(), home_->Path("loop").c_str());
    const std::string locked = home_->MakeFolder("locked");
    home_->MakeFile("locked/Album/01.mp3");
    chmod(locked.c_str(), 0);
    if (root == "locked" && geteuid() == 0) {
      chmod(locked.c_str(), 0755);
      QSKIP("a permission keeps nothing from root");
    }
    int albums = 0;
    const RootState found =
        ScanRoot(home_->Path(root), Settings(0), std::stop_token(),
                 [&](ScanBatch batch) { albums += int(batch.size()); });
    chmod(locked.c_str(), 0755);  // so that the home can go
    QCOMPARE(int(found), state);
    QCOMPARE(albums > 0, root == "music");
  }

  void OpenErrorsNameTheRootsState_data() {
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("state");
    QTest::newRow("ENOENT") << ENOENT << int(RootState::kMissing);
    QTest::newRow("ENOTDIR") << ENOTDIR << int(RootState::kMissing);
    QTest::newRow("EACCES") << EACCES << int(RootState::kDenied);
    QTest::newRow("EPERM") << EPERM << int(RootState::kDenied);
    QTest::newRow("EIO") << EIO << int(RootState::kUnreadable);
    QTest::newRow("ESTALE") << ESTALE << int(RootState::kUnreadable);
    QTest::newRow("EHOSTDOWN") << EHOSTDOWN << int(RootState::kUnreadable);
  }
  void OpenErrorsNameTheRootsState() {
    QFETCH(int, error);
    QFETCH(int, state);
    QCOMPARE(int(RootStateOfError(error)), state);
  }

  void LoaderNamesTheRootsItCouldNotSearch() {
    const std::string music = MakeCollection(*home_);
    home_->MakeFolder("mnt");
    symlink(home_->Path("loop").c_str(), home_->Path("loop").c_str());
    AlbumStore store;
    LibraryLoader loader(&store);
    QSignalSpy finished(&loader, &LibraryLoader::scanFinished);
    LoadRequest request{{home_->Path("gone"), music, home_->Path("mnt"),
                         home_->Path("loop"), home_->Path("gone")},
                        Settings(0),
                        home_->Path("none.002"),
                        true,
                        false,
                        {}};
    QCOMPARE(loader.StartLibraryLoad(false, request),
             LibraryLoader::Start::kScanning);
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.at(0).at(0).toBool(), true);  // the others' albums
    const std::vector<UnreadRoot> expected = {
        {home_->Path("gone"), RootState::kMissing},
        {home_->Path("mnt"), RootState::kEmpty},
        {home_->Path("loop"), RootState::kUnreadable},
        {home_->Path("gone"), RootState::kMissing},
    };
    QVERIFY(loader.UnreadRoots() == expected);
    // A load that reads every root names none of the last one's.
    store.ClearAlbumStore();
    request.roots = {music};
    QCOMPARE(loader.StartLibraryLoad(false, request),
             LibraryLoader::Start::kScanning);
    QVERIFY(loader.UnreadRoots().empty());
    QVERIFY(finished.wait(20000));
    QVERIFY(loader.UnreadRoots().empty());
  }

  void StoppedScanDeliversNothing() {
    const std::string root = MakeCollection(*home_);
    std::stop_source stop;
    stop.request_stop();
    int batches = 0;
    ScanRoot(root, Settings(0), stop.get_token(),
             [&](ScanBatch) { ++batches; });
    QCOMPARE(batches, 0);
  }

  void ManyAlbumsArriveInBatches() {
    for (int i = 0; i < 700; ++i) {
      home_->MakeFile("big/Artist " + std::to_string(i) + "/Album/01.mp3");
    }
    std::vector<size_t> sizes;
    ScanRoot(home_->Path("big"), Settings(1), std::stop_token(),
             [&](ScanBatch batch) { sizes.push_back(batch.size()); });
    size_t total = 0;
    for (size_t size : sizes) {
      QVERIFY(size <= 256);
      total += size;
    }
    QCOMPARE(total, size_t{700});
    QVERIFY(sizes.size() >= 3);
  }

  // Albums whose names are equal (CD1 in many folders) keep the order of a
  // walk on one thread, so the store, tree and index do not depend on which
  // thread listed what first.
  void ParallelScanMatchesOneThread() {
    const std::string root = MakeCollection(*home_);
    for (int a = 0; a < 60; ++a) {
      const std::string artist = "music/Artist " + std::to_string(a % 13);
      home_->MakeFile(artist + "/Album " + std::to_string(a) + "/CD1/01.mp3");
      home_->MakeFile(artist + "/Album " + std::to_string(a) + "/CD2/01.mp3");
      home_->MakeFile("music/# OST/" + artist.substr(6) + "/Score " +
                      std::to_string(a) + "/x.flac");
    }
    symlink("../..", home_->Path("music/Artist 3/Album 3/up").c_str());
    symlink(home_->Path("nowhere").c_str(),
            home_->Path("music/Dangling").c_str());
    home_->MakeFile("music/Locked/Inside/01.mp3");
    // Each scan sees the folder unreadable; the home can be removed after.
    const auto locked = [this](const auto& scan) {
      chmod(home_->Path("music/Locked").c_str(), 0);
      Outcome outcome = scan();
      chmod(home_->Path("music/Locked").c_str(), 0700);
      return outcome;
    };
    const Outcome one = locked([&] {
      return ScanEverything(root, Settings(1), 1, home_->Path("one.001"));
    });
    QVERIFY(one.delivered.size() > 180);
    for (int threads : {2, 8}) {
      for (int run = 0; run < 3; ++run) {
        const Outcome many = locked([&] {
          return ScanEverything(root, Settings(1), threads,
                                home_->Path("many.001"));
        });
        QCOMPARE(many.delivered, one.delivered);
        QCOMPARE(many.rows, one.rows);
        QCOMPARE(many.tree, one.tree);
        QCOMPARE(many.index, one.index);
      }
    }
    for (bool drawn : {true, false}) {
      const Outcome loaded = locked([&] {
        return LoadEverything(root, Settings(1), drawn,
                              home_->Path("load.001"));
      });
      QCOMPARE(loaded.rows, one.rows);
      QCOMPARE(loaded.tree, one.tree);
      QCOMPARE(loaded.index, one.index);
    }
  }

  void RefreshDuringAScanKeepsOnlyTheSecondScan_data() {
    QTest::addColumn<bool>("drawn");
    QTest::newRow("rows merged as they come") << true;
    QTest::newRow("rows sorted at the end") << false;
  }

  // A Refresh while the pool still walks the first roots: only the second
  // load's albums reach the store, and it completes once.
  void RefreshDuringAScanKeepsOnlyTheSecondScan() {
    QFETCH(bool, drawn);
    for (int i = 0; i < 600; ++i) {
      home_->MakeFile("first/Artist " + std::to_string(i % 97) + "/Album " +
                      std::to_string(i) + "/01.mp3");
    }
    home_->MakeFile("second/Only/01.mp3");
    home_->MakeFile("second/Other/01.flac");
    AlbumStore store;
    LibraryLoader loader(&store);
    QSignalSpy finished(&loader, &LibraryLoader::scanFinished);
    QSignalSpy indexed(&loader, &LibraryLoader::trackIndexWritten);
    const std::string index_path = home_->Path("refresh.001");
    LoadRequest first{{home_->Path("first"), home_->Path("first")},
                      Settings(0),
                      home_->Path("none.002"),
                      drawn,
                      false,
                      index_path};
    QCOMPARE(loader.StartLibraryLoad(false, first),
             LibraryLoader::Start::kScanning);
    QTest::qWait(5);  // some of its batches are on their way
    store.ClearAlbumStore();
    LoadRequest second{{home_->Path("second")},
                       Settings(0),
                       home_->Path("none.002"),
                       drawn,
                       false,
                       index_path};
    QCOMPARE(loader.StartLibraryLoad(false, second),
             LibraryLoader::Start::kScanning);
    QVERIFY(finished.wait(20000));
    QTest::qWait(300);  // whatever the first load still sends
    QCOMPARE(finished.count(), 1);
    QCOMPARE(loader.LibraryBusy(), 0);
    QCOMPARE(store.size(), 2);
    QCOMPARE(store.DisplayName(0), std::string("Only"));
    QCOMPARE(store.DisplayName(1), std::string("Other"));
    // The index that lands last is the second load's; its writer may still
    // run when the scan has finished.
    const QByteArray second_index = QByteArray::fromStdString(
        home_->Path("second/Only") + "\r\n\\01.mp3\r\n" +
        home_->Path("second/Other") + "\r\n\\01.flac\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(
        QByteArray::fromStdString(testing::ReadFile(index_path)), second_index,
        20000);
    QTRY_VERIFY(indexed.count() > 0);
  }

  // A pending album is handed on within about 20 ms, also while the walk
  // goes on through folders that hold no album.
  void BatchesFlowThroughStretchesWithoutAlbums() {
    home_->MakeFolder("m/p");
    home_->MakeFolder("m/q");
    std::vector<ListedEntry> listing;
    QVERIFY(ListFolder(home_->Path("m"), &listing));
    home_->MakeFile("m/" + listing.at(0).name + "/Album/01.mp3");  // first
    for (int i = 0; i < 300; ++i) {
      home_->MakeFolder("m/" + listing.at(1).name + "/" + std::to_string(i));
    }
    // A millisecond passes at every look at the clock: the walk looks once
    // per folder.
    TickingClock clock;
    uint32_t delivered_at = 0;
    ScanRoot(
        home_->Path("m"), Settings(0), std::stop_token(),
        [&](ScanBatch batch) {
          QCOMPARE(batch.size(), size_t{1});
          delivered_at = clock.ticks;
        },
        1, &clock);
    QVERIFY(clock.ticks > 300);
    QVERIFY2(delivered_at > 0 && delivered_at < 40,
             qPrintable(QString::number(delivered_at)));
  }

  void FolderTimes() {
    QCOMPARE(FolderTimeFromUnix(0, 0), 27111902u);
    QCOMPARE(FolderTimeFromUnix(1700000000, 999999999), 31070023u);
    QCOMPARE(FolderTimeFromUnix(-11644473601LL, 0), 0u);
    // The same instant in both units: a birth time of second s and n
    // nanoseconds can stand in the unit after that of second s alone.
    QCOMPARE(FolderTimeFromUnix(1700000096, 0), 31070023u);
    QCOMPARE(FolderTimeFromUnix(1700000096, 900000000), 31070024u);
    // A folder's time is read with its nanoseconds, so "now" is taken
    // with them too, before and after; file systems stamp times from a
    // clock that may lag the system's by a tick, hence the second's slack.
    SystemClock clock;
    const uint32_t before = HighPart(clock.FileTimeNow() - 10000000u);
    home_->MakeFile("m/A/01.mp3");
    uint32_t folder_time = 0;
    ScanRoot(home_->Path("m"), Settings(0), std::stop_token(),
             [&](ScanBatch batch) {
               folder_time = batch.TakeAlbums().at(0).record->folder_time;
             });
    const uint32_t after = HighPart(clock.FileTimeNow());
    QVERIFY(folder_time >= before && folder_time <= after);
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
