// Measures how long the window thread is blocked at a time while an album
// of 500 tracks is listed and while the first screen of a thumbnail grid of
// 5,000 albums fills with pictures, from the covers and from the thumbnail
// cache: a 1 ms heartbeat timer records the longest gap between its ticks.
//
//   browse_benchmark [--albums N] [--tracks M]
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "app/album_tree_view.h"
#include "app/contents_view.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "bench_support.h"
#include "common/shell.h"
#include "dialogs/prompter.h"
#include "heartbeat.h"
#include "library/album_store.h"
#include "settings/settings.h"

namespace {

using namespace vellumix;
using bench::Heartbeat;
using bench::NoShell;
using bench::SilentPrompter;

void Touch(const std::string& path, const QByteArray& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  if (write(fd, bytes.constData(), static_cast<size_t>(bytes.size())) < 0) {
    std::perror("write");
  }
  close(fd);
}

}  // namespace

int main(int argc, char** argv) {
  int albums = 5000, tracks = 500;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::string(argv[i]) == "--albums") albums = std::stoi(argv[i + 1]);
    if (std::string(argv[i]) == "--tracks") tracks = std::stoi(argv[i + 1]);
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home(QDir::tempPath() +
                     QStringLiteral("/vellumix-browse-XXXXXX"));
  const std::string base = home.path().toStdString();
  bench::UsePrivateHome(base);
  QApplication app(argc, argv);

  QImage cover(500, 500, QImage::Format_RGB32);
  cover.fill(QColor(40, 90, 160));
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  cover.save(&buffer, "JPG", 90);
  const std::string root = base + "/music";
  for (int a = 0; a < albums; ++a) {
    const std::string folder = root + "/Artist " + std::to_string(a / 4) +
                               " - Album " + std::to_string(a);
    QDir().mkpath(QString::fromStdString(folder));
    Touch(folder + "/01 - x.mp3", {});
    Touch(folder + "/folder.jpg", jpeg);
  }
  const std::string big = root + "/000 Big - Album";
  QDir().mkpath(QString::fromStdString(big));
  for (int t = 0; t < tracks; ++t) {
    Touch(big + "/" + std::to_string(1000 + t) + " - Track.mp3", {});
  }

  const SettingsStore store("browse");
  int32_t version = 117, one = 1;
  store.SettingAccess(Access::kWrite, "Version", &version);
  store.SettingAccess(Access::kWrite, "Startup", &one);
  store.ReplaceList(SettingsList::kPaths, {root});
  store.ReplaceList(SettingsList::kFormats, {"*.mp3"});
  NoShell shell;
  SilentPrompter prompter;
  StartupOptions options;
  options.program_name = "browse";
  options.arguments = {"browse"};
  options.screen = QSize(1600, 1000);
  options.services = {&shell, &prompter};
  std::unique_ptr<MainWindow> window = StartUp(options);
  window->resize(1600, 1000);
  QSignalSpy ready(window.get(), &MainWindow::libraryReady);
  ready.wait(60000);
  if (!QTest::qWaitForWindowExposed(window.get())) return 1;

  Heartbeat heartbeat;
  AlbumTreeView* tree = window->album_tree();
  const int big_row = window->album_store()->FindAlbum("000 Big - Album");
  QElapsedTimer timer;
  heartbeat.Start();
  QTest::qWait(50);
  timer.start();
  tree->SelectItem(tree->tree_model()->AlbumIndex(big_row));
  const double list_call = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  QTest::qWait(200);
  std::printf("tracks listed          %d\n",
              window->contents_view()->contents()->size());
  std::printf("listing call           %8.1f ms\n", list_call);
  std::printf(
      "longest block          %8.1f ms (listing, paint, 200 ms after)\n",
      heartbeat.LongestMs());

  // The grid three times: decoding the JPEGs with no thumbnail cache to
  // write to (as before there was one), decoding them and filling the
  // cache, and from the cache.
  const std::string thumbnails = base + "/XDG_CACHE_HOME/thumbnails";
  Touch(thumbnails, {});  // a file where the folder would go: no cache
  struct Grid {
    double call = 0;
    double first_screen = 0;
    double blocked = 0;
    int visible = 0;
  };
  const auto list_grid = [&] {
    Grid grid;
    tree->SelectItem(tree->tree_model()->AlbumIndex(big_row));
    QTest::qWait(200);
    heartbeat.Start();
    QTest::qWait(50);
    timer.start();
    tree->SelectItem(tree->music_root());
    grid.call = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    ContentsModel* contents = window->contents_view()->contents();
    // The first screen: every item the view shows at the top.
    QCoreApplication::processEvents();
    for (int row = 0; row < contents->size(); ++row) {
      if (!window->contents_view()
               ->visualRect(contents->index(row))
               .intersects(window->contents_view()->viewport()->rect())) {
        break;
      }
      ++grid.visible;
    }
    while (true) {
      int shown = 0;
      for (int row = 0; row < grid.visible; ++row) {
        shown += contents->HasPicture(row);
      }
      if (shown == grid.visible) break;
      QTest::qWait(1);
    }
    grid.first_screen = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    grid.blocked = heartbeat.LongestMs();
    return grid;
  };
  const Grid plain = list_grid();
  unlink(thumbnails.c_str());
  const Grid filling = list_grid();
  const Grid cached = list_grid();
  std::printf("thumbnails listed      %d (first screen %d)\n",
              window->contents_view()->contents()->size(), plain.visible);
  std::printf("listing call           %8.1f ms\n", plain.call);
  std::printf("first screen pictured  %8.1f ms from the JPEGs\n",
              plain.first_screen);
  std::printf("  filling the cache    %8.1f ms   ratio %.2f\n",
              filling.first_screen, filling.first_screen / plain.first_screen);
  std::printf("  from the cache       %8.1f ms   ratio %.2f\n",
              cached.first_screen, cached.first_screen / plain.first_screen);
  std::printf("longest block          %8.1f ms (%.1f, %.1f)\n", plain.blocked,
              filling.blocked, cached.blocked);
  window->hide();
  return 0;
}
