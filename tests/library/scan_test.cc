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
#include <future>
#include <tuple>

#include "common/clock.h"
#include "common/path.h"
#include "library/album_tree.h"
#include "library/library_files.h"
#include "library/library_loader.h"
#include "support/heap_in_use.h"
#include "support/shown_tree.h"
#include "support/test_home.h"

namespace vellumix {
namespace {

using Found =
    std::tuple<std::string, std::string, uint32_t>;  // name, path, format

// A collection with the shapes a scan has to get right.
std::string MakeCollection(const testing::TestHome& home) {
  // Paths are relative to the home. "music" becomes the root, while "outside" lies beside it, so a
  // walk of "music" reaches that album through a link. With Settings the collection holds twelve
  // albums; the loose track, the folder inside an album, the dot folder and the folder with just a
  // text file add none. A new entry here changes the expected lists of several tests and the count
  // of 15 in the overlap test.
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
  // The masks are tried on an entry's name even when it is a folder, so "Weird" counts as an album
  // of format 0 though it holds no file.
  home.MakeFolder("music/Weird/Extras.mp3");  // a folder named like a track
  home.MakeFolder("music/loop");
  // A link's text is resolved from the folder that holds it, here music/loop, so ".." is the root
  // itself. A walk that kept following it would meet the whole collection again under loop/back;
  // the expected lists hold no such paths.
  symlink("..", home.Path("music/loop/back").c_str());
  // This link leads out of the root to a folder that is not above it, so it is followed. Its album
  // is reported by the way it was reached, "/Linked/Some Album", not by the link's target.
  symlink(home.Path("outside").c_str(), home.Path("music/Linked").c_str());
  return home.Path("music");
}

// Removes `name` in the folder `parent` and all below it, by descriptors, so
// that paths longer than PATH_MAX go too.
void RemoveTree(int parent, const char* name) {
  // O_DIRECTORY makes the open fail for a plain file and O_NOFOLLOW for a link, so both end in the
  // unlinkat below. Without O_NOFOLLOW a link to a folder would have its target's contents
  // deleted.
  const int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
  if (fd < 0) {
    unlinkat(parent, name, 0);
    return;
  }
  // The stream takes over the descriptor, so closedir below closes it and no separate close may
  // follow. Until then `fd` stays usable as the parent for the entries removed in the loop.
  DIR* dir = fdopendir(fd);
  while (const dirent* entry = readdir(dir)) {
    const std::string_view entry_name = entry->d_name;
    // "." and ".." must be passed over, or the recursion would turn to the folder itself and then
    // climb to its parent. Each level opens its own stream, so `entry` stays valid during the
    // call; a descriptor stays open for each level of depth.
    if (entry_name != "." && entry_name != "..") RemoveTree(fd, entry->d_name);
  }
  closedir(dir);
  // AT_REMOVEDIR takes an empty folder, hence the removal after the loop has emptied it.
  unlinkat(parent, name, AT_REMOVEDIR);
}

// Settings shared by the tests that use the plain collection. A mask's position is the format
// index an album reports: 0 for "*.mp3", 1 for "*.flac". With `scheme_album` 0 an album is named
// by its own folder, as "CD1"; with 1 the folder above it comes first, as "Bleach - CD1". The
// special folder names are compared with their case, so "# ost" is an ordinary folder.
ScanSettings Settings(int32_t scheme_album) {
  return {{"*.mp3", "*.flac"}, {"# OST", "# Various"}, scheme_album};
}

// Scans the roots one after another into one sorted list that can be compared with literals.
// `strip` is cut from the front of the album paths and has to be a prefix of them: the cut goes by
// length alone and does not look at the characters.
std::vector<Found> Scan(const std::vector<std::string>& roots,
                        const ScanSettings& settings,
                        const std::string& strip) {
  std::vector<Found> found;
  for (const std::string& root : roots) {
    // The default token belongs to no stop source, so the scan runs to its end. The callback fills
    // `found` without a lock, which relies on batches being handed over one at a time and on
    // ScanRoot returning after the last of them.
    ScanRoot(root, settings, std::stop_token(), [&](ScanBatch batch) {
      for (AlbumEntry& entry : batch.TakeAlbums()) {
        std::string name = entry.display_name;
        // In the nested scheme an album directly in the root is named after the root's full path,
        // which differs from run to run. "/home/x/music - Mixed" with the strip "/home/x/music"
        // becomes "<root> - Mixed". Names that do not begin with the strip stay as they are.
        if (name.compare(0, strip.size(), strip) == 0) {
          name = "<root>" + name.substr(strip.size());
        }
        found.emplace_back(name, entry.record->folder_path.substr(strip.size()),
                           entry.record->format_index);
      }
    });
  }
  // The order of listing depends on the file system, so both sides of a comparison are sorted.
  // Duplicates are kept, which lets a test count an album that was found twice.
  std::sort(found.begin(), found.end());
  return found;
}

// A clock that moves by one millisecond at each reading instead of with real time. A test can so
// tell how much the walk did before a delivery by the number of readings, whatever the machine's
// speed.
class TickingClock : public Clock {
 public:
  uint64_t FileTimeNow() override { return 0; }
  // The increment comes first, so the first reading is 1 and 0 is free to mean that nothing has
  // happened yet.
  uint32_t TickCount() override { return ++ticks; }
  // Atomic because a scan may read the clock on a thread other than the one that looks at the
  // count.
  std::atomic<uint32_t> ticks{0};
};

// Everything a load makes of one scan: the albums in the order delivered,
// the store's rows, the tree and the track index's bytes.
struct Outcome {
  // Name, folder path, format index and folder time. ScanEverything fills this; LoadEverything
  // leaves it empty, since the loader hands its batches to the store itself. Outcomes of the two
  // are therefore compared by the other fields.
  std::vector<std::tuple<std::string, std::string, uint32_t, uint32_t>>
      delivered;
  // One line per album in the store's order, as "name @ path".
  std::vector<std::string> rows;
  std::vector<std::string> tree;
  // The file's raw bytes, line ends included. It stays empty when a load failed or no index was
  // announced in time, so such an outcome differs from that of a good run.
  std::string index;
  std::string cache;  // the album cache written from the store
  bool operator==(const Outcome&) const = default;
};

// Turns a store and a planned tree into lines of text. The lines are appended, so the outcome has
// to be a fresh one. Both ways of loading pass through here, which makes their rows and trees
// comparable line by line.
void Describe(const AlbumStore& store, const std::vector<TreeArtistNode>& tree,
              Outcome* outcome) {
  for (int row = 0; row < store.size(); ++row) {
    outcome->rows.push_back(store.DisplayName(row) + " @ " +
                            store.Record(row)->folder_path);
  }
  for (const TreeArtistNode& artist : tree) {
    outcome->tree.push_back(artist.text);
    for (const TreeAlbumNode& album : artist.albums) {
      // The album's row in the store stands at the end of its line, so a node that points at the
      // wrong row shows up even when its text is right. "  # OST - Heat 0" is the node for row 0.
      outcome->tree.push_back("  " + album.text + " " +
                              std::to_string(album.row));
    }
  }
}

// Runs a scan by hand, without the loader: the callback does the storing, then the tree, index and
// cache are made on the calling thread. With one thread it gives the reference that the parallel
// scans and the loader are measured against.
Outcome ScanEverything(const std::string& root, const ScanSettings& settings,
                       int threads, const std::string& index_path) {
  Outcome outcome;
  AlbumStore store;
  ScannedTracks tracks;
  ScanRoot(
      root, settings, std::stop_token(),
      [&](ScanBatch batch) {
        // The albums are taken out first, as the batch itself is moved away below. The description
        // is also made before the albums are moved into the store.
        std::vector<AlbumEntry> albums = batch.TakeAlbums();
        for (const AlbumEntry& album : albums) {
          outcome.delivered.emplace_back(
              album.display_name, album.record->folder_path,
              album.record->format_index, album.record->folder_time);
        }
        // The order matters. Keep matches the batch's track lines to `albums`, so it must see them
        // before the next line moves them into the store; the batch lives on in `tracks` until the
        // index is written.
        tracks.Keep(std::make_unique<ScanBatch>(std::move(batch)), albums);
        store.AddAlbums(std::move(albums));
      },
      threads);
  Describe(store, PlanAlbumTree(store, false), &outcome);
  // Both the store and the kept tracks are needed here: the store gives the albums' order, the
  // tracks give the lines under each. The write happens within this call, so the file can be read
  // on the next line.
  WriteTrackIndex(TrackIndexSnapshot(store, &tracks), index_path,
                  std::stop_token());
  outcome.index = testing::ReadFile(index_path);
  // The cache goes to its own name beside the index, so that neither overwrites the other.
  WriteAlbumCache(store, index_path + ".002");
  outcome.cache = testing::ReadFile(index_path + ".002");
  return outcome;
}

// The same through the loader, on its pool, with the store drawn while it
// fills (rows merged as they come) or not (sorted once at the end, the tree
// planned with them).
Outcome LoadEverything(const std::string& root, const ScanSettings& settings,
                       bool store_drawn, const std::string& index_path) {
  // Returned as it is, still empty, when the load does not start, does not finish within 20
  // seconds, or treats the tree plan wrongly. The caller's comparison then fails, so no separate
  // report is needed here.
  Outcome outcome;
  AlbumStore store;
  LibraryLoader loader(&store);
  // Both spies are made before the load starts, so no signal can be missed.
  QSignalSpy finished(&loader, &LibraryLoader::scanFinished);
  QSignalSpy indexed(&loader, &LibraryLoader::trackIndexWritten);
  LoadRequest request{{root},      settings, index_path + ".cache",
                      store_drawn, false,    index_path};
  // The start must be a scan, not a load from a cache, for the result to say something about
  // scanning. The wait runs the event loop, which the loader needs to bring its results to this
  // thread.
  if (loader.StartLibraryLoad(false, request) !=
          LibraryLoader::Start::kScanning ||
      !finished.wait(20000)) {
    return outcome;
  }
  std::optional<AlbumTreeModel::TreeNodes> plan = loader.TakeTreePlan(false);
  // The two are wrong when equal: a drawn store has its rows merged as they come and must bring no
  // plan, while a store that was not drawn must bring one. True with true and false with false are
  // both turned away.
  if (plan.has_value() == store_drawn) return outcome;  // planned when sorted
  // A plan from the loader is moved into a model and read back; without one the tree is planned
  // here from the finished store. Either way the lines have to come out the same.
  Describe(
      store,
      plan ? testing::ShownTree(std::move(*plan)) : PlanAlbumTree(store, false),
      &outcome);
  // Written as soon as the order is known, perhaps before the tree.
  if (indexed.count() > 0 || indexed.wait(20000)) {
    outcome.index = testing::ReadFile(index_path);
  }
  WriteAlbumCache(store, index_path + ".002");
  outcome.cache = testing::ReadFile(index_path + ".002");
  return outcome;
}

// A collection whose names and masks take every path of the matching and
// naming: bytes that are not UTF-8, letters beyond ASCII, extensions in
// any case, a name that is only an extension, a mask with a wildcard,
// separators inside folder names, line breaks, special folders at depth.
std::string MakeTrickyCollection(const testing::TestHome& home) {
  // Literals are split after "\xaf" because a hex escape runs on for as long as hex digits follow,
  // and the "c" of "code" is one. "\xc3\x85lbum" needs no split, as "l" is no hex digit. A lone
  // \xe9 or \xff is no valid UTF-8, though a file name may hold it.
  const char* const files[] = {
      "t/Zebra/Album One/01 - A.mp3",
      "t/Zebra/Album One/02 - B.MP3",
      "t/Zebra/Album One/03.Mp3",
      "t/Zebra/Album One/cover.jpg",
      "t/Zebra/Album One/notes.mp3.txt",
      "t/zebra/lower case/x.FLAC",
      "t/zebra/lower case/y.flac",
      "t/\xc3\x9cn\xc3\xaf"
      "code/\xc3\x85lbum/01 \xc3\xa9t\xc3\xa9.ogg",
      "t/Caf\xe9/Disc/01 \xff.mp3",
      "t/Caf\xe8/Disc/01.mp3",
      "t/\xff\xfe odd/Inner/track.wma",
      "t/The Band/Hits : Live/01.opus",
      "t/The Band/Hits - Studio/01.opus",
      "t/the band/b-sides/01.opus",
      "t/# OST/Heat/01.mp3",
      "t/# OST/Sub/Deeper/x.FLAC",
      "t/# OST/# Various/Inner/y.mp3",
      "t/Mixed/Both/a.flac",
      "t/Mixed/Both/b.mp3",
      "t/Mixed/Both/c.M4A",
      "t/Deep/A/B/C/D/Album/01.m4a",
      "t/Deep/A/B/C/D/Album/CD2/02.m4a",
      "t/Dots/Album/.mp3",
      "t/Dots/.hidden/Album/01.mp3",
      "t/Waves/Take/01.wav",
      "t/Waves/Take/02.WAV",
      "t/Waves/Take/03.wmv",
      "t/Waves/Take/wav",
      "t/Breaks/Album/line\nbreak.mp3",
      "t/Breaks/Album/01 - fine.mp3",
      "t/Breaks/New\nLine/01.mp3",
      "t/Back\\slash/Album\\1/01.mp3",
      "t/Fifteen chars!/Sixteen chars!!/012345678901234.mp3",
      "t/Fifteen chars!/Sixteen chars!!/0123456789012345.mp3",
      "t/Extras/Weird/readme.txt",
  };
  for (const char* file : files) home.MakeFile(file);
  // Here the folder's extension is in capitals as well: "*.mp3" matches "Bonus.MP3", so
  // "Extras/Weird" is an album of format 0 and the index lists the folder as its track.
  home.MakeFolder("t/Extras/Weird/Bonus.MP3");  // a folder named like a track
  // Nine albums dealt out to three artists: i = 0, 3 and 6 give Artist 0 the years 1990, 1993 and
  // 1996. Each artist so has several albums, and they are not created in the order they are sorted
  // in.
  for (int i = 0; i < 9; ++i) {
    home.MakeFile("t/Many/Artist " + std::to_string(i % 3) + "/" +
                  std::to_string(1990 + i) + " - Record/" + std::to_string(i) +
                  ".mp3");
  }
  return home.Path("t");
}

// What the program has always made of MakeTrickyCollection, as Comparable
// shows it, in the C locale.
std::string TrickyOutcomeInC() {
  // The numbers in the cache part are positions in TrickySettings, such as 5 for "*.m4a".
  // "Breaks/New\nLine" has a row and a tree node but no cache record and no index lines, as a line
  // break would split them; "line\nbreak.mp3" is likewise absent from its album's tracks. In the
  // tree "the band" and "The Band" share one node, while "The Band - Hits : Live" is split at the
  // colon and gets another. The two names with a bad byte look alike there but stay two artists.
  return "rows:\n"
         "# OST : # OST - Heat @ <root>/# OST/Heat\n"
         "# OST : # Various - Inner @ <root>/# OST/# Various/Inner\n"
         "# OST : Sub - Deeper @ <root>/# OST/Sub/Deeper\n"
         "Artist 0 - 1990 - Record @ <root>/Many/Artist 0/1990 - Record\n"
         "Artist 0 - 1993 - Record @ <root>/Many/Artist 0/1993 - Record\n"
         "Artist 0 - 1996 - Record @ <root>/Many/Artist 0/1996 - Record\n"
         "Artist 1 - 1991 - Record @ <root>/Many/Artist 1/1991 - Record\n"
         "Artist 1 - 1994 - Record @ <root>/Many/Artist 1/1994 - Record\n"
         "Artist 1 - 1997 - Record @ <root>/Many/Artist 1/1997 - Record\n"
         "Artist 2 - 1992 - Record @ <root>/Many/Artist 2/1992 - Record\n"
         "Artist 2 - 1995 - Record @ <root>/Many/Artist 2/1995 - Record\n"
         "Artist 2 - 1998 - Record @ <root>/Many/Artist 2/1998 - Record\n"
         "Back\\slash - Album\\1 @ <root>/Back\\slash/Album\\1\n"
         "Breaks - Album @ <root>/Breaks/Album\n"
         "Breaks - New\n"
         "Line @ <root>/Breaks/New\n"
         "Line\n"
         "Caf\xe8 - Disc @ <root>/Caf\xe8/Disc\n"
         "Caf\xe9 - Disc @ <root>/Caf\xe9/Disc\n"
         "D - Album @ <root>/Deep/A/B/C/D/Album\n"
         "Dots - Album @ <root>/Dots/Album\n"
         "Extras - Weird @ <root>/Extras/Weird\n"
         "Fifteen chars! - Sixteen chars!! @ <root>/Fifteen chars!/Sixteen "
         "chars!!\n"
         "Mixed - Both @ <root>/Mixed/Both\n"
         "the band - b-sides @ <root>/the band/b-sides\n"
         "The Band - Hits - Studio @ <root>/The Band/Hits - Studio\n"
         "The Band - Hits : Live @ <root>/The Band/Hits : Live\n"
         "Waves - Take @ <root>/Waves/Take\n"
         "Zebra - Album One @ <root>/Zebra/Album One\n"
         "zebra - lower case @ <root>/zebra/lower case\n"
         "\xc3\x9cn\xc3\xaf"
         "code - \xc3\x85lbum @ <root>/\xc3\x9cn\xc3\xaf"
         "code/\xc3\x85lbum\n"
         "\xff\xfe odd - Inner @ <root>/\xff\xfe odd/Inner\n"
         "tree:\n"
         "# OST\n"
         "  # OST - Heat 0\n"
         "  # Various - Inner 1\n"
         "  Sub - Deeper 2\n"
         "Artist 0\n"
         "  1990 - Record 3\n"
         "  1993 - Record 4\n"
         "  1996 - Record 5\n"
         "Artist 1\n"
         "  1991 - Record 6\n"
         "  1994 - Record 7\n"
         "  1997 - Record 8\n"
         "Artist 2\n"
         "  1992 - Record 9\n"
         "  1995 - Record 10\n"
         "  1998 - Record 11\n"
         "Back\\slash\n"
         "  Album\\1 12\n"
         "Breaks\n"
         "  Album 13\n"
         "  New\n"
         "Line 14\n"
         "Caf\xef\xbf\xbd\n"
         "  Disc 15\n"
         "Caf\xef\xbf\xbd\n"
         "  Disc 16\n"
         "D\n"
         "  Album 17\n"
         "Dots\n"
         "  Album 18\n"
         "Extras\n"
         "  Weird 19\n"
         "Fifteen chars!\n"
         "  Sixteen chars!! 20\n"
         "Mixed\n"
         "  Both 21\n"
         "the band\n"
         "  b-sides 22\n"
         "  Hits - Studio 23\n"
         "The Band - Hits\n"
         "  Live 24\n"
         "Waves\n"
         "  Take 25\n"
         "Zebra\n"
         "  Album One 26\n"
         "  lower case 27\n"
         "\xc3\x9cn\xc3\xaf"
         "code\n"
         "  \xc3\x85lbum 28\n"
         "\xef\xbf\xbd\xef\xbf\xbd odd\n"
         "  Inner 29\n"
         "cache:\n"
         "# OST : # OST - Heat|\n"
         "<root>/# OST/Heat|\n"
         "0|\n"
         "<time>|\n"
         "# OST : # Various - Inner|\n"
         "<root>/# OST/# Various/Inner|\n"
         "0|\n"
         "<time>|\n"
         "# OST : Sub - Deeper|\n"
         "<root>/# OST/Sub/Deeper|\n"
         "1|\n"
         "<time>|\n"
         "Artist 0 - 1990 - Record|\n"
         "<root>/Many/Artist 0/1990 - Record|\n"
         "0|\n"
         "<time>|\n"
         "Artist 0 - 1993 - Record|\n"
         "<root>/Many/Artist 0/1993 - Record|\n"
         "0|\n"
         "<time>|\n"
         "Artist 0 - 1996 - Record|\n"
         "<root>/Many/Artist 0/1996 - Record|\n"
         "0|\n"
         "<time>|\n"
         "Artist 1 - 1991 - Record|\n"
         "<root>/Many/Artist 1/1991 - Record|\n"
         "0|\n"
         "<time>|\n"
         "Artist 1 - 1994 - Record|\n"
         "<root>/Many/Artist 1/1994 - Record|\n"
         "0|\n"
         "<time>|\n"
         "Artist 1 - 1997 - Record|\n"
         "<root>/Many/Artist 1/1997 - Record|\n"
         "0|\n"
         "<time>|\n"
         "Artist 2 - 1992 - Record|\n"
         "<root>/Many/Artist 2/1992 - Record|\n"
         "0|\n"
         "<time>|\n"
         "Artist 2 - 1995 - Record|\n"
         "<root>/Many/Artist 2/1995 - Record|\n"
         "0|\n"
         "<time>|\n"
         "Artist 2 - 1998 - Record|\n"
         "<root>/Many/Artist 2/1998 - Record|\n"
         "0|\n"
         "<time>|\n"
         "Back\\slash - Album\\1|\n"
         "<root>/Back\\slash/Album\\1|\n"
         "0|\n"
         "<time>|\n"
         "Breaks - Album|\n"
         "<root>/Breaks/Album|\n"
         "0|\n"
         "<time>|\n"
         "Caf\xe8 - Disc|\n"
         "<root>/Caf\xe8/Disc|\n"
         "0|\n"
         "<time>|\n"
         "Caf\xe9 - Disc|\n"
         "<root>/Caf\xe9/Disc|\n"
         "0|\n"
         "<time>|\n"
         "D - Album|\n"
         "<root>/Deep/A/B/C/D/Album|\n"
         "5|\n"
         "<time>|\n"
         "Dots - Album|\n"
         "<root>/Dots/Album|\n"
         "0|\n"
         "<time>|\n"
         "Extras - Weird|\n"
         "<root>/Extras/Weird|\n"
         "0|\n"
         "<time>|\n"
         "Fifteen chars! - Sixteen chars!!|\n"
         "<root>/Fifteen chars!/Sixteen chars!!|\n"
         "0|\n"
         "<time>|\n"
         "Mixed - Both|\n"
         "<root>/Mixed/Both|\n"
         "0|\n"
         "<time>|\n"
         "the band - b-sides|\n"
         "<root>/the band/b-sides|\n"
         "4|\n"
         "<time>|\n"
         "The Band - Hits - Studio|\n"
         "<root>/The Band/Hits - Studio|\n"
         "4|\n"
         "<time>|\n"
         "The Band - Hits : Live|\n"
         "<root>/The Band/Hits : Live|\n"
         "4|\n"
         "<time>|\n"
         "Waves - Take|\n"
         "<root>/Waves/Take|\n"
         "6|\n"
         "<time>|\n"
         "Zebra - Album One|\n"
         "<root>/Zebra/Album One|\n"
         "0|\n"
         "<time>|\n"
         "zebra - lower case|\n"
         "<root>/zebra/lower case|\n"
         "1|\n"
         "<time>|\n"
         "\xc3\x9cn\xc3\xaf"
         "code - \xc3\x85lbum|\n"
         "<root>/\xc3\x9cn\xc3\xaf"
         "code/\xc3\x85lbum|\n"
         "2|\n"
         "<time>|\n"
         "\xff\xfe odd - Inner|\n"
         "<root>/\xff\xfe odd/Inner|\n"
         "3|\n"
         "<time>|\n"
         "index:\n"
         "<root>/# OST/Heat|\n"
         "  01.mp3|\n"
         "<root>/# OST/# Various/Inner|\n"
         "  y.mp3|\n"
         "<root>/# OST/Sub/Deeper|\n"
         "  x.FLAC|\n"
         "<root>/Many/Artist 0/1990 - Record|\n"
         "  0.mp3|\n"
         "<root>/Many/Artist 0/1993 - Record|\n"
         "  3.mp3|\n"
         "<root>/Many/Artist 0/1996 - Record|\n"
         "  6.mp3|\n"
         "<root>/Many/Artist 1/1991 - Record|\n"
         "  1.mp3|\n"
         "<root>/Many/Artist 1/1994 - Record|\n"
         "  4.mp3|\n"
         "<root>/Many/Artist 1/1997 - Record|\n"
         "  7.mp3|\n"
         "<root>/Many/Artist 2/1992 - Record|\n"
         "  2.mp3|\n"
         "<root>/Many/Artist 2/1995 - Record|\n"
         "  5.mp3|\n"
         "<root>/Many/Artist 2/1998 - Record|\n"
         "  8.mp3|\n"
         "<root>/Back\\slash/Album\\1|\n"
         "  01.mp3|\n"
         "<root>/Breaks/Album|\n"
         "  01 - fine.mp3|\n"
         "<root>/Caf\xe8/Disc|\n"
         "  01.mp3|\n"
         "<root>/Caf\xe9/Disc|\n"
         "  01 \xff.mp3|\n"
         "<root>/Deep/A/B/C/D/Album|\n"
         "  01.m4a|\n"
         "<root>/Dots/Album|\n"
         "  .mp3|\n"
         "<root>/Extras/Weird|\n"
         "  Bonus.MP3|\n"
         "<root>/Fifteen chars!/Sixteen chars!!|\n"
         "  012345678901234.mp3|\n"
         "  0123456789012345.mp3|\n"
         "<root>/Mixed/Both|\n"
         "  b.mp3|\n"
         "<root>/the band/b-sides|\n"
         "  01.opus|\n"
         "<root>/The Band/Hits - Studio|\n"
         "  01.opus|\n"
         "<root>/The Band/Hits : Live|\n"
         "  01.opus|\n"
         "<root>/Waves/Take|\n"
         "  01.wav|\n"
         "  02.WAV|\n"
         "  03.wmv|\n"
         "<root>/Zebra/Album One|\n"
         "  01 - A.mp3|\n"
         "  02 - B.MP3|\n"
         "  03.Mp3|\n"
         "<root>/zebra/lower case|\n"
         "  x.FLAC|\n"
         "  y.flac|\n"
         "<root>/\xc3\x9cn\xc3\xaf"
         "code/\xc3\x85lbum|\n"
         "  01 \xc3\xa9t\xc3\xa9.ogg|\n"
         "<root>/\xff\xfe odd/Inner|\n"
         "  track.wma|\n";
}

// The same in the English locale of the United States.
std::string TrickyOutcomeInEnglish() {
  // What differs from the C locale is the place of the artist that begins with \xc3\x9c. Here it
  // sorts among the letters, before "Waves", as row 25; in C it follows "zebra" as row 28. Waves
  // and the two Zebra albums move down by one, which changes their tree numbers and the order of
  // the cache and index parts. A change to the collection has to be made in both texts.
  return "rows:\n"
         "# OST : # OST - Heat @ <root>/# OST/Heat\n"
         "# OST : # Various - Inner @ <root>/# OST/# Various/Inner\n"
         "# OST : Sub - Deeper @ <root>/# OST/Sub/Deeper\n"
         "Artist 0 - 1990 - Record @ <root>/Many/Artist 0/1990 - Record\n"
         "Artist 0 - 1993 - Record @ <root>/Many/Artist 0/1993 - Record\n"
         "Artist 0 - 1996 - Record @ <root>/Many/Artist 0/1996 - Record\n"
         "Artist 1 - 1991 - Record @ <root>/Many/Artist 1/1991 - Record\n"
         "Artist 1 - 1994 - Record @ <root>/Many/Artist 1/1994 - Record\n"
         "Artist 1 - 1997 - Record @ <root>/Many/Artist 1/1997 - Record\n"
         "Artist 2 - 1992 - Record @ <root>/Many/Artist 2/1992 - Record\n"
         "Artist 2 - 1995 - Record @ <root>/Many/Artist 2/1995 - Record\n"
         "Artist 2 - 1998 - Record @ <root>/Many/Artist 2/1998 - Record\n"
         "Back\\slash - Album\\1 @ <root>/Back\\slash/Album\\1\n"
         "Breaks - Album @ <root>/Breaks/Album\n"
         "Breaks - New\n"
         "Line @ <root>/Breaks/New\n"
         "Line\n"
         "Caf\xe8 - Disc @ <root>/Caf\xe8/Disc\n"
         "Caf\xe9 - Disc @ <root>/Caf\xe9/Disc\n"
         "D - Album @ <root>/Deep/A/B/C/D/Album\n"
         "Dots - Album @ <root>/Dots/Album\n"
         "Extras - Weird @ <root>/Extras/Weird\n"
         "Fifteen chars! - Sixteen chars!! @ <root>/Fifteen chars!/Sixteen "
         "chars!!\n"
         "Mixed - Both @ <root>/Mixed/Both\n"
         "the band - b-sides @ <root>/the band/b-sides\n"
         "The Band - Hits - Studio @ <root>/The Band/Hits - Studio\n"
         "The Band - Hits : Live @ <root>/The Band/Hits : Live\n"
         "\xc3\x9cn\xc3\xaf"
         "code - \xc3\x85lbum @ <root>/\xc3\x9cn\xc3\xaf"
         "code/\xc3\x85lbum\n"
         "Waves - Take @ <root>/Waves/Take\n"
         "Zebra - Album One @ <root>/Zebra/Album One\n"
         "zebra - lower case @ <root>/zebra/lower case\n"
         "\xff\xfe odd - Inner @ <root>/\xff\xfe odd/Inner\n"
         "tree:\n"
         "# OST\n"
         "  # OST - Heat 0\n"
         "  # Various - Inner 1\n"
         "  Sub - Deeper 2\n"
         "Artist 0\n"
         "  1990 - Record 3\n"
         "  1993 - Record 4\n"
         "  1996 - Record 5\n"
         "Artist 1\n"
         "  1991 - Record 6\n"
         "  1994 - Record 7\n"
         "  1997 - Record 8\n"
         "Artist 2\n"
         "  1992 - Record 9\n"
         "  1995 - Record 10\n"
         "  1998 - Record 11\n"
         "Back\\slash\n"
         "  Album\\1 12\n"
         "Breaks\n"
         "  Album 13\n"
         "  New\n"
         "Line 14\n"
         "Caf\xef\xbf\xbd\n"
         "  Disc 15\n"
         "Caf\xef\xbf\xbd\n"
         "  Disc 16\n"
         "D\n"
         "  Album 17\n"
         "Dots\n"
         "  Album 18\n"
         "Extras\n"
         "  Weird 19\n"
         "Fifteen chars!\n"
         "  Sixteen chars!! 20\n"
         "Mixed\n"
         "  Both 21\n"
         "the band\n"
         "  b-sides 22\n"
         "  Hits - Studio 23\n"
         "The Band - Hits\n"
         "  Live 24\n"
         "\xc3\x9cn\xc3\xaf"
         "code\n"
         "  \xc3\x85lbum 25\n"
         "Waves\n"
         "  Take 26\n"
         "Zebra\n"
         "  Album One 27\n"
         "  lower case 28\n"
         "\xef\xbf\xbd\xef\xbf\xbd odd\n"
         "  Inner 29\n"
         "cache:\n"
         "# OST : # OST - Heat|\n"
         "<root>/# OST/Heat|\n"
         "0|\n"
         "<time>|\n"
         "# OST : # Various - Inner|\n"
         "<root>/# OST/# Various/Inner|\n"
         "0|\n"
         "<time>|\n"
         "# OST : Sub - Deeper|\n"
         "<root>/# OST/Sub/Deeper|\n"
         "1|\n"
         "<time>|\n"
         "Artist 0 - 1990 - Record|\n"
         "<root>/Many/Artist 0/1990 - Record|\n"
         "0|\n"
         "<time>|\n"
         "Artist 0 - 1993 - Record|\n"
         "<root>/Many/Artist 0/1993 - Record|\n"
         "0|\n"
         "<time>|\n"
         "Artist 0 - 1996 - Record|\n"
         "<root>/Many/Artist 0/1996 - Record|\n"
         "0|\n"
         "<time>|\n"
         "Artist 1 - 1991 - Record|\n"
         "<root>/Many/Artist 1/1991 - Record|\n"
         "0|\n"
         "<time>|\n"
         "Artist 1 - 1994 - Record|\n"
         "<root>/Many/Artist 1/1994 - Record|\n"
         "0|\n"
         "<time>|\n"
         "Artist 1 - 1997 - Record|\n"
         "<root>/Many/Artist 1/1997 - Record|\n"
         "0|\n"
         "<time>|\n"
         "Artist 2 - 1992 - Record|\n"
         "<root>/Many/Artist 2/1992 - Record|\n"
         "0|\n"
         "<time>|\n"
         "Artist 2 - 1995 - Record|\n"
         "<root>/Many/Artist 2/1995 - Record|\n"
         "0|\n"
         "<time>|\n"
         "Artist 2 - 1998 - Record|\n"
         "<root>/Many/Artist 2/1998 - Record|\n"
         "0|\n"
         "<time>|\n"
         "Back\\slash - Album\\1|\n"
         "<root>/Back\\slash/Album\\1|\n"
         "0|\n"
         "<time>|\n"
         "Breaks - Album|\n"
         "<root>/Breaks/Album|\n"
         "0|\n"
         "<time>|\n"
         "Caf\xe8 - Disc|\n"
         "<root>/Caf\xe8/Disc|\n"
         "0|\n"
         "<time>|\n"
         "Caf\xe9 - Disc|\n"
         "<root>/Caf\xe9/Disc|\n"
         "0|\n"
         "<time>|\n"
         "D - Album|\n"
         "<root>/Deep/A/B/C/D/Album|\n"
         "5|\n"
         "<time>|\n"
         "Dots - Album|\n"
         "<root>/Dots/Album|\n"
         "0|\n"
         "<time>|\n"
         "Extras - Weird|\n"
         "<root>/Extras/Weird|\n"
         "0|\n"
         "<time>|\n"
         "Fifteen chars! - Sixteen chars!!|\n"
         "<root>/Fifteen chars!/Sixteen chars!!|\n"
         "0|\n"
         "<time>|\n"
         "Mixed - Both|\n"
         "<root>/Mixed/Both|\n"
         "0|\n"
         "<time>|\n"
         "the band - b-sides|\n"
         "<root>/the band/b-sides|\n"
         "4|\n"
         "<time>|\n"
         "The Band - Hits - Studio|\n"
         "<root>/The Band/Hits - Studio|\n"
         "4|\n"
         "<time>|\n"
         "The Band - Hits : Live|\n"
         "<root>/The Band/Hits : Live|\n"
         "4|\n"
         "<time>|\n"
         "\xc3\x9cn\xc3\xaf"
         "code - \xc3\x85lbum|\n"
         "<root>/\xc3\x9cn\xc3\xaf"
         "code/\xc3\x85lbum|\n"
         "2|\n"
         "<time>|\n"
         "Waves - Take|\n"
         "<root>/Waves/Take|\n"
         "6|\n"
         "<time>|\n"
         "Zebra - Album One|\n"
         "<root>/Zebra/Album One|\n"
         "0|\n"
         "<time>|\n"
         "zebra - lower case|\n"
         "<root>/zebra/lower case|\n"
         "1|\n"
         "<time>|\n"
         "\xff\xfe odd - Inner|\n"
         "<root>/\xff\xfe odd/Inner|\n"
         "3|\n"
         "<time>|\n"
         "index:\n"
         "<root>/# OST/Heat|\n"
         "  01.mp3|\n"
         "<root>/# OST/# Various/Inner|\n"
         "  y.mp3|\n"
         "<root>/# OST/Sub/Deeper|\n"
         "  x.FLAC|\n"
         "<root>/Many/Artist 0/1990 - Record|\n"
         "  0.mp3|\n"
         "<root>/Many/Artist 0/1993 - Record|\n"
         "  3.mp3|\n"
         "<root>/Many/Artist 0/1996 - Record|\n"
         "  6.mp3|\n"
         "<root>/Many/Artist 1/1991 - Record|\n"
         "  1.mp3|\n"
         "<root>/Many/Artist 1/1994 - Record|\n"
         "  4.mp3|\n"
         "<root>/Many/Artist 1/1997 - Record|\n"
         "  7.mp3|\n"
         "<root>/Many/Artist 2/1992 - Record|\n"
         "  2.mp3|\n"
         "<root>/Many/Artist 2/1995 - Record|\n"
         "  5.mp3|\n"
         "<root>/Many/Artist 2/1998 - Record|\n"
         "  8.mp3|\n"
         "<root>/Back\\slash/Album\\1|\n"
         "  01.mp3|\n"
         "<root>/Breaks/Album|\n"
         "  01 - fine.mp3|\n"
         "<root>/Caf\xe8/Disc|\n"
         "  01.mp3|\n"
         "<root>/Caf\xe9/Disc|\n"
         "  01 \xff.mp3|\n"
         "<root>/Deep/A/B/C/D/Album|\n"
         "  01.m4a|\n"
         "<root>/Dots/Album|\n"
         "  .mp3|\n"
         "<root>/Extras/Weird|\n"
         "  Bonus.MP3|\n"
         "<root>/Fifteen chars!/Sixteen chars!!|\n"
         "  012345678901234.mp3|\n"
         "  0123456789012345.mp3|\n"
         "<root>/Mixed/Both|\n"
         "  b.mp3|\n"
         "<root>/the band/b-sides|\n"
         "  01.opus|\n"
         "<root>/The Band/Hits - Studio|\n"
         "  01.opus|\n"
         "<root>/The Band/Hits : Live|\n"
         "  01.opus|\n"
         "<root>/\xc3\x9cn\xc3\xaf"
         "code/\xc3\x85lbum|\n"
         "  01 \xc3\xa9t\xc3\xa9.ogg|\n"
         "<root>/Waves/Take|\n"
         "  01.wav|\n"
         "  02.WAV|\n"
         "  03.wmv|\n"
         "<root>/Zebra/Album One|\n"
         "  01 - A.mp3|\n"
         "  02 - B.MP3|\n"
         "  03.Mp3|\n"
         "<root>/zebra/lower case|\n"
         "  x.FLAC|\n"
         "  y.flac|\n"
         "<root>/\xff\xfe odd/Inner|\n"
         "  track.wma|\n";
}

ScanSettings TrickySettings() {
  // The order is the format index seen in the expected caches and also the order of preference, so
  // "Mixed/Both" with flac, mp3 and m4a gets 0 and the index lists just its mp3. "*.w?v" takes
  // both wav and wmv, which puts three tracks of "Waves/Take" under format 6; the file named "wav"
  // has no dot and is left out.
  return {{"*.mp3", "*.flac", "*.ogg", "*.wma", "*.opus", "*.m4a", "*.w?v"},
          {"# OST", "# Various"},
          1};
}

// The names of `folder`'s entries that `mask` matches, in listing order.
std::vector<std::string> ListedMatches(const std::string& folder,
                                       const std::string& mask) {
  // The names are deliberately not sorted: their order is what the index is checked against. This
  // holds as long as the folder has not changed since the load.
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  // A folder that cannot be opened gives no names, which Comparable then reports as a difference
  // in order if the index holds tracks for it.
  if (dir == nullptr) return names;
  while (const dirent* entry = readdir(dir)) {
    // A copy, because the next readdir may overwrite the entry.
    const std::string name = entry->d_name;
    if (name != "." && name != ".." && MatchesFindMask(name, mask)) {
      names.push_back(name);
    }
  }
  closedir(dir);
  return names;
}

// What a load made, with what differs between two file systems taken out:
// the folder times of the album cache are masked, and each album's track
// lines, once checked against the listing's own order, are sorted.
std::string Comparable(const Outcome& outcome, const std::string& root,
                       const ScanSettings& settings) {
  // Built in the order rows, tree, cache, index. The folders must still exist, since the index
  // part lists them again.
  std::string text = "rows:\n";
  for (const std::string& row : outcome.rows) text += row + "\n";
  // As the tree shows them: a planned tree is read back through its model.
  text += "tree:\n";
  // The trip through QString turns bytes that are not UTF-8 into U+FFFD, as the model does.
  // Without it the tree planned directly from the store would keep "Caf\xe9" and differ from the
  // one read back from the loader's plan.
  for (const std::string& line : outcome.tree) {
    text += QString::fromStdString(line).toStdString() + "\n";
  }
  text += "cache:\n";
  size_t line_number = 0;
  for (size_t at = 0; at < outcome.cache.size(); ++line_number) {
    const size_t end = outcome.cache.find("\r\n", at);
    // A last line without its CR LF ends the text here with a marker that no expected text
    // contains, so the comparison fails and says why.
    if (end == std::string::npos) return text + "<no CR LF at the end>";
    text += line_number % 4 == 3 ? std::string("<time>")
                                 : outcome.cache.substr(at, end - at);
    // The bar marks where the line's content ended, so blanks at the end are visible.
    text += "|\n";
    at = end + 2;
  }
  text += "index:\n";
  std::vector<std::string> lines;
  // Lines end at CR LF alone; a single line feed inside a name would stay part of its line.
  for (size_t at = 0; at < outcome.index.size();) {
    const size_t end = outcome.index.find("\r\n", at);
    if (end == std::string::npos) return text + "<no CR LF at the end>";
    lines.push_back(outcome.index.substr(at, end - at));
    at = end + 2;
  }
  // Each album line with its track lines; the album's mask is its cache
  // record's, found by the folder.
  for (size_t i = 0; i < lines.size();) {
    const std::string folder = lines[i++];
    std::vector<std::string> tracks;
    // Track lines begin with a backslash and folder lines with the "/" of a full path, which tells
    // them apart. A backslash later in a folder's path, as in "Back\slash", does no harm because
    // just the first character is looked at.
    while (i < lines.size() && lines[i].starts_with('\\')) {
      tracks.push_back(lines[i++].substr(1));
    }
    // The line ends on both sides make this match a whole line, so a folder whose path merely
    // begins another's is not confused with it. A record's name line comes before its folder, so
    // there is a line end in front even for the first record.
    const size_t record = outcome.cache.find("\r\n" + folder + "\r\n");
    std::string mask = "?";
    if (record != std::string::npos) {
      // Past the folder and the two line ends around it, two bytes each, begins the format number.
      // For "\r\n/t/A\r\n5\r\n" that is 4 + 4 = 8 bytes from the match, at the "5", which stands
      // for "*.m4a" in TrickySettings. A number outside the list makes at() throw.
      const size_t number = record + folder.size() + 4;
      mask = settings.formats.at(static_cast<size_t>(std::stoi(
          outcome.cache.substr(number, outcome.cache.find('\r', number)))));
    }
    std::vector<std::string> listed = ListedMatches(folder, mask);
    // The index leaves out tracks with a line break in their name, so they are taken out of the
    // listing too before the two are compared.
    std::erase_if(listed, [](const std::string& name) {
      return name.find_first_of("\r\n") != std::string::npos;
    });
    // This must come before the sort below, which would hide a wrong order. The marker makes the
    // text differ from the expected one even when the sorted names agree.
    if (tracks != listed) text += "<not in listing order> ";
    std::sort(tracks.begin(), tracks.end());
    text += folder + "|\n";
    for (const std::string& track : tracks) text += "  " + track + "|\n";
  }
  // The search goes on from the replacement, which does not contain the root, so the loop moves
  // forward through the text. The root must not be empty, as an empty string is found at each
  // position.
  for (size_t at = text.find(root); at != std::string::npos;
       at = text.find(root, at)) {
    text.replace(at, root.size(), "<root>");
  }
  return text;
}

}  // namespace

// Qt Test runs the private slots as tests, once per row where a function of the same name with
// _data supplies rows. init and cleanup go around each run, so the tests share no files and may
// run in any order. Most tests build folders in the home, scan them with the helpers above and
// compare plain values.
class ScanTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() { home_ = std::make_unique<testing::TestHome>(); }
  void cleanup() { home_.reset(); }

  void AlbumsAreNamedByTheFolderNames() {
    const std::string root = MakeCollection(*home_);
    // Things to see here: "Mixed" holds a flac and an mp3 and gets 0, the earlier mask. "Deep"
    // lies below "# Various" inside "# OST" and keeps the prefix of the outer one. "# Various" has
    // a track of its own, so it is an album without a prefix. "Thing" has none either, as "# ost"
    // is not a special name.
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
    // The same twelve albums as in the flat scheme, with the folder directly above in front. In a
    // special folder this comes after the prefix, so "# OST" appears twice for "Heat". For "Deep"
    // the folder above is "# Various", while the prefix still names "# OST".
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

  void ARootEndingInASlashIsJoinedWithoutAnother() {
    const std::string root = MakeCollection(*home_);
    const std::vector<Found> plain = Scan({root}, Settings(0), root);
    // `strip` is the root without the slash, so a path joined with a second one would be left as
    // "//Live" and differ from the "/Live" of the plain scan.
    QCOMPARE(Scan({root + "/"}, Settings(0), root), plain);
    // The root's albums are named after the root as it is written.
    const std::vector<Found> nested = Scan({root + "/"}, Settings(1), root);
    // The name is the root with its slash, then " - Live". Cutting the strip leaves "/ - Live",
    // hence the slash after "<root>", while the path has a single one.
    QVERIFY(std::count(nested.begin(), nested.end(),
                       Found{"<root>/ - Live", "/Live", 0}) == 1);
  }

  void OverlappingRootsFindAlbumsTwice() {
    const std::string root = MakeCollection(*home_);
    // The second root lies inside the first, so its three albums, "1991 - Nevermind", "CD1" and
    // "CD2", are reported again: 12 + 3 = 15. Neither the scan nor the helper merges them.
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
    // One name of 250 bytes is within what a file system takes for a single component. With the
    // slash each level adds 251 bytes, so 17 levels make 4267, more than Linux's PATH_MAX of 4096.
    const std::string level(250, 'x');
    int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY);
    std::string path = root;
    std::string reachable;
    // Each turn makes one folder below the open one and steps into it. The old descriptor is
    // closed once the next is open, so a single one is held at a time. `path` is kept along just
    // as text, to know its length.
    for (int depth = 0; depth < 17; ++depth) {
      QCOMPARE(mkdirat(fd, level.c_str(), 0755), 0);
      const int next = openat(fd, level.c_str(), O_RDONLY | O_DIRECTORY);
      close(fd);
      fd = next;
      path += "/" + level;
      // At depth 10 eleven levels are made, 11 * 251 = 2761 bytes below the root, so this album
      // must still be found. It shows that the walk goes down as far as paths reach, rather than
      // giving up on long ones early.
      if (depth == 10) {  // still within PATH_MAX: found
        QCOMPARE(mkdirat(fd, "Mid", 0755), 0);
        close(openat(fd, "Mid/01.mp3", O_WRONLY | O_CREAT, 0644));
        reachable = path.substr(root.size()) + "/Mid";
      }
    }
    QCOMPARE(mkdirat(fd, "Deep", 0755), 0);
    close(openat(fd, "Deep/01.mp3", O_WRONLY | O_CREAT, 0644));
    close(fd);
    // Makes sure the test is about what it claims: with a shorter path the missing "Deep" album
    // would have another cause.
    QVERIFY(path.size() > PATH_MAX);
    const std::vector<Found> found = Scan({root}, Settings(0), root);
    // The long folders are removed before the result is compared, because a failed QCOMPARE leaves
    // the function at once. They have to go by descriptors, just as they were made.
    const int parent = open(root.c_str(), O_RDONLY | O_DIRECTORY);
    RemoveTree(parent, level.c_str());
    close(parent);
    QCOMPARE(found,
             std::vector<Found>({{"Mid", reachable, 0}, {"Near", "/Near", 0}}));
  }

  void MissingOrEmptyRootsFindNothing() {
    QVERIFY(Scan({home_->Path("gone")}, Settings(0), "").empty());
    home_->MakeFile("plain/track.mp3");
    // The one track lies in the root, which is not itself an album, so there is nothing to report.
    QVERIFY(Scan({home_->Path("plain")}, Settings(0), "").empty());
    const std::string root = MakeCollection(*home_);
    // The collection that otherwise gives twelve albums gives none without a mask, since an album
    // is a folder with an entry that some mask matches.
    QVERIFY(Scan({root}, {{}, {}, 0}, root).empty());  // no formats
  }

  void WalkSaysWhatItFoundAtTheRoot_data() {
    QTest::addColumn<std::string>("root");
    QTest::addColumn<int>("state");
    QTest::newRow("collection")
        << std::string("music") << int(RootState::kListed);
    // The folder holds just a loose track. Having entries makes it listed rather than empty, even
    // though no album comes of it.
    QTest::newRow("no album in it")
        << std::string("plain") << int(RootState::kListed);
    QTest::newRow("empty mount point")
        << std::string("mnt") << int(RootState::kEmpty);
    QTest::newRow("not there")
        << std::string("gone") << int(RootState::kMissing);
    // The path goes on below a plain file, so opening it fails with ENOTDIR. This counts as
    // missing, like a path that is not there.
    QTest::newRow("below a file")
        << std::string("plain/track.mp3/x") << int(RootState::kMissing);
    QTest::newRow("a file")
        << std::string("plain/track.mp3") << int(RootState::kMissing);
    QTest::newRow("dangling link")
        << std::string("dangling") << int(RootState::kMissing);
    // The link points to itself, so it can't be resolved. That is not the same as missing: the
    // entry exists but can't be read.
    QTest::newRow("link loop")
        << std::string("loop") << int(RootState::kUnreadable);
    QTest::newRow("no permission")
        << std::string("locked") << int(RootState::kDenied);
  }
  void WalkSaysWhatItFoundAtTheRoot() {
    QFETCH(std::string, root);
    QFETCH(int, state);
    // All the roots are made for each row, so the rows differ in nothing but the one that is
    // scanned.
    MakeCollection(*home_);
    home_->MakeFile("plain/track.mp3");
    home_->MakeFolder("mnt");
    symlink(home_->Path("gone").c_str(), home_->Path("dangling").c_str());
    symlink(home_->Path("loop").c_str(), home_->Path("loop").c_str());
    const std::string locked = home_->MakeFolder("locked");
    home_->MakeFile("locked/Album/01.mp3");
    // The permission is taken away last, as the album inside could not be made afterwards. The
    // walk then has to report the state without having seen that there is an album.
    chmod(locked.c_str(), 0);
    // The superuser may list the folder in spite of its mode, so the row would find kListed. The
    // mode is given back before QSKIP, which leaves the function.
    if (root == "locked" && geteuid() == 0) {
      chmod(locked.c_str(), 0755);
      QSKIP("a permission keeps nothing from root");
    }
    int albums = 0;
    const RootState found =
        ScanRoot(home_->Path(root), Settings(0), std::stop_token(),
                 [&](ScanBatch batch) { albums += int(batch.size()); });
    // Done ahead of the comparisons, since a failed one returns at once.
    chmod(locked.c_str(), 0755);  // so that the home can go
    QCOMPARE(int(found), state);
    // Just the collection has albums to deliver; the locked folder has one too, but it must not be
    // seen.
    QCOMPARE(albums > 0, root == "music");
  }

  void OpenErrorsNameTheRootsState_data() {
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("state");
    // A wrong or vanished path is missing, a refusal is denied, and the other errors in the table
    // count as unreadable. The last group can't easily be brought about with real folders, which
    // is why the mapping is tested by itself.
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
    // "gone" stands in the list twice and the good root in the middle. That shows that a root that
    // fails does not keep the later ones from being searched, and that the report goes by list
    // entry, not by distinct path.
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
    // In the order of the request, with the repeated root named twice and the one that was read
    // left out.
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
    // Checked before the event loop runs again: the start of a load itself clears the old list, so
    // nobody reads the last load's roots while the new one is under way. The check after the wait
    // shows that the scan added none.
    QVERIFY(loader.UnreadRoots().empty());
    QVERIFY(finished.wait(20000));
    QVERIFY(loader.UnreadRoots().empty());
  }

  void StoppedScanDeliversNothing() {
    const std::string root = MakeCollection(*home_);
    std::stop_source stop;
    // The stop is asked for before the scan begins, so even the first folder must bring nothing,
    // not so much as an empty batch.
    stop.request_stop();
    int batches = 0;
    ScanRoot(root, Settings(0), stop.get_token(),
             [&](ScanBatch) { ++batches; });
    QCOMPARE(batches, 0);
  }

  void ManyAlbumsArriveInBatches() {
    // 700 albums at no more than 256 to a batch need at least three batches, as 256 + 256 = 512 is
    // too few. The sum shows that none is lost or sent twice at the borders between batches.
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
    // Each turn adds three albums, so 180 in all beside those of the collection. The artist
    // folders repeat after 13, which gives them several albums each; substr(6) cuts "music/" off
    // to put the same artist below "# OST" as well.
    for (int a = 0; a < 60; ++a) {
      const std::string artist = "music/Artist " + std::to_string(a % 13);
      home_->MakeFile(artist + "/Album " + std::to_string(a) + "/CD1/01.mp3");
      home_->MakeFile(artist + "/Album " + std::to_string(a) + "/CD2/01.mp3");
      home_->MakeFile("music/# OST/" + artist.substr(6) + "/Score " +
                      std::to_string(a) + "/x.flac");
    }
    // From inside Album 3, "../.." is the root, so this is a second loop, deeper down than the
    // collection's own. Album 3 belongs to Artist 3 because 3 % 13 is 3.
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
    // Guards against comparing one empty or broken outcome with another. The loop above alone
    // accounts for 180 albums.
    QVERIFY(one.delivered.size() > 180);
    // Which thread finishes first changes from run to run, so each count is tried three times. The
    // fields are compared one by one, so a failure names the part that differs.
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
        QCOMPARE(many.cache, one.cache);
      }
    }
    // The loader must reach the same result both by merging rows as they come and by sorting once
    // at the end. `delivered` is left out, as LoadEverything does not fill it.
    for (bool drawn : {true, false}) {
      const Outcome loaded = locked([&] {
        return LoadEverything(root, Settings(1), drawn,
                              home_->Path("load.001"));
      });
      QCOMPARE(loaded.rows, one.rows);
      QCOMPARE(loaded.tree, one.tree);
      QCOMPARE(loaded.index, one.index);
      QCOMPARE(loaded.cache, one.cache);
    }
  }

  void LoadsOfATrickyCollectionKeepTheirBytes_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<std::string>("expected");
    QTest::newRow("C") << QLocale::c() << TrickyOutcomeInC();
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates)
                           << TrickyOutcomeInEnglish();
  }

  // The rows, the tree, the album cache and the track index of a tricky
  // collection are exactly these, however the load runs.
  void LoadsOfATrickyCollectionKeepTheirBytes() {
    QFETCH(QLocale, locale);
    QFETCH(std::string, expected);
    // Made without an argument, this holds the default locale of the moment, to be put back later.
    const QLocale before;
    // The default locale decides how the albums are sorted, so it has to be set before the loads.
    // What is expected differs between the two rows for this reason.
    QLocale::setDefault(locale);
    const std::string root = MakeTrickyCollection(*home_);
    const ScanSettings settings = TrickySettings();
    std::vector<std::pair<std::string, Outcome>> outcomes;
    // The runs are collected first and compared later, all against one text: one thread, eight
    // threads and the loader in both its modes.
    for (int threads : {1, 8}) {
      outcomes.emplace_back(
          std::to_string(threads) + " threads",
          ScanEverything(root, settings, threads, home_->Path("scan.001")));
    }
    for (bool drawn : {true, false}) {
      outcomes.emplace_back(
          drawn ? "loaded, drawn" : "loaded",
          LoadEverything(root, settings, drawn, home_->Path("load.001")));
    }
    // Put back before the comparisons: a failed one returns at once and would leave the following
    // tests with this row's locale.
    QLocale::setDefault(before);
    for (const auto& [how, outcome] : outcomes) {
      const std::string got = Comparable(outcome, root, settings);
      // The whole text is logged with the kind of run it came from, because the comparison's own
      // message does not say which of the four it was.
      if (got != expected) qWarning("%s:\n%s", how.c_str(), got.c_str());
      QCOMPARE(got, expected);
    }
  }

  // Rows for the test of the same name further down. Qt Test joins the two by name, so it does not
  // matter that another test stands between them.
  void RefreshDuringAScanKeepsOnlyTheSecondScan_data() {
    QTest::addColumn<bool>("drawn");
    QTest::newRow("rows merged as they come") << true;
    QTest::newRow("rows sorted at the end") << false;
  }

  // The index is written while the sorted albums are still being made into
  // rows and planned into a tree; whoever hears of it (the albums' directory
  // made ahead for the first search) finds them all in the store by then.
  // One artist with two separators makes the tree's plan sort all its
  // albums, long after the small index is written.
  void TheIndexIsAnnouncedOnceTheStoreHoldsItsAlbums() {
    constexpr int kAlbums = 20000;
    // Even numbers get " : " and odd ones " - ", so both separators occur with the one artist
    // "Band". The number in the name counts down from 20000, so the folders are not made in the
    // order of their names.
    for (int i = 0; i < kAlbums; ++i) {
      home_->MakeFile(std::string("m/Band") + (i % 2 == 0 ? " : " : " - ") +
                      std::to_string(kAlbums - i) + "/1.mp3");
    }
    AlbumStore store;
    LibraryLoader loader(&store);
    QSignalSpy finished(&loader, &LibraryLoader::scanFinished);
    std::vector<int> held_at_announce;
    // The store's size is noted at the moment of the signal; looking at it after the waits would
    // find it full in any case and prove nothing. With `this` as the context the lambda runs in
    // this object's thread.
    connect(&loader, &LibraryLoader::trackIndexWritten, this,
            [&] { held_at_announce.push_back(store.size()); });
    const LoadRequest request{{home_->Path("m")},
                              Settings(0),
                              home_->Path("none.002"),
                              false,
                              false,
                              home_->Path("index.001")};
    // The order of the two signals depends on timing, so the load is repeated. The same loader and
    // index path serve all three.
    for (int load = 1; load <= 3; ++load) {
      store.ClearAlbumStore();  // as a Refresh does
      QCOMPARE(loader.StartLibraryLoad(false, request),
               LibraryLoader::Start::kScanning);
      QVERIFY(finished.wait(20000));
      finished.clear();
      // The index may be announced before or after the scan is finished, so the size is polled. It
      // grows by one per load, and waiting for it also keeps a late signal from being counted for
      // the next load.
      QTRY_COMPARE_WITH_TIMEOUT(held_at_announce.size(), size_t(load), 20000);
      QCOMPARE(held_at_announce.back(), kAlbums);
    }
  }

  // A Refresh while the pool still walks the first roots: only the second
  // load's albums reach the store, and it completes once.
  void RefreshDuringAScanKeepsOnlyTheSecondScan() {
    QFETCH(bool, drawn);
    // 600 albums, and the first request names their root twice, so there is enough to walk that
    // the second load is likely to start in the midst of it.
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
    // The rows that have already arrived are dropped by the caller, as in a real Refresh. Keeping
    // out the first load's later batches is then the loader's task.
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
    // The event loop runs on for a while, so that late results of the first load would get the
    // chance to add rows or finish a second time. The checks below would then see more than two
    // albums or more than one signal.
    QTest::qWait(300);  // whatever the first load still sends
    QCOMPARE(finished.count(), 1);
    QCOMPARE(loader.LibraryBusy(), 0);
    QCOMPARE(store.size(), 2);
    // Neither name occurs in the first root, so these two rows can't have come from it.
    QCOMPARE(store.DisplayName(0), std::string("Only"));
    QCOMPARE(store.DisplayName(1), std::string("Other"));
    // The index that lands last is the second load's; its writer may still
    // run when the scan has finished.
    const QByteArray second_index = QByteArray::fromStdString(
        home_->Path("second/Only") + "\r\n\\01.mp3\r\n" +
        home_->Path("second/Other") + "\r\n\\01.flac\r\n");
    // The file is read again until it holds the expected bytes, as it may be missing, half written
    // or the first load's when the scan ends.
    QTRY_COMPARE_WITH_TIMEOUT(
        QByteArray::fromStdString(testing::ReadFile(index_path)), second_index,
        20000);
    QTRY_VERIFY(indexed.count() > 0);
  }

  // A pool's threads keep a listing's room for the next folder, not what a
  // huge one needed: a root of thousands of artists would stay with every
  // thread that ever listed it, one more at each Refresh.
  void APoolKeepsNoHugeListingAfterIt() {
    if (!testing::HeapIsMeasurable()) {
      QSKIP("the heap is not the C library's here");
    }
    // Short names: the entries take the room, not the names.
    for (int i = 0; i < 4000; ++i) {
      home_->MakeFile("huge/" + std::to_string(i) + ".x");
    }
    home_->MakeFile("small/a.x");
    const auto settings = std::make_shared<const ScanSettings>(Settings(0));
    // With a single thread all three walks go through the same one, whose kept room is then what
    // the measurement compares.
    ScanPool pool(1);
    // Pool walks return before the work is done, so the helper waits for the last callback, which
    // brings the root's state, before the heap is measured.
    const auto walk = [&](const char* root) {
      std::promise<void> done;
      pool.Walk(
          home_->Path(root), settings, std::stop_token(), [](ScanBatch) {},
          [&](RootState) { done.set_value(); });
      done.get_future().wait();
    };
    // This first walk brings out what a thread allocates once and keeps for good, so that it is
    // part of `before` and not taken for growth.
    walk("small");
    const size_t before = testing::HeapInUse();
    walk("huge");
    // A small folder again, so that both measurements are taken after the same kind of walk and
    // the room of the huge one has had its occasion to be given back.
    walk("small");
    const size_t after = testing::HeapInUse();
    // The huge folder's entries alone took about 96 KB.
    QVERIFY2(after < before + (64 << 10),
             qPrintable(QStringLiteral("%1 bytes kept")
                            .arg(static_cast<qlonglong>(after - before))));
  }

  // Once the records are made, a batch keeps only its track lines, which
  // wait for the index: the names it carried are given back at once.
  void AReleasedBatchGivesItsNamesBack() {
    if (!testing::HeapIsMeasurable()) {
      QSKIP("the heap is not the C library's here");
    }
    constexpr int kAlbums = 20000;
    // Long enough not to fit inside the string object, so the path needs memory of its own that
    // can be seen to be given back.
    const std::string path(60, 'p');
    ScanBatch batch;
    for (int i = 0; i < kAlbums; ++i) {
      // Track lines go to the album added last, so the two calls come in pairs. Line group i then
      // belongs to album i, which the check on the last album relies on.
      batch.Add("Artist - Album " + std::to_string(i), path, 0, 0);
      batch.AddTrackLines("\\01.mp3\r\n");
    }
    // The albums are taken out before the batch's names are released. They stay alive in this
    // vector through both measurements, so the difference comes from the batch alone.
    std::vector<AlbumEntry> albums = batch.TakeAlbums();
    QCOMPARE(albums.size(), size_t(kAlbums));
    // The view is taken before the release and read after it: the track lines must neither be
    // freed nor moved when the names go.
    const std::string_view last = batch.TrackLines(kAlbums - 1);
    const size_t taken = testing::HeapInUse();
    batch.ReleaseAlbums();
    QCOMPARE(last, std::string_view("\\01.mp3\r\n"));
    // Each album's name and path alone take more than this.
    QVERIFY2(taken >= testing::HeapInUse() + kAlbums * 80,
             qPrintable(QStringLiteral("%1 bytes given back")
                            .arg(static_cast<qlonglong>(
                                taken - testing::HeapInUse()))));
  }

  // A pending album is handed on within about 20 ms, also while the walk
  // goes on through folders that hold no album.
  void BatchesFlowThroughStretchesWithoutAlbums() {
    home_->MakeFolder("m/p");
    home_->MakeFolder("m/q");
    // The order in which a file system lists "p" and "q" is not known ahead, so the folder is
    // listed first. The album then goes into the one that comes first and the barren stretch into
    // the other; the other way round, the album would come last and there would be nothing to wait
    // through.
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
          // A failure here leaves just the callback, not the test. `delivered_at` then stays 0 and
          // the check at the end fails too.
          QCOMPARE(batch.size(), size_t{1});
          delivered_at = clock.ticks;
        },
        1, &clock);
    // Shows that the clock was really read throughout the 300 empty folders, without which the
    // next check would mean little.
    QVERIFY(clock.ticks > 300);
    // The bound leaves room above 20 for the folders before the album. An album held back until
    // the walk's end would come after more than 300 ticks, and one that was not delivered leaves
    // 0.
    QVERIFY2(delivered_at > 0 && delivered_at < 40,
             qPrintable(QString::number(delivered_at)));
  }

  void FolderTimes() {
    // The result is the upper half of a 64-bit count of 100 ns steps since 1601. One unit is thus
    // 2^32 steps, about 429.5 s. The Unix epoch is 11644473600 s after 1601, and divided by
    // 429.4967296 this gives 27111902 and a fraction, which is dropped.
    QCOMPARE(FolderTimeFromUnix(0, 0), 27111902u);
    QCOMPARE(FolderTimeFromUnix(1700000000, 999999999), 31070023u);
    // One second before 1601 the count would be negative. It is held at 0 instead of wrapping
    // round to a large number.
    QCOMPARE(FolderTimeFromUnix(-11644473601LL, 0), 0u);
    // The same instant in both units: a birth time of second s and n
    // nanoseconds can stand in the unit after that of second s alone.
    QCOMPARE(FolderTimeFromUnix(1700000096, 0), 31070023u);
    // The border between the two units falls about 96.6 s after second 1700000000. Second 96 alone
    // is still before it, and with 0.9 s more it is past it, so dropping the nanoseconds would
    // give the wrong unit.
    QCOMPARE(FolderTimeFromUnix(1700000096, 900000000), 31070024u);
    // A folder's time is read with its nanoseconds, so "now" is taken
    // with them too, before and after; file systems stamp times from a
    // clock that may lag the system's by a tick, hence the second's slack.
    SystemClock clock;
    // Ten million steps of 100 ns are the one second of slack. It is taken off before the upper
    // half is cut out, as a second can't be expressed in units of 429.5 s.
    const uint32_t before = HighPart(clock.FileTimeNow() - 10000000u);
    home_->MakeFile("m/A/01.mp3");
    uint32_t folder_time = 0;
    ScanRoot(home_->Path("m"), Settings(0), std::stop_token(),
             [&](ScanBatch batch) {
               folder_time = batch.TakeAlbums().at(0).record->folder_time;
             });
    const uint32_t after = HighPart(clock.FileTimeNow());
    // A range and not one value, since the start of a new unit may fall between the two readings
    // of the clock.
    QVERIFY(folder_time >= before && folder_time <= after);
  }

  void AlbumFormats_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("format");
    // The flac is listed first, yet the mp3 decides: the order of the masks counts, not that of
    // the entries.
    QTest::newRow("first mask wins")
        << QStringList{QStringLiteral("a.flac"), QStringLiteral("b.mp3")} << 0;
    QTest::newRow("second mask")
        << QStringList{QStringLiteral("a.flac"), QStringLiteral("c.txt")} << 1;
    // -1 means that no mask matches any entry and so the folder is no album. An empty listing
    // gives the same.
    QTest::newRow("none") << QStringList{QStringLiteral("c.txt")} << -1;
    QTest::newRow("empty") << QStringList{} << -1;
  }
  void AlbumFormats() {
    QFETCH(QStringList, names);
    QFETCH(int, format);
    // The listing is made up in memory, so the choice of format is tested without a file system
    // and in a known order.
    std::vector<ListedEntry> listing;
    for (const QString& name : names)
      listing.push_back({name.toStdString(), false});
    QCOMPARE(FindAlbumFormat(listing, {"*.mp3", "*.flac"}), format);
  }

 private:
  // Set from init to cleanup, so it is there in each test and in none of the _data functions,
  // which must not use it.
  std::unique_ptr<testing::TestHome> home_;
};

}  // namespace vellumix

// The class with Q_OBJECT is defined in this source file and not in a header, so the code moc
// makes for it is included below, after the full definition it refers to.
VELLUMIX_TEST_MAIN(vellumix::ScanTest)
#include "scan_test.moc"
