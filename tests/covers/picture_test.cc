#include "covers/picture.h"

#include <QBuffer>
#include <QTest>

#include "support/test_home.h"
#include "support/window_fixture.h"

namespace vellumix {
class PictureTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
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
    const std::string path =
        home_->MakeFile("a/\xff\xfe cover.jpg",
                        testing::EncodedPicture(QSize(20, 10), Qt::red, "JPG"));
    PictureSize size;
    QCOMPARE(LoadPictureBitmap(path, PictureMode::kNatural, 120, &size).size(),
             QSize(20, 10));
  }

 private:
  std::unique_ptr<testing::TestHome> home_;
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::PictureTest)
#include "picture_test.moc"
