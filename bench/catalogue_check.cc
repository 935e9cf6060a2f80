// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the HTML catalogue of a 30-album collection through the real
// window, renders its page in headless Chromium and checks the picture:
// every album's cover shows in its own colour. The screenshot and the
// catalogue stay in the folder given, for a look by eye.
//
//   catalogue_check OUTPUT_FOLDER [CHROMIUM]
#include <unistd.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <cstdio>
#include <deque>

#include "app/commands.h"
#include "app/export_commands.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "bench_support.h"
#include "library/album_store.h"
#include "settings/settings.h"

namespace {

using namespace vellumix;

// Answers the folder picker with the path it was built with, so that the export runs without a
// dialog. The other questions keep the silent refusals of the base class.
class FolderPrompter : public bench::SilentPrompter {
 public:
  explicit FolderPrompter(std::string folder) : folder_(std::move(folder)) {}
  bool BrowseForFolder(QWidget*, std::string* folder) override {
    *folder = folder_;
    return true;
  }

 private:
  std::string folder_;
};

// Hues lie 12 degrees apart, so albums 0 to 29 get 0 to 348 and none repeats; album 30 would wrap
// to 0 again. At this saturation and value a step moves one channel by about 36 levels, more than
// twice the tolerance in CountColor, so no pixel counts for two albums.
QColor AlbumColor(int k) { return QColor::fromHsv(k * 12 % 360, 200, 230); }

void Save(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

// One flat colour at a high JPEG quality, so that the colour comes through decoding and scaling
// nearly unchanged and can be found in the screenshot.
QByteArray Cover(int k) {
  QImage cover(500, 500, QImage::Format_RGB32);
  cover.fill(AlbumColor(k));
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  cover.save(&buffer, "JPG", 95);
  return jpeg;
}

// Pixels of `image` within a small distance of `color`.
int CountColor(const QImage& image, QColor color) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor seen = image.pixelColor(x, y);
      // Each channel may be off by up to 11, which absorbs rounding in the JPEG and in the
      // browser's scaling.
      if (std::abs(seen.red() - color.red()) < 12 &&
          std::abs(seen.green() - color.green()) < 12 &&
          std::abs(seen.blue() - color.blue()) < 12) {
        ++count;
      }
    }
  }
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: catalogue_check OUTPUT_FOLDER [CHROMIUM]\n");
    return 2;
  }
  const QString output = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  const QString chromium =
      argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("chromium");
  // Has to be set before the QApplication is made, which picks its platform plugin then.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  const std::string base = output.toStdString() + "/home";
  // Deletes whatever the given folder held, so that an earlier run's screenshot cannot pass for
  // this one. It must come before UsePrivateHome, which creates its folders inside.
  QDir(output).removeRecursively();
  bench::UsePrivateHome(base);
  QApplication app(argc, argv);

  // Album 29 has no cover: the built-in picture shows instead.
  const QString root = QString::fromStdString(base) + QStringLiteral("/music");
  // Names with HTML's special characters and letters beyond ASCII, so that they pass through the
  // page on their way to the picture. They go to albums 0 to 3.
  const QStringList specials = {
      QStringLiteral("Tom & Jerry"), QStringLiteral("<Live> \"Bootleg\""),
      QStringLiteral("Ünïcödé Ørkester"), QStringLiteral("Sigur Rós")};
  for (int k = 0; k < 30; ++k) {
    const QString artist =
        k < specials.size() ? specials[k] : QStringLiteral("Artist %1").arg(k);
    // The letter changes every ten albums: album 12 lies in "Artist 12/B Album 12". The number at
    // the end is what finds the album's row again later.
    const QString folder =
        root + QStringLiteral("/%1/%2 Album %3")
                   .arg(artist, QChar(u'A' + k / 10), QString::number(k));
    QDir().mkpath(folder);
    const int tracks = k % 3 == 0 ? 25 : 10;
    for (int t = 1; t <= tracks; ++t) {
      Save(folder + QStringLiteral("/%1 - Song <%2> & Größe.mp3")
                        .arg(t, 2, 10, QLatin1Char('0'))
                        .arg(t),
           {});
    }
    if (k != 29) Save(folder + QStringLiteral("/folder.jpg"), Cover(k));
  }
  // The same name is given as program_name below, so that the started program reads these
  // settings.
  const SettingsStore store("catalogue");
  int32_t version = 117, one = 1;
  store.SettingAccess(Access::kWrite, "Version", &version);
  store.SettingAccess(Access::kWrite, "Startup", &one);
  store.SettingAccess(Access::kWrite, "SchemeAlbum", &one);
  store.ReplaceList(SettingsList::kPaths, {root.toStdString()});
  store.ReplaceList(SettingsList::kFormats, {"*.mp3"});
  const QString pages = output + QStringLiteral("/catalogue");
  QDir().mkpath(pages);
  bench::NoShell shell;
  FolderPrompter prompter(pages.toStdString());
  StartupOptions options;
  options.program_name = "catalogue";
  options.arguments = {"catalogue"};
  options.screen = QSize(1600, 1000);
  // Only pointers are handed over, so shell and prompter are declared before the window and
  // outlive it.
  options.services = {&shell, &prompter};
  std::unique_ptr<MainWindow> window = StartUp(options);
  QSignalSpy ready(window.get(), &MainWindow::libraryReady);
  if (!ready.wait(30000)) return 1;
  QSignalSpy finished(window->exports(), &ExportCommands::workFinished);
  window->RunCommand(kExportHtml);
  // The export goes on after RunCommand returns; waiting here keeps Chromium from opening a page
  // that is still being written.
  if (!finished.wait(30000)) return 1;
  // Copied out now because the album store goes away with the window.
  std::vector<std::string> names;
  for (int row = 0; row < window->album_store()->size(); ++row) {
    names.push_back(window->album_store()->DisplayName(row));
  }
  window.reset();

  const QString shot = output + QStringLiteral("/Vell1.png");
  // The screenshot takes in no more than the window, so its 5200 pixels of height must hold all 30
  // albums, about 173 pixels each. The profile lies in the output folder, apart from the user's
  // own.
  QStringList arguments = {
      QStringLiteral("--headless"),
      QStringLiteral("--disable-gpu"),
      QStringLiteral("--disable-quic"),
      QStringLiteral("--no-first-run"),
      QStringLiteral("--disable-background-networking"),
      QStringLiteral("--disable-component-update"),
      QStringLiteral("--disable-sync"),
      QStringLiteral("--hide-scrollbars"),
      QStringLiteral("--user-data-dir=") + output + QStringLiteral("/profile"),
      QStringLiteral("--window-size=800,5200"),
      QStringLiteral("--screenshot=") + shot,
      QStringLiteral("file://") + pages + QStringLiteral("/Vell1.html")};
  // Chromium refuses to start as root while its sandbox is on.
  if (geteuid() == 0) arguments.prepend(QStringLiteral("--no-sandbox"));
  QProcess browser;
  browser.start(chromium, arguments);
  // False after two minutes, and also when the browser could not be started.
  if (!browser.waitForFinished(120000)) return 1;
  QImage picture(shot);
  if (picture.isNull()) {
    std::fprintf(stderr, "no screenshot from %s\n", qPrintable(chromium));
    return 1;
  }
  int failures = 0;
  for (int k = 0; k < 29; ++k) {
    // The store row decides the picture's number; find the album's row.
    int row = -1;
    for (size_t i = 0; i < names.size(); ++i) {
      // The end of the name decides: " Album 1" must not match "B Album 11".
      if (names[i].find(" Album " + std::to_string(k)) != std::string::npos &&
          names[i].ends_with(" Album " + std::to_string(k))) {
        row = static_cast<int>(i);
      }
    }
    const int pixels = CountColor(picture, AlbumColor(k));
    // A cover is expected at 120 x 120, 14,400 pixels; 12,960 are enough, leaving a tenth for
    // blurred edges. The count runs over the whole page, so it tells that the colour shows, not
    // where.
    const bool shown = row >= 0 && pixels >= 120 * 120 * 9 / 10;
    if (!shown) ++failures;
    std::printf("album %2d row %2d: %6d pixels of its colour%s\n", k, row,
                pixels, shown ? "" : "  MISSING");
  }
  // The album without a cover shows the built-in disc: grey corners, a
  // dark ring and a grey hole, somewhere in the picture column.
  const auto near = [&picture](int x, int y, int level) {
    const QColor seen = picture.pixelColor(x, y);
    return std::abs(seen.red() - level) < 16 &&
           std::abs(seen.green() - level) < 16 &&
           std::abs(seen.blue() - level) < 16;
  };
  int disc_at = -1;
  // Tries one row after another and stops at the first match. The bound keeps the lowest probe, y
  // + 116, inside the picture.
  for (int y = 0; y + 120 <= picture.height() && disc_at < 0; ++y) {
    const int x = 13;  // the body's margin and the cell's padding
    // Two corners and the centre must be light grey; three points 35 pixels from the centre,
    // above, left and right, must be dark.
    if (near(x + 3, y + 3, 216) && near(x + 116, y + 116, 216) &&
        near(x + 60, y + 60, 216) && near(x + 60, y + 25, 64) &&
        near(x + 25, y + 60, 64) && near(x + 95, y + 60, 64)) {
      disc_at = y;
    }
  }
  if (disc_at < 0) ++failures;
  std::printf("album 29: built-in picture %s\n",
              disc_at < 0
                  ? "MISSING"
                  : qPrintable(QStringLiteral("at y = %1").arg(disc_at)));
  std::printf("%s: %d of 30 pictures missing; screenshot %s\n",
              failures == 0 ? "ok" : "FAILED", failures, qPrintable(shot));
  return failures == 0 ? 0 : 1;
}
