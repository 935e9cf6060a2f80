// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the exports and the transfer on a generated collection: the text
// list of all albums, the HTML catalogue against `cp -r` of the same covers
// in the same run, and the longest time the window thread is blocked while
// the list and the catalogue are written and while tracks are transferred
// (a 1 ms heartbeat timer records the longest gap between its ticks).
//
//   export_benchmark [--albums N] [--tracks M] [--rounds R]
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <random>

#include "app/album_tree_view.h"
#include "app/commands.h"
#include "app/contents_view.h"
#include "app/export_commands.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "bench_flags.h"
#include "bench_support.h"
#include "heartbeat.h"
#include "library/album_store.h"
#include "settings/settings.h"

namespace {

using namespace vellumix;
using vellumix::bench::Heartbeat;

// Answers the pickers from a script.
class ScriptedPrompter : public bench::SilentPrompter {
 public:
  bool BrowseForFolder(QWidget*, std::string* folder) override {
    return Next(folder);
  }
  bool ChooseSaveFile(QWidget*, const std::string&, const std::string&,
                      const std::string&, std::string* path) override {
    return Next(path);
  }
  // Taken from the front, one for each picker shown, whichever kind it is. Filled before a command
  // runs; assigning a new list also drops answers left over.
  std::deque<std::string> answers;

 private:
  bool Next(std::string* out) {
    // With no answer left the picker counts as cancelled, and `out` stays as it was.
    if (answers.empty()) return false;
    *out = answers.front();
    answers.pop_front();
    return true;
  }
};

// Creates the file or empties an existing one; empty `bytes` leave a file of no length, as the
// small albums' tracks are.
void WriteBytes(const std::string& path, const QByteArray& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  if (write(fd, bytes.constData(), static_cast<size_t>(bytes.size())) < 0) {
    std::perror("write");
  }
  close(fd);
}

// A 500 x 500 cover that compresses like a photograph rather than a flat
// colour.
QByteArray CoverJpeg() {
  QImage cover(500, 500, QImage::Format_RGB32);
  // A fixed seed gives the same cover in each run, so that the amount of data does not vary
  // between measurements.
  std::mt19937 noise(7);
  for (int y = 0; y < 500; ++y) {
    // Writing whole QRgb values is right because Format_RGB32 keeps 32 bits a pixel.
    auto* line = reinterpret_cast<QRgb*>(cover.scanLine(y));
    for (int x = 0; x < 500; ++x) {
      const int n = static_cast<int>(noise() % 24);
      // Noise of 0 to 23 lies on a slow gradient. Red and green can pass 255 and wrap: at x = 499,
      // 249 + 23 = 272 becomes 16. Blue ends at 249 and carries no noise.
      line[x] = qRgb((x / 2 + n) % 256, (y / 2 + n) % 256, (x + y) / 4 % 256);
    }
  }
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  cover.save(&buffer, "JPG", 85);
  return jpeg;
}

double Seconds(const QElapsedTimer& timer) {
  return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

// The time includes starting the shell. A failing command is reported, but its time is returned
// all the same.
double RunShell(const std::string& command) {
  QElapsedTimer timer;
  timer.start();
  if (std::system(command.c_str()) != 0)
    std::fprintf(stderr, "%s failed\n", command.c_str());
  return Seconds(timer);
}

// Runs `command` and waits for its file work; the seconds it took.
double RunWork(MainWindow* window, int command, Heartbeat* heartbeat) {
  // Connected before the command runs, so that the spy is in place when the work ends.
  QSignalSpy finished(window->exports(), &ExportCommands::workFinished);
  QElapsedTimer timer;
  // What piled up while the bench itself ran a shell command is not the
  // command's block.
  bench::RunEventsFor(200);
  if (heartbeat) heartbeat->Start();
  timer.start();
  window->RunCommand(command);
  // Gives up after ten minutes; the seconds returned then are the wait, not the length of the
  // work.
  if (!finished.wait(600000)) std::fprintf(stderr, "work did not end\n");
  const double seconds = Seconds(timer);
  if (heartbeat) heartbeat->Stop();
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  bench::BenchFlags flags(argc, argv);
  const int albums = flags.Number("--albums", 20000);
  const int tracks = flags.Number("--tracks", 10);
  const int rounds = flags.Number("--rounds", 2);
  // Comes after the flags are read, since reading a flag is what makes its name known; earlier,
  // each would be reported as unknown.
  if (!flags.Valid("export_benchmark [--albums N] [--tracks M] [--rounds R]")) {
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Declared before the application and the window, so that it is destroyed after them and the
  // folder is still there while they shut down.
  QTemporaryDir home(QDir::tempPath() +
                     QStringLiteral("/vellumix-export-XXXXXX"));
  const std::string base = home.path().toStdString();
  bench::UsePrivateHome(base);
  QApplication app(argc, argv);

  const QByteArray jpeg = CoverJpeg();
  const std::string root = base + "/music";
  const std::string covers = base + "/covers";
  QDir().mkpath(QString::fromStdString(covers));
  for (int a = 0; a < albums; ++a) {
    // Four albums share an artist: album 5 becomes "Artist 1 - Album 5".
    const std::string folder = root + "/Artist " + std::to_string(a / 4) +
                               " - Album " + std::to_string(a);
    QDir().mkpath(QString::fromStdString(folder));
    for (int t = 1; t <= tracks; ++t) {
      WriteBytes(folder + "/" + std::to_string(10 + t) + " - Track " +
                     std::to_string(t) + ".mp3",
                 {});
    }
    WriteBytes(folder + "/folder.jpg", jpeg);
    // The reference copies the very same files.
    const std::string reference = covers + "/" + std::to_string(a);
    QDir().mkpath(QString::fromStdString(reference));
    // Hard links, so the covers take no second space on disk and both sides read the same cached
    // data. They lie outside `root`, so the library does not list them.
    if (link((folder + "/folder.jpg").c_str(),
             (reference + "/folder.jpg").c_str()) != 0) {
      std::perror("link");
    }
  }
  const std::string big = root + "/000 Big - Album";
  QDir().mkpath(QString::fromStdString(big));
  // 256 KiB for each of the 500 tracks, 125 MiB in all, so that the transfer has real data to
  // copy; the other albums' tracks are empty.
  const QByteArray track(256 * 1024, 'x');
  for (int t = 0; t < 500; ++t) {
    // The leading number repeats after 90 tracks, so track 90 starts with 10 again like track 0;
    // the number after "Track" keeps the file names distinct.
    WriteBytes(big + "/" + std::to_string(10 + t % 90) + " - Track " +
                   std::to_string(t) + ".mp3",
               track);
  }

  const SettingsStore store("export");
  int32_t version = 117, one = 1;
  store.SettingAccess(Access::kWrite, "Version", &version);
  store.SettingAccess(Access::kWrite, "Startup", &one);
  store.ReplaceList(SettingsList::kPaths, {root});
  store.ReplaceList(SettingsList::kFormats, {"*.mp3"});
  bench::NoShell shell;
  ScriptedPrompter prompter;
  StartupOptions options;
  options.program_name = "export";
  options.arguments = {"export"};
  options.screen = QSize(1600, 1000);
  // Pointers to objects declared before the window, which therefore outlive it.
  options.services = {&shell, &prompter};
  std::unique_ptr<MainWindow> window = StartUp(options);
  QSignalSpy ready(window.get(), &MainWindow::libraryReady);
  ready.wait(120000);
  if (!QTest::qWaitForWindowExposed(window.get())) return 1;
  std::printf("albums                 %d, covers of %lld bytes\n",
              window->album_store()->size(),
              static_cast<long long>(jpeg.size()));
  // Warm the cache for both sides; a glob of every cover would pass the
  // limit of a command line at 100,000 albums.
  RunShell("find '" + covers + "' -name folder.jpg -exec cat {} + > /dev/null");

  Heartbeat heartbeat;
  // Times keep the best round and blocks the worst. The start of 1e9 seconds gives way to the
  // first round, and there is at least one, as Number refuses a --rounds below 1.
  double best_text = 1e9, best_cp = 1e9, best_html = 1e9, html_block = 0,
         text_block = 0;
  for (int round = 0; round < rounds; ++round) {
    const std::string out = base + "/out" + std::to_string(round);
    QDir().mkpath(QString::fromStdString(out + "/html"));
    // One answer for the one picker this command shows; the catalogue gets its own below.
    prompter.answers = {out + "/list.txt"};
    best_text =
        std::min(best_text, RunWork(window.get(), kExportText, &heartbeat));
    text_block = std::max(text_block, heartbeat.LongestMs());
    // Run between the two exports of the same round, so that a change in the machine's load
    // touches both sides. The target does not exist yet, so cp makes it the copy itself instead of
    // nesting a folder inside.
    best_cp =
        std::min(best_cp, RunShell("cp -r '" + covers + "' '" + out + "/cp'"));
    prompter.answers = {out + "/html"};
    best_html =
        std::min(best_html, RunWork(window.get(), kExportHtml, &heartbeat));
    html_block = std::max(html_block, heartbeat.LongestMs());
    // Removed outside the timed parts, so that the rounds do not add up on disk.
    RunShell("rm -rf '" + out + "'");
  }
  std::printf("text list              %8.1f ms, longest block %.1f ms\n",
              best_text * 1e3, text_block);
  std::printf("cp -r of the covers    %8.3f s\n", best_cp);
  // Above 1 the catalogue took longer than the plain copy. The two best times may come from
  // different rounds.
  std::printf("HTML catalogue         %8.3f s  (%.2f x cp -r)\n", best_html,
              best_html / best_cp);
  std::printf("longest block          %8.1f ms (HTML export)\n", html_block);

  AlbumTreeView* tree = window->album_tree();
  tree->SelectItem(tree->tree_model()->AlbumIndex(
      window->album_store()->FindAlbum("000 Big - Album")));
  // The transfer works on the selected tracks, so the big album is listed first and all of it
  // selected.
  window->contents_view()->SelectAll();
  const std::string stick = base + "/stick";
  QDir().mkpath(QString::fromStdString(stick));
  prompter.answers = {stick};
  const double transfer = RunWork(window.get(), kTransferFiles, &heartbeat);
  // The second number is counted from the files found in the target folder, so it can be held
  // against the number of tracks listed.
  std::printf(
      "transfer of %d tracks  %8.3f s, %d copied\n",
      window->contents_view()->contents()->size(), transfer,
      static_cast<int>(
          QDir(QString::fromStdString(stick)).entryList(QDir::Files).size()));
  // RunWork started the heartbeat anew for the transfer, so this no longer speaks of the exports.
  std::printf("longest block          %8.1f ms (transfer)\n",
              heartbeat.LongestMs());
  window->hide();
  return 0;
}
