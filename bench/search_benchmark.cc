// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the search and Latest over a library of 20,000 albums of 12
// tracks, against grep on the same track index in the same invocation:
//
//   search_benchmark [--albums N] [--tracks M] [--runs R]
//
// The library comes from an album cache and a track index written here, so
// that no folder needs to exist. A search is timed from Enter to the filled
// list painted; a 1 ms heartbeat timer records the longest time the window
// thread was blocked meanwhile.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/album_list_commands.h"
#include "app/album_tree_view.h"
#include "app/contents_view.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "app/status_panes.h"
#include "bench_flags.h"
#include "bench_support.h"
#include "common/atomic_file.h"
#include "common/clock.h"
#include "heartbeat.h"
#include "library/album_store.h"
#include "library/library_files.h"
#include "library/temp_folder.h"
#include "settings/settings.h"

namespace {

using namespace vellumix;
using bench::Median;

double Ms(const QElapsedTimer& timer) {
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Runs `first | second` (second may be empty) with output to /dev/null and
// returns its wall time in milliseconds. A grep writing to /dev/null itself
// stops at the first match, so a full scan needs a second stage.
double TimePipeline(const std::vector<std::string>& first,
                    const std::vector<std::string>& second) {
  // Called in a forked child only and does not return. If the program cannot be started, _exit
  // ends the child without flushing the stdio buffers it inherited from the parent, which would
  // print their text twice.
  const auto exec = [](const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& word : command) {
      argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  };
  QElapsedTimer timer;
  timer.start();
  int pipe_fds[2] = {-1, -1};
  if (!second.empty() && pipe(pipe_fds) != 0) return -1;
  const int null_fd = open("/dev/null", O_WRONLY);
  const pid_t a = fork();
  if (a == 0) {
    // A lone command writes straight to /dev/null; the first of two writes into the pipe.
    dup2(second.empty() ? null_fd : pipe_fds[1], 1);
    if (!second.empty()) {
      close(pipe_fds[0]);
      close(pipe_fds[1]);
    }
    exec(first);
  }
  pid_t b = -1;
  if (!second.empty()) {
    b = fork();
    if (b == 0) {
      dup2(pipe_fds[0], 0);
      dup2(null_fd, 1);
      close(pipe_fds[0]);
      close(pipe_fds[1]);
      exec(second);
    }
    // The parent has to drop its own pipe ends. The second command reads until every write end is
    // closed, so one left open here would keep it, and the wait for it below, from ever finishing.
    close(pipe_fds[0]);
    close(pipe_fds[1]);
  }
  close(null_fd);
  int status;
  waitpid(a, &status, 0);
  // Both commands run side by side, and the time ends when the later one does. Without a second
  // command b is still -1 and there is nothing more to wait for.
  if (b > 0) waitpid(b, &status, 0);
  return Ms(timer);
}

}  // namespace

int main(int argc, char** argv) {
  bench::BenchFlags flags(argc, argv);
  const int albums = flags.Number("--albums", 20000);
  // The rare word is in track 3.
  const int tracks = flags.Number("--tracks", 12, 3);
  const int runs = flags.Number("--runs", 9);
  if (!flags.Valid("search_benchmark [--albums N] [--tracks M] [--runs R]")) {
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home(QDir::tempPath() +
                     QStringLiteral("/vellumix-search-XXXXXX"));
  const std::string base = home.path().toStdString();
  bench::UsePrivateHome(base);
  QApplication app(argc, argv);

  // The library: names in the store's order, folder times over ten years;
  // five tracks carry a rare word.
  const std::string root = base + "/music";
  const uint32_t now = HighPart(SystemClock().FileTimeNow());
  std::string cache, index;
  for (int album = 0; album < albums; ++album) {
    const auto [artist, name, folder, flac] =
        bench::MakeNumberedAlbum(root, album);
    const uint32_t time =
        now - 1000 - static_cast<uint32_t>((album * 7919u) % (520 * 1400));
    cache += artist + " - " + name + "\r\n" + folder + "\r\n" +
             (flac ? "1" : "0") + "\r\n" + std::to_string(time) + "\r\n";
    index += folder + "\r\n";
    for (int t = 1; t <= tracks; ++t) {
      const bool rare = album % (albums / 5 + 1) == 7 && t == 3;
      index += "\\" + bench::Number(t, 2) + " - Track " + std::to_string(t) +
               (rare ? " Zyzzyva" : "") + (flac ? ".flac" : ".mp3") + "\r\n";
    }
  }
  const SettingsStore store("bench");
  int32_t version = 117, one = 1;
  store.SettingAccess(Access::kWrite, "Version", &version);
  store.SettingAccess(Access::kWrite, "Startup", &one);
  store.SettingAccess(Access::kWrite, "Cache", &one);
  store.SettingAccess(Access::kWrite, "SchemeAlbum", &one);
  store.ReplaceList(SettingsList::kPaths, {root});
  store.ReplaceList(SettingsList::kFormats, {"*.mp3", "*.flac"});
  // The start-up makes the temp folder; the files written ahead need it now.
  if (PrepareTempFolder("bench") != TempFolderState::kUsable) {
    std::fprintf(stderr, "the temp folder cannot be used\n");
    return 1;
  }
  WriteFileAtomically(AlbumCachePath("bench"), cache);
  const std::string index_path = TrackIndexPath("bench");
  WriteFileAtomically(index_path, index);

  bench::NoShell shell;
  bench::SilentPrompter prompter;
  StartupOptions options;
  options.program_name = "bench";
  options.arguments = {"bench"};
  options.screen = QSize(1600, 1000);
  options.services = {&shell, &prompter};
  std::unique_ptr<MainWindow> window = StartUp(options);
  window->resize(1280, 900);
  window->show();
  if (!QTest::qWaitForWindowExposed(window.get())) return 1;
  // The index is read ahead once the library is ready; the user types the
  // first search meanwhile.
  {
    QElapsedTimer waited;
    waited.start();
    const auto& cache = window->album_lists()->index_cache();
    while (cache->Peek(index_path) == nullptr && waited.elapsed() < 2000) {
      QTest::qWait(1);
    }
    if (cache->Peek(index_path) != nullptr) {
      std::printf("index in memory %.0f ms after the window was shown\n",
                  Ms(waited));
    } else {
      std::printf("index not in memory %.0f ms after the window was shown\n",
                  Ms(waited));
    }
  }
  QTest::qWait(200);
  std::printf("albums %d, tracks %d, index %.1f MB, LANG=%s\n",
              window->album_store()->size(), albums * tracks,
              static_cast<double>(index.size()) / 1e6,
              getenv("LANG") ? getenv("LANG") : "");

  ContentsView* view = window->contents_view();
  AlbumListCommands* lists = window->album_lists();
  bench::Heartbeat heartbeat;
  // One search: Enter to the list filled and painted.
  const auto search = [&](const char* word, double* longest) {
    QSignalSpy listed(lists, &AlbumListCommands::searchListed);
    heartbeat.Start();
    bench::RunEventsFor(20);
    QElapsedTimer timer;
    timer.start();
    lists->Search(QString::fromUtf8(word));
    while (listed.isEmpty()) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    view->viewport()->repaint();
    const double ms = Ms(timer);
    // The rows below the first screen are laid out after it is painted.
    bench::RunEventsFor(200);
    *longest = heartbeat.LongestMs();
    return ms;
  };

  struct Case {
    const char* word;
    std::vector<std::string> grep;
    std::vector<std::string> sort;
    double target;
  };
  const std::vector<Case> cases = {
      {"zyzzyva",
       {"grep", "-F", "-i", "-c", "zyzzyva", index_path},
       {"cat"},
       0.5},
      {"track", {"grep", "-F", "-i", "track", index_path}, {"sort"}, 1.0},
  };
  // ripgrep, when there is one, as a second rare-word reference.
  const bool ripgrep =
      !QStandardPaths::findExecutable(QStringLiteral("rg")).isEmpty();
  bool first_search = true;
  for (const Case& c : cases) {
    double longest = 0, worst_block = 0;
    const double first = search(c.word, &longest);
    worst_block = longest;
    std::vector<double> ours, reference, rg;
    const bool with_rg = ripgrep && c.sort.size() == 1 && c.sort[0] == "cat";
    for (int run = 0; run < runs; ++run) {
      ours.push_back(search(c.word, &longest));
      worst_block = std::max(worst_block, longest);
      reference.push_back(TimePipeline(c.grep, c.sort));
      if (with_rg) {
        rg.push_back(TimePipeline({"rg", "-F", "-i", "-c", c.word, index_path},
                                  {"cat"}));
      }
    }
    const double mine = Median(ours), theirs = Median(reference);
    std::printf(
        "search %-8s items %7d  %s %7.1f ms (goal: as the next)  median "
        "%7.1f ms  grep %7.1f ms  ratio %.2f (goal <= %.1f)  longest block "
        "%.1f ms (goal <= 16)\n",
        c.word, view->contents()->size(),
        first_search ? "first search" : "first of word", first, mine, theirs,
        mine / theirs, c.target, worst_block);
    if (with_rg) {
      std::printf("search %-8s rg -F -i -c %7.1f ms  ratio %.2f\n", c.word,
                  Median(rg), mine / Median(rg));
    }
    first_search = false;
  }

  // Latest over the whole store.
  AlbumTreeView* tree = window->album_tree();
  std::vector<double> latest;
  for (int run = 0; run < runs; ++run) {
    tree->SelectItem(tree->music_root());
    QTest::qWait(10);
    QElapsedTimer timer;
    timer.start();
    tree->SelectItem(tree->latest_root());
    view->viewport()->repaint();
    latest.push_back(Ms(timer));
  }
  std::printf(
      "latest   items %6d  median %7.1f ms (goal <= 20 ms)  %s\n",
      view->contents()->size(), Median(latest),
      window->status_panes()->Text(kListCountPart).toUtf8().constData());
  window->hide();
  return 0;
}
