// SPDX-License-Identifier: GPL-3.0-or-later
// Measures how long the window thread is blocked at a time while an album
// of 500 tracks is listed and while the first screen of a thumbnail grid of
// 5,000 albums fills with pictures, from the covers and from the thumbnail
// cache: a 1 ms heartbeat timer records the longest gap between its ticks.
// The first screen is timed from the call until a paint has drawn all of
// its pictures; medians of several runs. One picture alone, decoded from its
// JPEG and read from the cache on one thread, gives the floor of the first
// screens' ratio: the listing, the layout and the paints cost both the same.
//
//   browse_benchmark [--albums N] [--tracks M] [--runs R]
//                    [--covers flat|photo]   (one flat colour by default)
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
#include "bench_flags.h"
#include "bench_support.h"
#include "common/shell.h"
#include "covers/thumbnail_cache.h"
#include "dialogs/prompter.h"
#include "heartbeat.h"
#include "library/album_store.h"
#include "settings/settings.h"

namespace {

using namespace vellumix;
using bench::Heartbeat;
using bench::Median;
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

// Notes the paint of the viewport that first draws the first `visible`
// items with their pictures.
class PaintWatch : public QObject {
 public:
  PaintWatch(const ContentsModel* contents, QWidget* viewport)
      : contents_(contents) {
    viewport->installEventFilter(this);
  }
  void Arm(int visible) {
    visible_ = visible;
    done_ = false;
  }
  bool done() const { return done_; }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && visible_ > 0 && !done_ &&
        contents_->size() >= visible_) {
      done_ = true;
      for (int row = 0; row < visible_ && done_; ++row) {
        done_ = contents_->HasPicture(row);
      }
    }
    return false;
  }

 private:
  const ContentsModel* contents_;
  int visible_ = 0;
  bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  bench::BenchFlags flags(argc, argv);
  const int albums = flags.Number("--albums", 5000);
  const int tracks = flags.Number("--tracks", 500);
  const int runs = flags.Number("--runs", 7);
  const bool photos =
      flags.Choice("--covers", "flat", {"flat", "photo"}) == "photo";
  if (!flags.Valid("browse_benchmark [--albums N] [--tracks M] [--runs R] "
                   "[--covers flat|photo]")) {
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home(QDir::tempPath() +
                     QStringLiteral("/vellumix-browse-XXXXXX"));
  const std::string base = home.path().toStdString();
  bench::UsePrivateHome(base);
  QApplication app(argc, argv);

  QImage cover(500, 500, QImage::Format_RGB32);
  cover.fill(QColor(40, 90, 160));
  if (photos) {
    // Detail everywhere, as a photograph has: far more for the JPEG
    // decoder than one flat colour.
    for (int y = 0; y < cover.height(); ++y) {
      for (int x = 0; x < cover.width(); ++x) {
        const unsigned noise = (static_cast<unsigned>(x) * 2654435761u) ^
                               (static_cast<unsigned>(y) * 40503u);
        cover.setPixel(
            x, y,
            qRgb((x + (noise & 63)) & 255, (y * 3 + ((noise >> 8) & 63)) & 255,
                 ((x ^ y) + ((noise >> 16) & 63)) & 255));
      }
    }
  }
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  cover.save(&buffer, "JPG", 90);
  const std::string root = base + "/music";
  const auto album_folder = [&root](int a) {
    return root + "/Artist " + std::to_string(a / 4) + " - Album " +
           std::to_string(a);
  };
  for (int a = 0; a < albums; ++a) {
    const std::string folder = album_folder(a);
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
  options.screen = QSize(2560, 1440);
  options.services = {&shell, &prompter};
  std::unique_ptr<MainWindow> window = StartUp(options);
  // A first screen of 48 thumbnails of the default size.
  window->resize(2048, 1240);
  QSignalSpy ready(window.get(), &MainWindow::libraryReady);
  ready.wait(60000);
  if (!QTest::qWaitForWindowExposed(window.get())) return 1;

  Heartbeat heartbeat;
  AlbumTreeView* tree = window->album_tree();
  const int big_row = window->album_store()->FindAlbum("000 Big - Album");
  QElapsedTimer timer;
  heartbeat.Start();
  bench::RunEventsFor(50);
  timer.start();
  tree->SelectItem(tree->tree_model()->AlbumIndex(big_row));
  const double list_call = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  bench::RunEventsFor(200);
  std::printf("tracks listed          %d\n",
              window->contents_view()->contents()->size());
  std::printf("listing call           %8.1f ms\n", list_call);
  std::printf(
      "longest block          %8.1f ms (listing, paint, 200 ms after)\n",
      heartbeat.LongestMs());

  // The grid three ways: decoding the JPEGs with no thumbnail cache to
  // write to (as before there was one), decoding them into an empty cache,
  // and from the cache; one round of each first, uncounted, so that no
  // plugin or font loads in a measured run, then the rounds in turn, so
  // that a change in the machine's load falls on all three alike.
  const std::string thumbnails = base + "/XDG_CACHE_HOME/thumbnails";
  const QString thumbnail_folder = QString::fromStdString(thumbnails);
  const auto no_cache = [&] {
    QDir(thumbnail_folder).removeRecursively();
    Touch(thumbnails, {});  // a file where the folder would go
  };
  const auto empty_cache = [&] {
    QDir(thumbnail_folder).removeRecursively();
    unlink(thumbnails.c_str());
  };
  ContentsView* view = window->contents_view();
  ContentsModel* contents = view->contents();
  PaintWatch paints(contents, view->viewport());
  struct Grid {
    double call = 0;
    double first_screen = 0;
    double blocked = 0;
    int visible = 0;
  };
  const auto list_grid = [&] {
    Grid grid;
    tree->SelectItem(tree->tree_model()->AlbumIndex(big_row));
    bench::RunEventsFor(200);
    heartbeat.Start();
    bench::RunEventsFor(50);
    paints.Arm(0);
    timer.start();
    tree->SelectItem(tree->music_root());
    grid.call = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    // The first screen: every item the view shows at the top, once laid
    // out; the listing's own events run first.
    while (contents->size() == 0 ||
           !view->visualRect(contents->index(0))
                .intersects(view->viewport()->rect())) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    for (int row = 0; row < contents->size(); ++row) {
      if (!view->visualRect(contents->index(row))
               .intersects(view->viewport()->rect())) {
        break;
      }
      ++grid.visible;
    }
    paints.Arm(grid.visible);
    // Shown: a paint of the viewport has drawn every one of them.
    while (!paints.done()) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    grid.first_screen = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    grid.blocked = heartbeat.LongestMs();
    return grid;
  };
  no_cache();
  list_grid();
  empty_cache();
  list_grid();
  list_grid();
  std::vector<Grid> plain, filling, cached;
  for (int run = 0; run < runs; ++run) {
    no_cache();
    plain.push_back(list_grid());
    empty_cache();
    filling.push_back(list_grid());
    cached.push_back(list_grid());
  }
  const auto median = [](const std::vector<Grid>& grids, double Grid::*field) {
    std::vector<double> values;
    for (const Grid& grid : grids) values.push_back(grid.*field);
    return Median(std::move(values));
  };
  const double from_jpegs = median(plain, &Grid::first_screen);
  const double while_filling = median(filling, &Grid::first_screen);
  const double from_cache = median(cached, &Grid::first_screen);
  std::printf("thumbnails listed      %d (first screen %d), medians of %d\n",
              contents->size(), plain.front().visible, runs);
  std::printf("listing call           %8.1f ms\n", median(plain, &Grid::call));
  std::printf("first screen pictured  %8.1f ms from the JPEGs\n", from_jpegs);
  std::printf("  filling the cache    %8.1f ms   ratio %.2f\n", while_filling,
              while_filling / from_jpegs);
  std::printf("  from the cache       %8.1f ms   ratio %.2f\n", from_cache,
              from_cache / from_jpegs);
  std::printf("longest block          %8.1f ms (%.1f, %.1f)\n",
              median(plain, &Grid::blocked), median(filling, &Grid::blocked),
              median(cached, &Grid::blocked));
  std::printf("runs, from the JPEGs / from the cache:");
  for (int run = 0; run < runs; ++run) {
    std::printf(" %.1f/%.1f", plain[run].first_screen,
                cached[run].first_screen);
  }
  std::printf("\n");

  // As many pictures as the first screen shows, on this thread, one after
  // another, the ways the runs took them: decoded where no cache can be
  // written, and read from the cache that the last run left full (all the
  // covers are the same picture).
  std::vector<std::string> covers;
  for (int a = 0; a < std::min(albums, plain.front().visible); ++a) {
    covers.push_back(album_folder(a) + "/folder.jpg");
  }
  if (!covers.empty()) {
    const std::string unwritable = base + "/no-thumbnails";
    Touch(unwritable, {});
    const ThumbnailCache none(unwritable);
    const ThumbnailCache full(thumbnails);
    const int size = window->settings().thumb_size;
    const auto per_picture = [&](const ThumbnailCache& cache) {
      timer.start();
      for (const std::string& cover : covers) {
        if (LoadThumbnail(cover, size, cache).isNull()) {
          std::printf("no picture from %s\n", cover.c_str());
        }
      }
      return static_cast<double>(timer.nsecsElapsed()) / 1e6 /
             static_cast<double>(covers.size());
    };
    std::vector<double> decoded, cache_read;
    for (int run = 0; run < runs; ++run) {
      decoded.push_back(per_picture(none));
      cache_read.push_back(per_picture(full));
    }
    const double decode_ms = Median(decoded);
    const double read_ms = Median(cache_read);
    std::printf(
        "one picture alone      %8.3f ms from its JPEG, %.3f ms from the "
        "cache   ratio %.2f\n",
        decode_ms, read_ms, read_ms / decode_ms);
  }
  window->hide();
  return 0;
}
