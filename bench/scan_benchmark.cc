// SPDX-License-Identifier: GPL-3.0-or-later
// Times a full library load (scan, store, tree, track index) against `find`
// and a plain readdir walker on one and on eight threads over the same tree,
// the longest block of the window thread during the load, and a cached
// start against a start with an empty library. Prints ratios, and the
// memory of one scanning start and of the Refreshes after it.
//
//   scan_benchmark [--albums N] [--tracks M] [--shape nested|flat|deep]
//                  [--keep FOLDER] [--loads 5] [--starts 9] [--refreshes 6]
//                  [--only all|memory]
//
// The walker, the scan's walk alone and the memory figures each come from a
// child process: a process that loaded before keeps the heap it grew.
#include <malloc.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/album_list_commands.h"
#include "app/commands.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "bench_flags.h"
#include "bench_support.h"
#include "common/shell.h"
#include "dialogs/prompter.h"
#include "generate_collection.h"
#include "heartbeat.h"
#include "library/album_store.h"
#include "library/library_loader.h"
#include "library/list_entry.h"
#include "library/scan.h"
#include "library/search.h"
#include "library/temp_folder.h"
#include "readdir_walker.h"
#include "settings/settings.h"

namespace vellumix::bench {
namespace {

// An empty library's start ends in the "No files found" dialog; nobody is
// there to answer it.
void CloseDialogsWith(QTimer* timer) {
  QObject::connect(timer, &QTimer::timeout, [] {
    if (auto* dialog =
            qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      dialog->reject();
    }
  });
  timer->start(20);
}

double TimeFind(const std::string& root) {
  const std::string command = "find '" + root + "' -type d > /dev/null";
  QElapsedTimer timer;
  timer.start();
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "find failed\n");
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// In a process of its own, so that the walker's memory is not counted as
// the program's.
double TimeWalker(const char* self, const std::string& root, int threads,
                  const char* mode = "--walk-child") {
  const std::string command = std::string("'") + self + "' " + mode + " '" +
                              root + "' " + std::to_string(threads);
  FILE* child = popen(command.c_str(), "r");
  double ms = 0;
  if (child == nullptr || std::fscanf(child, "%lf", &ms) != 1) {
    std::fprintf(stderr, "walker failed\n");
  }
  if (child != nullptr) pclose(child);
  return ms;
}

long ResidentKilobytes(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(field)) {
      return line.mid(static_cast<qsizetype>(std::strlen(field)))
          .trimmed()
          .split(' ')
          .front()
          .toLong();
    }
  }
  return -1;
}

// From Refresh to a complete store, tree and track index, with the time at
// which the scan ended and the tree was built; the longest blocks of the
// window thread during the scan and during the whole load.
struct Load {
  double scanned = 0;
  double ready = 0;
  double indexed = 0;
  double blocked_scanning = 0;
  double blocked = 0;
};

Load TimeFullLoad(MainWindow* window) {
  Heartbeat heartbeat;
  QSignalSpy ready(window, &MainWindow::libraryReady);
  QSignalSpy finished(window->loader(), &LibraryLoader::scanFinished);
  QSignalSpy indexed(window->loader(), &LibraryLoader::trackIndexWritten);
  Load load;
  QElapsedTimer timer;
  // The block of the tree build is still open when the window says it is
  // ready: what the heartbeat saw until then is the scan's.
  const QMetaObject::Connection on_ready =
      QObject::connect(window, &MainWindow::libraryReady, [&] {
        load.ready = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        load.blocked_scanning = heartbeat.LongestMs();
      });
  const auto on_rows = [&] {
    load.scanned = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  };
  const QMetaObject::Connection on_insert = QObject::connect(
      window->album_store(), &QAbstractItemModel::rowsInserted, on_rows);
  const QMetaObject::Connection on_layout = QObject::connect(
      window->album_store(), &QAbstractItemModel::layoutChanged, on_rows);
  heartbeat.Start();
  timer.start();
  window->RunCommand(kRefresh);
  while (ready.isEmpty()) ready.wait(60000);
  while (indexed.isEmpty()) indexed.wait(60000);
  load.indexed = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  load.blocked = heartbeat.LongestMs();
  QObject::disconnect(on_ready);
  QObject::disconnect(on_insert);
  QObject::disconnect(on_layout);
  if (finished.count() != 1)
    std::fprintf(stderr, "%d completions\n", int(finished.count()));
  return load;
}

}  // namespace
}  // namespace vellumix::bench

namespace vellumix::bench {
namespace {

double MonotonicMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e3 +
         static_cast<double>(now.tv_nsec) / 1e6;
}

// Prints the moment the MainWindow is first exposed and ends the process:
// the start is what is measured, not what follows (an empty library's
// "No files found" dialog) nor the teardown.
class ExposedTimer : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && watched->isWindowType()) {
      auto* window = static_cast<QWindow*>(watched);
      if (window->isExposed() &&
          qobject_cast<MainWindow*>(QWidget::find(window->winId()))) {
        std::printf("%f\n", MonotonicMs());
        std::fflush(stdout);
        _exit(0);
      }
    }
    return false;
  }
};

// A whole start in a process of its own, as the program makes it:
// libraries, the album cache read ahead, QApplication, settings, the
// library load, the window shown.
int RunStartChild(int argc, char** argv, const std::string& program) {
  auto heap_growth = std::make_unique<StartupHeapGrowth>();
  int32_t remove_the = 0;
  SettingsStore(program).SettingAccess(Access::kRead, "RemoveThe", &remove_the);
  auto ahead = std::make_shared<AlbumCacheReadAhead>(AlbumCachePath(program),
                                                     remove_the == 1);
  QApplication app(argc, argv);
  ExposedTimer exposed;
  app.installEventFilter(&exposed);
  QTimer closer;
  CloseDialogsWith(&closer);
  NoShell shell;
  SilentPrompter prompter;
  std::unique_ptr<MainWindow> window =
      StartBenchProgram(program, {&shell, &prompter}, std::move(ahead));
  heap_growth.reset();
  QTest::qWait(10000);
  _exit(1);  // never exposed
}

// From the fork to the window exposed, in ms.
double TimeStartProcess(const char* self, const std::string& program) {
  // Each start follows one that reached its library: a child ends when its
  // window shows, and an empty library is never ready, so the guard would
  // otherwise skip its write in every later start of that program.
  SettingsStore(program).WriteNumber("Startup", 1);
  const std::string command =
      std::string("'") + self + "' --start-child " + program + " 2>/dev/null";
  const double started = MonotonicMs();
  FILE* child = popen(command.c_str(), "r");
  double exposed = 0;
  if (child == nullptr || std::fscanf(child, "%lf", &exposed) != 1) {
    std::fprintf(stderr, "child failed\n");
  }
  if (child != nullptr) pclose(child);
  return exposed - started;
}

// Resident set and its peak, in kB, from /proc/self/status,
// and what the heap holds in use and free.
struct Memory {
  long resident = 0;
  long peak = 0;
  long heap_used = 0;
  long heap_free = 0;
};

Memory MemoryNow() {
  const struct mallinfo2 heap = mallinfo2();
  return {ResidentKilobytes("VmRSS:"), ResidentKilobytes("VmHWM:"),
          static_cast<long>((heap.uordblks + heap.hblkhd) / 1024),
          static_cast<long>(heap.fordblks / 1024)};
}

// Lets the peak start again from what is resident now.
void ResetPeak() {
  FILE* refs = std::fopen("/proc/self/clear_refs", "w");
  if (refs == nullptr) return;
  std::fputs("5", refs);
  std::fclose(refs);
}

// Runs the event loop until the resident set holds still: what the load's
// threads, the search's read of the new index and the delayed trims free
// is gone by then.
void Settle() {
  QElapsedTimer timer;
  timer.start();
  long last = ResidentKilobytes("VmRSS:");
  int still = 0;
  while (timer.elapsed() < 10000) {
    QTest::qWait(100);
    const long now = ResidentKilobytes("VmRSS:");
    still = std::abs(now - last) <= std::max(64L, last / 500) ? still + 1 : 0;
    last = now;
    if (still >= 8 && timer.elapsed() >= 1500) return;
  }
}

// Waits until the current load's library is ready and its index written.
bool AwaitLoad(QSignalSpy* ready, QSignalSpy* indexed) {
  for (int i = 0; i < 6 && ready->isEmpty(); ++i) ready->wait(10000);
  for (int i = 0; i < 6 && indexed->isEmpty(); ++i) indexed->wait(10000);
  return !ready->isEmpty() && !indexed->isEmpty();
}

// Whether what a load makes ahead for the first search, the albums'
// directory and the index read, is there: a load that lost it would look
// 30 % lighter at 100k albums.
bool MadeAhead(MainWindow* window) {
  const std::string index = TrackIndexPath(window->store().program_name());
  return window->album_lists()->directory()->ready() &&
         window->album_lists()->index_cache()->Peek(index) != nullptr;
}

// One start that scans, in a process of its own, then `refreshes` Refreshes;
// prints the resident set and the peak (kB) after each, the peak of each
// Refresh on its own.
int RunMemoryChild(int argc, char** argv, const std::string& program,
                   int refreshes) {
  // The heap is set up as the program's own start sets it up.
  auto heap_growth = std::make_unique<StartupHeapGrowth>();
  QApplication app(argc, argv);
  QTimer closer;
  CloseDialogsWith(&closer);
  NoShell shell;
  SilentPrompter prompter;
  std::unique_ptr<MainWindow> window =
      StartBenchProgram(program, {&shell, &prompter});
  heap_growth.reset();
  if (!window) return 1;
  QSignalSpy ready(window.get(), &MainWindow::libraryReady);
  QSignalSpy indexed(window->loader(), &LibraryLoader::trackIndexWritten);
  const bool empty = program != "bench";
  if (empty) {
    Settle();  // an empty library is never ready
  } else if (!AwaitLoad(&ready, &indexed)) {
    return 1;
  } else {
    Settle();
  }
  Memory memory = MemoryNow();
  std::printf("%d %ld %ld %ld %ld %d\n", window->album_store()->size(),
              memory.resident, memory.peak, memory.heap_used, memory.heap_free,
              empty || MadeAhead(window.get()));
  for (int run = 0; run < refreshes && !empty; ++run) {
    ready.clear();
    indexed.clear();
    ResetPeak();
    window->RunCommand(kRefresh);
    if (!AwaitLoad(&ready, &indexed)) return 1;
    Settle();
    memory = MemoryNow();
    std::printf("%d %ld %ld %ld %ld %d\n", window->album_store()->size(),
                memory.resident, memory.peak, memory.heap_used,
                memory.heap_free, MadeAhead(window.get()));
  }
  std::fflush(stdout);
  _exit(0);  // the teardown is not measured
}

// The rows a memory child printed: albums, then resident, peak, heap in use
// and heap free in kB, and 1 when the first search's work was made ahead.
std::vector<std::vector<long>> RunMemoryProcess(const char* self,
                                                const std::string& program,
                                                int refreshes) {
  // SCAN_BENCH_WRAP names a tool that runs the scanning child, such as
  // heaptrack or valgrind --tool=massif, to see where its peak comes from.
  const char* wrap = std::getenv("SCAN_BENCH_WRAP");
  const std::string tool =
      wrap != nullptr && program == "bench" ? std::string(wrap) + " " : "";
  const std::string command = tool + "'" + self + "' --memory-child " +
                              program + " " + std::to_string(refreshes) +
                              " 2>/dev/null";
  std::vector<std::vector<long>> rows;
  FILE* child = popen(command.c_str(), "r");
  if (child == nullptr) return rows;
  // A tool's own lines are passed over.
  char line[512];
  while (std::fgets(line, sizeof line, child) != nullptr) {
    long albums = 0, resident = 0, peak = 0, used = 0, free = 0, ahead = 0;
    char end = 0;
    if (std::sscanf(line, "%ld %ld %ld %ld %ld %ld%c", &albums, &resident,
                    &peak, &used, &free, &ahead, &end) == 7 &&
        end == '\n') {
      rows.push_back({albums, resident, peak, used, free, ahead});
    }
  }
  if (pclose(child) != 0) std::fprintf(stderr, "memory child failed\n");
  return rows;
}

double Megabytes(long kilobytes) {
  return static_cast<double>(kilobytes) / 1024.0;
}

// The memory of one scanning start in a fresh process, against an empty
// library's start, and of the Refreshes that follow it.
void ReportMemory(const char* self, int refreshes) {
  const std::vector<std::vector<long>> empty =
      RunMemoryProcess(self, "bench-empty", 0);
  const std::vector<std::vector<long>> rows =
      RunMemoryProcess(self, "bench", refreshes);
  if (rows.empty() || empty.empty()) {
    std::printf("memory                 (child failed)\n");
    return;
  }
  const long albums = std::max(1L, rows[0][0]);
  const long base = empty[0][1];
  const auto per_album = [&](long kilobytes) {
    return static_cast<double>(kilobytes - base) * 1024.0 /
           static_cast<double>(albums);
  };
  std::printf("empty library's start  %8.1f MB resident\n", Megabytes(base));
  std::printf(
      "scanning start         %8.1f MB resident after the load, peak %.1f "
      "MB (heap %.1f MB in use, %.1f MB free)\n",
      Megabytes(rows[0][1]), Megabytes(rows[0][2]), Megabytes(rows[0][3]),
      Megabytes(rows[0][4]));
  std::printf(
      "  per album over empty %8.0f B resident, peak %.0f B   ratio %.2f\n",
      per_album(rows[0][1]), per_album(rows[0][2]),
      per_album(rows[0][2]) / std::max(1.0, per_album(rows[0][1])));
  std::printf(
      "  peak / resident      %8.2f   (goal at most 1.40)\n",
      static_cast<double>(rows[0][2]) / static_cast<double>(rows[0][1]));
  const auto note_lost = [](const std::vector<long>& row) {
    if (row[5] == 0) {
      std::printf("  (the directory or the index was not made ahead)\n");
    }
  };
  note_lost(rows[0]);
  for (size_t run = 1; run < rows.size(); ++run) {
    std::printf(
        "refresh %-2zu             %8.1f MB resident, peak %.1f MB (heap %.1f "
        "MB in use, %.1f MB free)\n",
        run, Megabytes(rows[run][1]), Megabytes(rows[run][2]),
        Megabytes(rows[run][3]), Megabytes(rows[run][4]));
    note_lost(rows[run]);
  }
  if (rows.size() > 2) {
    const std::vector<long>& first = rows[1];
    const std::vector<long>& last = rows.back();
    std::printf(
        "  last / first refresh %8.3f resident, %.3f peak   (goal within "
        "1.03)\n",
        static_cast<double>(last[1]) / static_cast<double>(first[1]),
        static_cast<double>(last[2]) / static_cast<double>(first[2]));
    std::printf(
        "  refresh peak / start's peak %.2f, resident / start's resident "
        "%.2f\n",
        static_cast<double>(last[2]) / static_cast<double>(rows[0][2]),
        static_cast<double>(last[1]) / static_cast<double>(rows[0][1]));
  }
}

}  // namespace
}  // namespace vellumix::bench

int main(int argc, char** argv) {
  using namespace vellumix;
  using namespace vellumix::bench;
  if (argc == 4 && std::string(argv[1]) == "--walk-child") {
    QElapsedTimer timer;
    timer.start();
    WalkFolders(argv[2], std::stoi(argv[3]));
    std::printf("%f\n", static_cast<double>(timer.nsecsElapsed()) / 1e6);
    return 0;
  }
  if (argc == 4 && std::string(argv[1]) == "--scan-child") {
    const ScanSettings settings{{"*.mp3", "*.flac"}, {"# OST", "# Various"}, 1};
    size_t albums = 0;
    QElapsedTimer timer;
    timer.start();
    ScanRoot(
        argv[2], settings, {},
        [&albums](ScanBatch batch) { albums += batch.size(); },
        std::stoi(argv[3]));
    std::printf("%f %zu\n", static_cast<double>(timer.nsecsElapsed()) / 1e6,
                albums);
    return 0;
  }
  if (argc == 4 && std::string(argv[1]) == "--memory-child") {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return RunMemoryChild(argc, argv, argv[2], std::stoi(argv[3]));
  }
  if (argc == 3 && std::string(argv[1]) == "--start-child") {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return RunStartChild(argc, argv, argv[2]);
  }
  BenchFlags flags(argc, argv);
  CollectionOptions options;
  options.albums = flags.Number("--albums", 20000);
  options.tracks = flags.Number("--tracks", options.tracks);
  const std::string shape =
      flags.Choice("--shape", "nested", {"nested", "flat", "deep"});
  options.shape = shape == "flat"   ? Shape::kFlat
                  : shape == "deep" ? Shape::kDeep
                                    : Shape::kNested;
  const std::string keep = flags.Text("--keep", "");
  const int load_runs = flags.Number("--loads", 5);
  const int start_runs = flags.Number("--starts", 9);
  const int refreshes = flags.Number("--refreshes", 6);
  const bool memory_only =
      flags.Choice("--only", "all", {"all", "memory"}) == "memory";
  if (!flags.Valid("scan_benchmark [--albums N] [--tracks M] "
                   "[--shape nested|flat|deep] [--keep FOLDER] [--loads 5] "
                   "[--starts 9] [--refreshes 6] [--only all|memory]")) {
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home(QDir::tempPath() +
                     QStringLiteral("/vellumix-bench-XXXXXX"));
  const std::string base = home.path().toStdString();
  UsePrivateHome(base);
  QApplication app(argc, argv);
  QTimer closer;
  CloseDialogsWith(&closer);

  const std::string root = keep.empty() ? base + "/music" : keep;
  if (!QDir(QString::fromStdString(root)).exists()) {
    std::printf("generating %d albums of %d tracks in %s\n", options.albums,
                options.tracks, root.c_str());
    GenerateCollection(root, options);
  }
  const std::string empty_root = base + "/empty";
  QDir().mkpath(QString::fromStdString(empty_root));

  NoShell shell;
  SilentPrompter prompter;
  const Services services{&shell, &prompter};
  ConfigureGeneratedLibrary("bench", root, 0);
  ConfigureGeneratedLibrary("bench-empty", empty_root, 0);
  if (memory_only) {
    TimeFind(root);  // warm the cache
    // The start measured follows one that left its album cache and track
    // index, as any start but the first does.
    RunMemoryProcess(argv[0], "bench", 0);
    ReportMemory(argv[0], refreshes);
    return 0;
  }

  TimeFind(root);  // warm the cache
  std::vector<double> finds, walks1, walks8, scan_walks, scans, readies, loads,
      scan_blocks, blocks;
  std::unique_ptr<MainWindow> window = StartBenchProgram("bench", services);
  // The first load's index lands before the timed loads, or the first of
  // them would take its signal for its own.
  QSignalSpy first_index(window->loader(), &LibraryLoader::trackIndexWritten);
  QSignalSpy(window.get(), &MainWindow::libraryReady).wait(60000);
  while (first_index.isEmpty()) first_index.wait(60000);
  for (int run = 0; run < load_runs; ++run) {
    finds.push_back(TimeFind(root));
    walks1.push_back(TimeWalker(argv[0], root, 1));
    walks8.push_back(TimeWalker(argv[0], root, 8));
    scan_walks.push_back(TimeWalker(argv[0], root, 8, "--scan-child"));
    const Load load = TimeFullLoad(window.get());
    scans.push_back(load.scanned);
    readies.push_back(load.ready);
    loads.push_back(load.indexed);
    scan_blocks.push_back(load.blocked_scanning);
    blocks.push_back(load.blocked);
  }
  const int albums = window->album_store()->size();
  window->RunCommand(kExit);  // writes the album cache
  window.reset();

  ConfigureGeneratedLibrary("bench", root, 1);
  std::vector<double> cached, empty;
  for (int run = 0; run < start_runs; ++run) {
    cached.push_back(TimeStartProcess(argv[0], "bench"));
    empty.push_back(TimeStartProcess(argv[0], "bench-empty"));
  }
  std::printf("albums found           %d\n", albums);
  std::printf("find -type d           %8.1f ms\n", Median(finds));
  std::printf("readdir walker, 1 thr  %8.1f ms\n", Median(walks1));
  std::printf("readdir walker, 8 thr  %8.1f ms\n", Median(walks8));
  std::printf("the scan's walk alone   %8.1f ms   (8 threads, no store)\n",
              Median(scan_walks));
  std::printf(
      "scan+store+tree+index  %8.1f ms   ratio %.2f to find, %.2f to the "
      "8-thread walker\n",
      Median(loads), Median(loads) / Median(finds),
      Median(loads) / Median(walks8));
  std::printf("  last batch in store  %8.1f ms, tree built at %.1f ms\n",
              Median(scans), Median(readies));
  std::printf("longest block, scan    %8.1f ms (median of the runs' longest)\n",
              Median(scan_blocks));
  std::printf("longest block, load    %8.1f ms (with tree and view)\n",
              Median(blocks));
  std::printf("start from cache       %8.1f ms\n", Median(cached));
  std::printf("start, empty library   %8.1f ms   ratio %.2f\n", Median(empty),
              Median(cached) / Median(empty));
  ConfigureGeneratedLibrary("bench", root, 0);
  ReportMemory(argv[0], refreshes);
  return 0;
}
