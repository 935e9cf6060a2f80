// SPDX-License-Identifier: GPL-3.0-or-later
// Measures Play, Enqueue and Create playlist of every album of a large
// library, selected in the Music thumbnail grid (Ctrl+A), each album handed
// over as its tracks:
//
//   play_benchmark [--albums 50000] [--tracks 12] [--runs 5]
//
// The library comes from an album cache and a track index written here, so
// that no folder needs to exist: the tracks come from the index. Each figure
// is the median of the runs of the longest time the window thread was
// blocked (a 1 ms heartbeat measures it) from Select all until the player
// got its file, with the call's whole time beside it.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/album_tree_view.h"
#include "app/commands.h"
#include "app/contents_view.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "bench_flags.h"
#include "bench_support.h"
#include "common/atomic_file.h"
#include "common/clock.h"
#include "heartbeat.h"
#include "library/album_store.h"
#include "library/temp_folder.h"
#include "settings/settings.h"

namespace {

using namespace vellumix;
using bench::Median;

// A player that takes whatever it is handed.
class CountingShell : public bench::NoShell {
 public:
  bool OpenFile(const std::string&, const std::string&) override {
    ++handed;
    return true;
  }
  bool Enqueue(const std::string&) override {
    ++handed;
    return true;
  }
  int handed = 0;
};

// Answers every save dialog with `path`.
class SavingPrompter : public bench::SilentPrompter {
 public:
  bool ChooseSaveFile(QWidget*, const std::string&, const std::string&,
                      const std::string&, std::string* chosen) override {
    *chosen = path;
    return true;
  }
  std::string path;
};

}  // namespace

int main(int argc, char** argv) {
  bench::BenchFlags flags(argc, argv);
  const int albums = flags.Number("--albums", 50000);
  const int tracks = flags.Number("--tracks", 12);
  const int runs = flags.Number("--runs", 5);
  if (!flags.Valid("play_benchmark [--albums N] [--tracks M] [--runs R]")) {
    return 2;
  }
  setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure as it comes
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home(QDir::tempPath() +
                     QStringLiteral("/vellumix-play-XXXXXX"));
  const std::string base = home.path().toStdString();
  bench::UsePrivateHome(base);
  QApplication app(argc, argv);

  // The library, names in the store's order; every fifth album FLAC.
  const std::string root = base + "/music";
  const uint32_t now = HighPart(SystemClock().FileTimeNow());
  std::string cache, index;
  for (int album = 0; album < albums; ++album) {
    const auto [artist, name, folder, flac] =
        bench::MakeNumberedAlbum(root, album);
    cache += artist + " - " + name + "\r\n" + folder + "\r\n" +
             (flac ? "1" : "0") + "\r\n" + std::to_string(now - 1000) +
             "\r\n";
    index += folder + "\r\n";
    // Listed in the folder's order, not by name.
    for (int t = tracks; t >= 1; --t) {
      index += "\\" + bench::Number(t, 2) + " - Track " + std::to_string(t) +
               (flac ? ".flac" : ".mp3") + "\r\n";
    }
  }
  bench::ConfigureGeneratedLibrary("bench", root, 1);
  if (PrepareTempFolder("bench") != TempFolderState::kUsable) {
    std::fprintf(stderr, "the temp folder cannot be used\n");
    return 1;
  }
  WriteFileAtomically(AlbumCachePath("bench"), cache);
  WriteFileAtomically(TrackIndexPath("bench"), index);

  CountingShell shell;
  SavingPrompter prompter;
  prompter.path = base + "/party.m3u";
  std::unique_ptr<MainWindow> window =
      bench::StartBenchProgram("bench", {&shell, &prompter});
  window->resize(1280, 900);
  window->show();
  if (!QTest::qWaitForWindowExposed(window.get())) return 1;
  AlbumTreeView* tree = window->album_tree();
  tree->SelectItem(tree->music_root());
  bench::RunEventsFor(500);
  ContentsView* view = window->contents_view();
  std::printf("albums %d, grid %d, tracks %d, index %.1f MB\n",
              window->album_store()->size(), view->contents()->size(),
              albums * tracks, static_cast<double>(index.size()) / 1e6);

  bench::Heartbeat heartbeat;
  // Select all and the command, until the player got its file.
  const auto measure = [&](int command, double* blocked) {
    view->clearSelection();
    bench::RunEventsFor(50);
    const int handed = shell.handed;
    heartbeat.Start();
    bench::RunEventsFor(20);
    QElapsedTimer timer;
    timer.start();
    window->RunCommand(kSelectAll);
    window->RunCommand(command);
    while (shell.handed == handed) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    bench::RunEventsFor(20);
    *blocked = heartbeat.LongestMs();
    heartbeat.Stop();
    return ms;
  };
  struct Case {
    const char* name;
    int command;
  };
  for (const Case& c : {Case{"play", kPlay}, Case{"enqueue", kEnqueue},
                        Case{"playlist", kCreatePlaylist}}) {
    std::vector<double> calls, blocks;
    for (int run = 0; run < runs; ++run) {
      double blocked = 0;
      calls.push_back(measure(c.command, &blocked));
      blocks.push_back(blocked);
    }
    std::printf(
        "%-8s  longest block %7.1f ms (goal < 20 ms, worst %.1f)  call "
        "%7.1f ms\n",
        c.name, Median(blocks), *std::max_element(blocks.begin(), blocks.end()),
        Median(calls));
  }
  std::printf("play queue %.1f MB\n",
              static_cast<double>(QFileInfo(QString::fromStdString(
                                                PlayQueuePath("bench")))
                                      .size()) /
                  1e6);
  window->hide();
  return 0;
}
