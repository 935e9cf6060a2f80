// SPDX-License-Identifier: GPL-3.0-or-later
#include "covers/picture.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <latch>
#include <thread>

#include "covers/picture_loader.h"
#include "support/fifo_watchdog.h"
#include "support/test_home.h"
#include "support/window_fixture.h"

namespace vellumix {
// Checks how a cover file becomes a bitmap through LoadPictureBitmap, and how PictureLoader runs
// such work in the background and hands back the result. The file tests write into a temporary
// home and often preset the size to 7 by 8, so that an unwanted write to it shows. The loader
// tests depend on the event loop: a result arrives only while the test waits in a QTRY macro or
// qWait.
class PictureTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Qt Test calls this before each test function and each data row, so files from one never reach
  // the next.
  void init() { home_ = std::make_unique<testing::TestHome>(); }
  void cleanup() { home_.reset(); }

  void NaturalSizeIsThePicturesSize() {
    const std::string path = home_->MakeFile(
        "a/folder.jpg",
        testing::EncodedPicture(QSize(400, 300), Qt::red, "JPG"));
    PictureSize size;
    const QImage image =
        LoadPictureBitmap(path, PictureMode::kNatural, 120, &size);
    QCOMPARE(image.size(), QSize(400, 300));
    QCOMPARE(size.width, 400u);
    QCOMPARE(size.height, 300u);
  }

  void ThumbnailIsSqueezedIntoTheSquare() {
    // PNG is lossless, which allows the exact colour comparison below; JPEG could shift the red
    // slightly.
    const std::string path = home_->MakeFile(
        "a/cover.png",
        testing::EncodedPicture(QSize(400, 300), Qt::red, "PNG"));
    PictureSize size{7, 8};
    const QImage image =
        LoadPictureBitmap(path, PictureMode::kThumbnail, 120, &size);
    QCOMPARE(image.size(), QSize(120, 120));
    QCOMPARE(image.pixelColor(5, 60), QColor(Qt::red));  // no border added
    QCOMPARE(size.width, 7u);  // thumbnails never change the natural size
    QCOMPARE(size.height, 8u);
  }

  void BrokenPicturesGiveNothing_data() {
    QTest::addColumn<QByteArray>("contents");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("not a picture at all");
    // The first 30 bytes still look like the start of a JPEG, so the failure has to come from
    // decoding and not from the format check.
    QTest::newRow("cut jpeg")
        << QByteArray::fromStdString(
               testing::EncodedPicture(QSize(50, 50), Qt::red, "JPG"))
               .left(30);
  }
  void BrokenPicturesGiveNothing() {
    QFETCH(QByteArray, contents);
    const std::string path =
        home_->MakeFile("a/folder.jpg", contents.toStdString());
    PictureSize size{7, 8};
    QVERIFY(
        LoadPictureBitmap(path, PictureMode::kNatural, 120, &size).isNull());
    QVERIFY(
        LoadPictureBitmap(path, PictureMode::kThumbnail, 120, &size).isNull());
    QCOMPARE(size.width, 7u);
    QVERIFY(LoadPictureBitmap(home_->Path("gone.jpg"), PictureMode::kNatural,
                              120, &size)
                .isNull());
    QVERIFY(LoadPictureBitmap(home_->Path("a"), PictureMode::kNatural, 120,
                              &size)
                .isNull());  // a folder
    QCOMPARE(size.height, 8u);
  }

  void AnyFileNameWorks() {
    // The bytes ff and fe never occur in UTF-8, so the path has to reach the file system as bytes;
    // a round trip through QString would lose them.
    const std::string path =
        home_->MakeFile("a/\xff\xfe cover.jpg",
                        testing::EncodedPicture(QSize(20, 10), Qt::red, "JPG"));
    PictureSize size;
    QCOMPARE(LoadPictureBitmap(path, PictureMode::kNatural, 120, &size).size(),
             QSize(20, 10));
  }

  void APictureThatWouldBlockIsRefused() {
    home_->MakeFolder("a");
    // Opening a named pipe for reading normally waits for a writer. The watchdog has to run before
    // the load, since a blocked load would never return to start it.
    testing::FifoWatchdog watchdog(std::chrono::milliseconds(2000));
    QVERIFY(watchdog.Add(home_->Path("a/folder.jpg")));
    watchdog.Start();
    PictureSize size{7, 8};
    QVERIFY(LoadPictureBitmap(home_->Path("a/folder.jpg"),
                              PictureMode::kNatural, 120, &size)
                .isNull());
    QVERIFY(!watchdog.fired());  // the open did not wait for a writer
    QCOMPARE(size.width, 7u);
  }

  void ALoaderGoesWithoutWaitingForABlockedDecode() {
    std::latch release(1);
    bool delivered = false;
    auto loader = std::make_unique<PictureLoader>(1);
    std::atomic<bool> decoding{false};
    loader->Load(
        [&] {
          // Set before the wait, so the loader is destroyed while a decode is really running and
          // not merely queued.
          decoding = true;
          release.wait();
          return QImage(4, 4, QImage::Format_RGB32);
        },
        [&](const QImage&) { delivered = true; });
    QTRY_VERIFY(decoding.load());
    QElapsedTimer ending;
    ending.start();
    loader.reset();
    QVERIFY(ending.elapsed() < 2000);  // the decode still blocks
    // The blocked decode outlives its loader and still uses the latch, so it is let go before the
    // test ends.
    release.count_down();
    // Runs the event loop for a while, so that a result wrongly sent after the loader's end would
    // have time to arrive.
    QTest::qWait(100);
    QVERIFY(!delivered);
  }

  void ALoaderDeliversOnItsThreadAndCancels() {
    PictureLoader loader(2);
    QImage got;
    loader.Load([] { return QImage(3, 2, QImage::Format_RGB32); },
                [&](const QImage& picture) {
                  // Inside the lambda a failed QCOMPARE leaves just the lambda; got then stays
                  // empty and the wait below fails too.
                  QCOMPARE(QThread::currentThread(), qApp->thread());
                  got = picture;
                });
    // Still 1 even if the decode is already done, because delivery needs the event loop, which has
    // not run since Load.
    QCOMPARE(loader.pending(), 1);
    QTRY_COMPARE(got.size(), QSize(3, 2));
    QCOMPARE(loader.pending(), 0);
    bool late = false;
    loader.Load([] { return QImage(1, 1, QImage::Format_RGB32); },
                [&](const QImage&) { late = true; });
    // Called before the event loop runs again, so it must also hold back a picture that has
    // already been decoded.
    loader.Cancel();
    QTest::qWait(100);
    QVERIFY(!late);
  }

 private:
  std::unique_ptr<testing::TestHome> home_;
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::PictureTest)
#include "picture_test.moc"
