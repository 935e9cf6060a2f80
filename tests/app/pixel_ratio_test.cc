// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures on dense screens. The process has two screens side by side, the
// second with twice the device pixels of the first; run again with
// QT_SCALE_FACTOR=2, every ratio doubles.
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QTest>
#include <memory>

#include "app/contents_view.h"
#include "app/cover_display.h"
#include "covers/thumbnail_cache.h"
#include "settings/settings.h"
#include "support/test_home.h"
#include "support/window_fixture.h"

namespace vellumix {
namespace {

constexpr char kScreens[] = R"({"screens": [
  {"name": "plain", "x": 0, "y": 0, "width": 1280, "height": 1024,
   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
  {"name": "dense", "x": 1280, "y": 0, "width": 1280, "height": 1024,
   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 2}]})";

// The device pixels per pixel that QT_SCALE_FACTOR multiplies every
// screen's own ratio by.
qreal ScaleFactor() {
  const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
  return factor.isEmpty() ? 1.0 : factor.toDouble();
}

// Black and white pixels in turn, the finest detail a picture can have.
QImage Checkers(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      image.setPixel(x, y,
                     (x + y) % 2 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
  }
  return image;
}

std::string Png(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

// Pixels of `shot` whose right neighbour is the opposite of black or white:
// a checkered picture drawn pixel for pixel, not enlarged or smoothed.
int SharpPixels(const QImage& shot) {
  int sharp = 0;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x + 1 < shot.width(); ++x) {
      const int a = qGray(shot.pixel(x, y));
      const int b = qGray(shot.pixel(x + 1, y));
      if ((a < 16 && b > 239) || (a > 239 && b < 16)) ++sharp;
    }
  }
  return sharp;
}

// Screen 0 is the plain one, 1 the dense one.
QScreen* Screen(int index) {
  const QString name =
      index == 0 ? QStringLiteral("plain") : QStringLiteral("dense");
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen->name() == name) return screen;
  }
  qFatal("no screen %s", qPrintable(name));
}

void PutOn(QWidget* widget, int screen) {
  widget->move(Screen(screen)->geometry().topLeft() + QPoint(40, 40));
}

}  // namespace

class PixelRatioTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    QCOMPARE(QGuiApplication::screens().size(), 2);
    QCOMPARE(Screen(0)->devicePixelRatio(), ScaleFactor());
    QCOMPARE(Screen(1)->devicePixelRatio(), 2 * ScaleFactor());
  }
  void init() {
    home_ = std::make_unique<testing::TestHome>();
    cache_ = std::make_unique<ThumbnailCache>(home_->Path("cache/thumbnails"));
  }
  void cleanup() {
    view_.reset();
    cache_.reset();
    home_.reset();
  }

  // A thumbnail is decoded at its size times the screen's ratio, carries
  // that ratio and is painted pixel for pixel; the cache's large folder
  // serves it once that exceeds 128 pixels.
  void ThumbnailsAreMadeAtTheScreensPixels_data() {
    QTest::addColumn<int>("thumb_size");
    QTest::addColumn<bool>("with_picture");
    QTest::newRow("120") << 120 << true;
    QTest::newRow("60") << 60 << true;
    QTest::newRow("120 built-in") << 120 << false;
  }
  void ThumbnailsAreMadeAtTheScreensPixels() {
    QFETCH(int, thumb_size);
    QFETCH(bool, with_picture);
    const qreal ratio = ScaleFactor();
    const int pixels = qRound(thumb_size * ratio);
    // Detail at exactly the device pixels the thumbnail has.
    const std::string cover =
        with_picture
            ? home_->MakeFile("m/A/folder.png", Png(Checkers({pixels, pixels})))
            : home_->MakeFolder("m/A") + "/folder.png";
    ListOneAlbum(thumb_size);
    QCOMPARE(view_->devicePixelRatioF(), ratio);

    const QImage picture = Picture();
    QCOMPARE(picture.size(), QSize(pixels, pixels));
    QCOMPARE(picture.devicePixelRatio(), ratio);
    if (with_picture) {
      const std::string entry = cache_->EntryPath(cover, pixels);
      const char* folder = pixels > 128 ? "/large/" : "/normal/";
      QVERIFY2(entry.find(folder) != std::string::npos, entry.c_str());
      QVERIFY(QFileInfo::exists(QString::fromStdString(entry)));
      // No entry of the other size was made.
      const char* other = pixels > 128 ? "normal" : "large";
      QVERIFY(!QFileInfo::exists(
          QString::fromStdString(home_->Path("cache/thumbnails/") + other)));
      // Drawn pixel for pixel: the checkers stay sharp on the screen.
      const QImage shot = view_->viewport()->grab().toImage();
      QCOMPARE(shot.devicePixelRatio(), ratio);
      QVERIFY2(SharpPixels(shot) >= pixels * (pixels - 1) * 9 / 10,
               qPrintable(QString::number(SharpPixels(shot))));
    }
  }

  // Moved to a screen of another ratio, the grid makes its pictures again
  // at that ratio.
  void PicturesAreMadeAnewOnAScreenOfAnotherRatio() {
    home_->MakeFile("m/A/folder.png",
                    Png(Checkers(QSize(500, 500) * ScaleFactor())));
    ListOneAlbum(120);
    QCOMPARE(Picture().devicePixelRatio(), ScaleFactor());
    PutOn(view_.get(), 1);
    const qreal dense = 2 * ScaleFactor();
    QTRY_COMPARE(view_->devicePixelRatioF(), dense);
    QTRY_COMPARE(Picture().devicePixelRatio(), dense);
    QCOMPARE(Picture().size(), QSize(120, 120) * dense);
  }

  // An album without a picture, in a light palette and then a dark one: the
  // built-in picture follows, at the screen's ratio.
  void TheBuiltInPictureFollowsAChangeOfColours() {
    struct Restore {
      const QPalette palette = QApplication::palette();
      ~Restore() { QApplication::setPalette(palette); }
    } restore;
    QPalette light(QColor(239, 239, 239));
    light.setColor(QPalette::WindowText, Qt::black);
    QApplication::setPalette(light);
    home_->MakeFolder("m/A");
    ListOneAlbum(120);
    QVERIFY(Picture().pixelColor(4, 4).lightness() > 180);
    QPalette dark(QColor(42, 42, 46));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    QApplication::setPalette(dark);
    QTRY_VERIFY(Picture().pixelColor(4, 4).lightness() < 80);
    QCOMPARE(Picture().devicePixelRatio(), ScaleFactor());
    QCOMPARE(Picture().size(), QSize(120, 120) * ScaleFactor());
  }

  // The cover is scaled from the whole picture to the square's device
  // pixels, smoothly: never dropped to fewer pixels, never aliased.
  void TheCoverIsScaledSmoothlyAtTheScreensPixels_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<int>("screen");
    const qreal factor = ScaleFactor();
    QTest::newRow("pixel for pixel") << QSize(200, 200) * factor << 0;
    QTest::newRow("smaller") << QSize(400, 400) * factor << 0;
    QTest::newRow("aspect not kept") << QSize(800, 400) * factor << 0;
    QTest::newRow("dense, pixel for pixel") << QSize(400, 400) * factor << 1;
    QTest::newRow("dense, smaller") << QSize(800, 800) * factor << 1;
  }
  void TheCoverIsScaledSmoothlyAtTheScreensPixels() {
    QFETCH(QSize, picture);
    QFETCH(int, screen);
    home_->MakeFile("m/A/folder.png", Png(Checkers(picture)));
    SettingsStore store("vellumix");
    Settings settings;
    settings.pic_size = 200;
    settings.pic_name = "folder.png";
    QWidget owner;
    PutOn(&owner, screen);
    owner.resize(400, 300);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    CoverDisplay display(&owner, &store, &settings,
                         {.set_status = [](const QString&) {},
                          .list_rect = [&owner] { return owner.geometry(); },
                          .vertical_bar = [] { return false; },
                          .horizontal_bar = [] { return false; },
                          .search_has_focus = [] { return false; }});
    display.ShowAlbumCover(home_->Path("m/A"));
    QTRY_VERIFY(display.cover_window() != nullptr);
    CoverWidget* cover = display.cover_window();
    QVERIFY(QTest::qWaitForWindowExposed(cover));
    const qreal ratio = Screen(screen)->devicePixelRatio();
    QTRY_COMPARE(cover->devicePixelRatioF(), ratio);
    QImage shot = cover->grab().toImage();
    QCOMPARE(shot.size(), QSize(200, 200) * ratio);
    if (picture == shot.size()) {
      shot.setDevicePixelRatio(1);
      QCOMPARE(shot.convertToFormat(QImage::Format_RGB32), Checkers(picture));
      return;
    }
    // Averaged: every pixel is a grey between the black and the white.
    for (int y = 0; y < shot.height(); ++y) {
      for (int x = 0; x < shot.width(); ++x) {
        const int grey = qGray(shot.pixel(x, y));
        if (grey < 64 || grey > 192) {
          QFAIL(qPrintable(
              QStringLiteral("%1 at %2, %3").arg(grey).arg(x).arg(y)));
        }
      }
    }
  }

 private:
  // A grid of one album, the folder m/A; a new view is on the first screen.
  void ListOneAlbum(int thumb_size) {
    if (!view_) {
      view_ = std::make_unique<ContentsView>();
      view_->resize(500, 400);
      PutOn(view_.get(), 0);
    }
    view_->SetThumbnailForm(thumb_size, "folder.png");
    view_->contents()->AddOrderedItems(
        {{"Artist - Album",
          std::make_shared<AlbumRecord>(AlbumRecord{home_->Path("m/A"), 0, 0}),
          kFolderImage}});
    view_->show();
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
    QTRY_VERIFY(view_->contents()->HasPicture(0));
  }

  QImage Picture() const {
    const ContentsModel* contents = view_->contents();
    return contents->data(contents->index(0), Qt::DecorationRole)
        .value<QImage>();
  }

  std::unique_ptr<testing::TestHome> home_;
  std::unique_ptr<ThumbnailCache> cache_;
  std::unique_ptr<ContentsView> view_;
};

}  // namespace vellumix

int main(int argc, char** argv) {
  vellumix::testing::TestHome process_home;
  const std::string screens =
      process_home.MakeFile("screens.json", vellumix::kScreens);
  qputenv("QT_QPA_PLATFORM",
          "offscreen:configfile=" + QByteArray::fromStdString(screens));
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale::c());
  vellumix::PixelRatioTest tests;
  return vellumix::testing::RunTests(&tests, argc, argv);
}

#include "pixel_ratio_test.moc"
