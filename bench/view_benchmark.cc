// SPDX-License-Identifier: GPL-3.0-or-later
// Times what the window does with a large library, on generated collections
// of each size given: a full load (scan, store, tree, track index), Expand All
// and Collapse All, a click on an album in an album list of every album, and
// listing the Music thumbnail grid. Each figure is the median of several
// runs of the longest time the window thread was blocked (a 1 ms heartbeat
// measures it), with the call itself beside it; the growth from one size to
// the next is printed against the growth of the library, so that anything
// worse than linear shows. Ends with the peak resident memory of each size,
// measured in a process of its own.
//
//   view_benchmark [--albums 20000,50000,100000] [--tracks 12] [--runs 5]
//                  [--keep FOLDER]   (collections made there once, kept)
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/album_tree_view.h"
#include "app/browse_controller.h"
#include "app/commands.h"
#include "app/contents_view.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "bench_flags.h"
#include "bench_support.h"
#include "generate_collection.h"
#include "heartbeat.h"
#include "library/album_store.h"
#include "library/library_loader.h"
#include "settings/settings.h"

namespace vellumix::bench {
namespace {

struct Figure {
  std::vector<double> blocked;
  std::vector<double> call;
};

// Runs `action` between quiet stretches and notes how long it blocked the
// window thread, layout and painting after it included.
template <typename Action>
void Measure(Heartbeat* heartbeat, Figure* figure, const Action& action,
             int settle_ms = 150) {
  heartbeat->Start();
  RunEventsFor(30);
  QElapsedTimer timer;
  timer.start();
  action();
  figure->call.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
  RunEventsFor(settle_ms);
  figure->blocked.push_back(heartbeat->LongestMs());
}

void Configure(const std::string& program, const std::string& root) {
  ConfigureGeneratedLibrary(program, root, /*cache=*/0);
  SettingsStore(program).WriteNumber("ThumbShow", 1);
}

long PeakKilobytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmHWM:")) {
      return line.mid(6).trimmed().split(' ').front().toLong();
    }
  }
  return -1;
}

// Waits until the load that `start` begins has its store, tree and index.
template <typename StartLoad>
void Load(MainWindow* window, Heartbeat* heartbeat, Figure* figure,
          const StartLoad& start) {
  QSignalSpy ready(window, &MainWindow::libraryReady);
  QSignalSpy indexed(window->loader(), &LibraryLoader::trackIndexWritten);
  heartbeat->Start();
  QElapsedTimer timer;
  timer.start();
  start();
  while (ready.isEmpty()) ready.wait(120000);
  while (indexed.isEmpty()) indexed.wait(120000);
  figure->call.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
  figure->blocked.push_back(heartbeat->LongestMs());
}

void Print(const char* what, const Figure& figure) {
  std::printf("%s %.2f %.2f\n", what, Median(figure.blocked),
              Median(figure.call));
}

// One size in a process of its own, so that its peak memory is its own.
// Prints "name blocked call" lines for the parent to read.
int RunChild(int argc, char** argv, int runs) {
  QApplication app(argc, argv);
  NoShell shell;
  SilentPrompter prompter;
  Heartbeat heartbeat;
  Figure idle, first_load, load, expand, collapse, click, click_expanded, grid;

  std::unique_ptr<MainWindow> window;
  // The first load: the window is made and shown while the scan runs.
  {
    QElapsedTimer timer;
    timer.start();
    heartbeat.Start();
    window = StartBenchProgram("view", {&shell, &prompter});
    window->resize(1280, 900);
    window->show();
    QSignalSpy ready(window.get(), &MainWindow::libraryReady);
    QSignalSpy indexed(window->loader(), &LibraryLoader::trackIndexWritten);
    while (ready.isEmpty()) ready.wait(120000);
    while (indexed.isEmpty()) indexed.wait(120000);
    first_load.call.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    first_load.blocked.push_back(heartbeat.LongestMs());
  }
  if (!QTest::qWaitForWindowExposed(window.get())) return 1;
  // Refreshes: the store is drawn while its rows arrive.
  for (int run = 0; run < std::min(runs, 3); ++run) {
    Load(window.get(), &heartbeat, &load,
         [&] { window->RunCommand(kRefresh); });
  }

  const long peak_after_loads = PeakKilobytes();
  AlbumTreeView* tree = window->album_tree();
  tree->SelectItem(tree->favorites_root());
  QTest::qWait(50);
  // The reference: what the heartbeat sees when nothing happens.
  for (int run = 0; run < runs; ++run) Measure(&heartbeat, &idle, [] {});
  for (int run = 0; run < runs; ++run) {
    Measure(&heartbeat, &expand, [&] { window->RunCommand(kExpandAll); });
    Measure(&heartbeat, &collapse, [&] { window->RunCommand(kCollapseAll); });
  }

  // An album list of every album, as Latest shows it, then clicks on its
  // albums: each collapses the tree and reveals the album.
  const AlbumStore* store = window->album_store();
  ContentsView* view = window->contents_view();
  ContentsModel* contents = view->contents();
  view->SetContentsForm(false);
  contents->Reset(ContentsForm::kUnsortedAlbums);
  std::vector<ContentsItem> items;
  for (int row = 0; row < store->size(); ++row) {
    items.push_back(
        {store->DisplayName(row), store->Record(row), kLatestImage});
  }
  contents->AddItems(std::move(items));
  window->browse()->SetAlbumList(true, ListSource::kLatest);
  QTest::qWait(100);
  const auto click_row = [&](int row) {
    const QRect place = view->visualRect(contents->index(row));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      place.center());
  };
  for (int run = 0; run < runs; ++run) {
    Measure(&heartbeat, &click, [&] { click_row(run % 10); });
  }
  for (int run = 0; run < runs; ++run) {
    window->RunCommand(kExpandAll);
    QTest::qWait(50);
    Measure(&heartbeat, &click_expanded, [&] { click_row(10 + run % 10); });
  }

  // The Music thumbnail grid of every album.
  for (int run = 0; run < runs; ++run) {
    tree->SelectItem(tree->favorites_root());
    QTest::qWait(50);
    Measure(
        &heartbeat, &grid, [&] { tree->SelectItem(tree->music_root()); }, 300);
  }

  std::printf("albums %d %d\n", store->size(),
              tree->tree_model()->rowCount(tree->music_root()));
  Print("idle", idle);
  Print("first_load", first_load);
  Print("load", load);
  Print("expand", expand);
  Print("collapse", collapse);
  Print("click", click);
  Print("click_expanded", click_expanded);
  Print("grid", grid);
  std::printf("peak %ld 0\n", PeakKilobytes());
  std::printf("peak_loads %ld 0\n", peak_after_loads);
  std::fflush(stdout);
  _exit(0);  // what is measured ends here, not the teardown
}

struct Results {
  int albums = 0;
  int artists = 0;
  std::vector<std::pair<std::string, std::pair<double, double>>> figures;
  double Blocked(const std::string& name) const {
    for (const auto& figure : figures) {
      if (figure.first == name) return figure.second.first;
    }
    return 0;
  }
  double Call(const std::string& name) const {
    for (const auto& figure : figures) {
      if (figure.first == name) return figure.second.second;
    }
    return 0;
  }
};

Results RunSize(const char* self, const std::string& root, int runs) {
  Results results;
  const std::string command = std::string("'") + self + "' --child '" + root +
                              "' " + std::to_string(runs) + " 2>/dev/null";
  FILE* child = popen(command.c_str(), "r");
  if (child == nullptr) return results;
  char line[256];
  while (std::fgets(line, sizeof line, child) != nullptr) {
    char name[64];
    double a = 0, b = 0;
    if (std::sscanf(line, "%63s %lf %lf", name, &a, &b) != 3) continue;
    if (std::strcmp(name, "albums") == 0) {
      results.albums = static_cast<int>(a);
      results.artists = static_cast<int>(b);
    } else {
      results.figures.push_back({name, {a, b}});
    }
  }
  if (pclose(child) != 0) std::fprintf(stderr, "child failed\n");
  return results;
}

}  // namespace
}  // namespace vellumix::bench

int main(int argc, char** argv) {
  using namespace vellumix;
  using namespace vellumix::bench;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc == 4 && std::string(argv[1]) == "--child") {
    return RunChild(argc, argv, std::stoi(argv[3]));
  }
  BenchFlags flags(argc, argv);
  const std::vector<int> sizes =
      flags.Numbers("--albums", {20000, 50000, 100000});
  const int tracks = flags.Number("--tracks", 12);
  const int runs = flags.Number("--runs", 5);
  const std::string keep = flags.Text("--keep", "");
  if (!flags.Valid("view_benchmark [--albums 20000,50000,100000] "
                   "[--tracks 12] [--runs 5] [--keep FOLDER]")) {
    return 2;
  }
  QTemporaryDir home(QDir::tempPath() +
                     QStringLiteral("/vellumix-view-XXXXXX"));
  const std::string base = home.path().toStdString();
  UsePrivateHome(base);

  std::vector<Results> all;
  for (int albums : sizes) {
    const std::string root = (keep.empty() ? base : keep) + "/music-" +
                             std::to_string(albums) + "x" +
                             std::to_string(tracks);
    if (!QDir(QString::fromStdString(root)).exists()) {
      CollectionOptions options;
      options.albums = albums;
      options.tracks = tracks;
      std::fprintf(stderr, "generating %d albums of %d tracks\n", albums,
                   tracks);
      GenerateCollection(root, options);
    }
    Configure("view", root);
    all.push_back(RunSize(argv[0], root, runs));
    if (keep.empty()) QDir(QString::fromStdString(root)).removeRecursively();
  }

  static const char* const kNames[][2] = {
      {"idle", "nothing (the heartbeat's own noise)"},
      {"first_load", "start to a full library (scan)"},
      {"load", "Refresh to store, tree and index"},
      {"expand", "Expand All"},
      {"collapse", "Collapse All"},
      {"click", "album-list click, one artist open"},
      {"click_expanded", "album-list click after Expand All"},
      {"grid", "Music thumbnail grid"},
  };
  std::printf("%-36s", "medians: blocked / call, ms");
  for (const Results& results : all) {
    std::printf("  %6d albums %5d artists", results.albums, results.artists);
  }
  std::printf("\n");
  for (const auto& name : kNames) {
    std::printf("%-36s", name[1]);
    for (const Results& results : all) {
      std::printf("  %9.1f / %9.1f       ", results.Blocked(name[0]),
                  results.Call(name[0]));
    }
    std::printf("\n");
  }
  for (const char* peak : {"peak_loads", "peak"}) {
    std::printf("%-36s", std::strcmp(peak, "peak") == 0
                             ? "peak resident memory, MB"
                             : "peak after the loads, MB");
    for (const Results& results : all) {
      std::printf("  %9.1f                   ", results.Blocked(peak) / 1024.0);
    }
    std::printf("\n");
  }
  // Growth against the library's: a ratio near the albums' ratio is linear.
  for (size_t i = 1; i < all.size(); ++i) {
    const Results& small = all[i - 1];
    const Results& large = all[i];
    if (small.albums == 0) continue;
    std::printf(
        "from %d to %d albums (%.2fx albums, %.2fx artists):\n", small.albums,
        large.albums, static_cast<double>(large.albums) / small.albums,
        static_cast<double>(large.artists) / std::max(1, small.artists));
    for (const auto& name : kNames) {
      const double before = small.Blocked(name[0]);
      std::printf("  %-34s blocked %.2fx\n", name[1],
                  before > 0 ? large.Blocked(name[0]) / before : 0.0);
    }
  }
  return 0;
}
