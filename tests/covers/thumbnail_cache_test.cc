// SPDX-License-Identifier: GPL-3.0-or-later
#include "covers/thumbnail_cache.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QTest>

#include "support/test_home.h"
#include "support/window_fixture.h"

namespace vellumix {
namespace {

// Runs LoadThumbnail and ThumbnailCache on real picture files under a TestHome and checks both the
// image returned and the entry left on disk. A typical test makes a cover, pins its modification
// time, loads it once so that an entry is written, then reads that entry at EntryPath or loads the
// cover again. Planted entries are of another colour than the cover, so the colour at the centre
// of the result tells whether the entry or the cover was used. Home and cache are made anew for
// each test and each data row, so no test may count on entries from another.
mode_t ModeOf(const std::string& path) {
  struct stat info;
  // The mask drops the file type bits and leaves the permissions. A path that cannot be read gives
  // 0, which equals neither 0600 nor 0700, so a missing file fails the comparison.
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

// Sets access and modification time alike, with no nanoseconds. The time must be set before the
// cover is loaded, because the entry records it as whole seconds in Thumb::MTime.
void SetModified(const std::string& path, time_t seconds) {
  const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// Alpha is forced to opaque so that the result can be compared with QColor::rgb(), whose alpha is
// 0xff. In a 120 by 120 thumbnail this is the pixel at (60, 60).
QRgb CentreOf(const QImage& image) {
  return image.pixel(image.width() / 2, image.height() / 2) | 0xff000000u;
}

}  // namespace

class ThumbnailCacheTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() {
    home_ = std::make_unique<testing::TestHome>();
    cache_ = std::make_unique<ThumbnailCache>(home_->Path("cache/thumbnails"));
  }
  // Takes things down in the reverse order of init, since the cache's folder lies inside the home.
  void cleanup() {
    cache_.reset();
    home_.reset();
  }

  // An entry's name is a hash of the URI, so one character escaped otherwise would give another
  // file name, and entries could no longer be shared with programs that follow GLib's escaping.
  void UrisAreEscapedAsGlibEscapesThem() {
    QCOMPARE(FileUri("/m/a b/x.jpg"), std::string("file:///m/a%20b/x.jpg"));
    // Runs through the ASCII punctuation, then DEL and a two-byte UTF-8 letter. Escaping works on
    // bytes and writes upper-case hex: \xc3\xa9 becomes %C3%A9, while characters such as $, &, +,
    // = and @ stay as they are.
    QCOMPARE(FileUri("/m/!\"#$%&'()*+,-.:;<=>?@[\\]^_`{|}~\x7f\xc3\xa9"),
             std::string("file:///m/!%22%23$%25&'()*+,-.:%3B%3C=%3E%3F@%5B%5C"
                         "%5D%5E_%60%7B%7C%7D~%7F%C3%A9"));
  }

  void EntriesAreNamedByTheUrisMd5InTheFolderOfTheirSize() {
    // Hashed from a URI written out by hand, so the expected name does not depend on FileUri.
    const std::string md5 = QCryptographicHash::hash("file:///m/a/folder.jpg",
                                                     QCryptographicHash::Md5)
                                .toHex()
                                .toStdString();
    const std::string folder = home_->Path("cache/thumbnails");
    QCOMPARE(cache_->EntryPath("/m/a/folder.jpg", 120),
             folder + "/normal/" + md5 + ".png");
    // 128 is the side of the normal box and still belongs to it.
    QCOMPARE(cache_->EntryPath("/m/a/folder.jpg", 128),
             folder + "/normal/" + md5 + ".png");
    QCOMPARE(cache_->EntryPath("/m/a/folder.jpg", 200),
             folder + "/large/" + md5 + ".png");
    // 300 is more than the large box of 256 can serve, so there is no entry path at all.
    QCOMPARE(cache_->EntryPath("/m/a/folder.jpg", 300), std::string());
    QCOMPARE(ThumbnailCache("").EntryPath("/m/a/folder.jpg", 120),
             std::string());
  }

  // The first load decodes the cover and writes an entry as file managers
  // do; the next one shows the entry without decoding the cover.
  void ADecodedCoverIsStoredAndUsedNextTime() {
    const std::string cover = home_->MakeFile(
        "m/A/folder.jpg",
        testing::EncodedPicture(QSize(500, 500), Qt::red, "JPG"));
    SetModified(cover, 1700000000);
    const QImage first = LoadThumbnail(cover, 120, *cache_);
    QCOMPARE(first.size(), QSize(120, 120));
    // JPEG is lossy and need not give back pure red, hence limits and not an exact colour.
    QVERIFY(qRed(CentreOf(first)) > 200 && qGreen(CentreOf(first)) < 60);

    const std::string entry = cache_->EntryPath(cover, 120);
    const QImage stored(QString::fromStdString(entry));
    QCOMPARE(stored.text(QStringLiteral("Thumb::URI")).toStdString(),
             FileUri(cover));
    QCOMPARE(stored.text(QStringLiteral("Thumb::MTime")),
             QStringLiteral("1700000000"));
    // The entry fills the 128 box of its folder and not the 120 asked for, so one entry can serve
    // the other sizes of that folder too.
    QCOMPARE(stored.size(), QSize(128, 128));
    // The freedesktop thumbnail standard asks for these modes: entries and folders are for their
    // owner only.
    QCOMPARE(ModeOf(entry), mode_t{0600});
    QCOMPARE(ModeOf(home_->Path("cache/thumbnails")), mode_t{0700});
    QCOMPARE(ModeOf(home_->Path("cache/thumbnails/normal")), mode_t{0700});
    // Hidden files are listed as well, so that a leftover with a leading dot would be counted.
    QCOMPARE(
        QDir(QString::fromStdString(home_->Path("cache/thumbnails/normal")))
            .entryList(QDir::Files | QDir::Hidden)
            .size(),
        1);  // no temporary file left

    // An entry that matches is what shows: a blue one in place of the red.
    QImage blue(128, 128, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    // Replaces the entry of the first load under the same time and source size. The cover on disk
    // stays red, so blue can come only from the entry.
    QVERIFY(cache_->Store(cover, 1700000000, QSize(500, 500), blue, 120));
    const QImage second = LoadThumbnail(cover, 120, *cache_);
    QCOMPARE(second.size(), QSize(120, 120));
    QCOMPARE(CentreOf(second), QColor(Qt::blue).rgb());
  }

  // A cover with detail in it, from its entry: the very pixels its decoding
  // gave, at either cache size, whatever the cover's shape.
  void AnEntryShowsWhatDecodingShowed_data() {
    // Sizes 120 and 200 lead to the normal and the large folder. The covers are square, wide and
    // tall, so cropping or fitting in either direction is covered.
    QTest::addColumn<QSize>("cover");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("format");
    QTest::newRow("normal") << QSize(500, 500) << 120 << "JPG";
    QTest::newRow("large") << QSize(700, 500) << 200 << "JPG";
    QTest::newRow("png") << QSize(300, 420) << 120 << "PNG";
  }
  void AnEntryShowsWhatDecodingShowed() {
    QFETCH(QSize, cover);
    QFETCH(int, size);
    QFETCH(QString, format);
    QImage detail(cover, QImage::Format_RGB32);
    // Red rises across and blue rises downwards, while green changes from pixel to pixel, so a
    // slightly different scaling or crop would alter the result. In a cover 500 wide, x = 250
    // gives a red of 250 * 255 / 500 = 127.
    for (int y = 0; y < cover.height(); ++y) {
      for (int x = 0; x < cover.width(); ++x) {
        detail.setPixel(x, y,
                        qRgb(x * 255 / cover.width(), (x * y) % 256,
                             y * 255 / cover.height()));
      }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(detail.save(&buffer, format.toLatin1().constData()));
    const std::string path = home_->MakeFile(
        "m/A/folder." + format.toLower().toStdString(), bytes.toStdString());
    const QImage decoded = LoadThumbnail(path, size, *cache_);
    QCOMPARE(decoded.size(), QSize(size, size));
    // Without an entry the second load would decode again, and the comparison below would prove
    // nothing about the cache.
    QVERIFY(QFileInfo::exists(
        QString::fromStdString(cache_->EntryPath(path, size))));
    const QImage cached = LoadThumbnail(path, size, *cache_);
    QCOMPARE(cached.format(), decoded.format());
    QCOMPARE(cached, decoded);
  }

  // A cover changed since its entry was written: the entry is not used, and
  // a new one replaces it.
  void AnEntryWhoseTimeNoLongerMatchesIsNotUsed() {
    const std::string cover = home_->MakeFile(
        "m/A/folder.jpg",
        testing::EncodedPicture(QSize(300, 300), Qt::red, "JPG"));
    SetModified(cover, 1700000500);
    QImage blue(128, 128, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    // The entry is stored with a time 500 seconds before the cover's, as if the cover had been
    // changed afterwards.
    QVERIFY(cache_->Store(cover, 1700000000, QSize(300, 300), blue, 120));
    const QImage shown = LoadThumbnail(cover, 120, *cache_);
    QVERIFY(qRed(CentreOf(shown)) > 200 && qBlue(CentreOf(shown)) < 60);
    const QImage rewritten(
        QString::fromStdString(cache_->EntryPath(cover, 120)));
    QCOMPARE(rewritten.text(QStringLiteral("Thumb::MTime")),
             QStringLiteral("1700000500"));

    // Another picture's entry under this name does not count either.
    QImage green(128, 128, QImage::Format_RGB32);
    green.fill(Qt::green);
    // The time now matches and only the URI differs. The entry is saved straight to its path
    // because Store takes the cover's path and has no way to be given a foreign URI.
    green.setText(QStringLiteral("Thumb::URI"), QStringLiteral("file:///x"));
    green.setText(QStringLiteral("Thumb::MTime"), QStringLiteral("1700000500"));
    QVERIFY(green.save(QString::fromStdString(cache_->EntryPath(cover, 120)),
                       "PNG"));
    QVERIFY(qRed(CentreOf(LoadThumbnail(cover, 120, *cache_))) > 200);
  }

  // An entry larger than its folder's box was not written for it, whatever
  // its tags say: it is not decoded, and a new one replaces it.
  void AnEntryLargerThanItsBoxIsNotUsed() {
    const std::string cover = home_->MakeFile(
        "m/A/folder.jpg",
        testing::EncodedPicture(QSize(300, 300), Qt::red, "JPG"));
    SetModified(cover, 1700000000);
    // One pixel too wide for the box of 128, though the height fits: a single side over the limit
    // is enough to rule the entry out.
    QImage blue(129, 40, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    // Both tags match the cover, so that only the size can be the reason for refusing the entry.
    blue.setText(QStringLiteral("Thumb::URI"),
                 QString::fromStdString(FileUri(cover)));
    blue.setText(QStringLiteral("Thumb::MTime"), QStringLiteral("1700000000"));
    const QString entry = QString::fromStdString(cache_->EntryPath(cover, 120));
    // Nothing has been stored yet and QImage::save makes no folders, so the entry's folder has to
    // be made first.
    QDir().mkpath(QFileInfo(entry).absolutePath());
    QVERIFY(blue.save(entry, "PNG"));
    QVERIFY(cache_->Find(cover, 1700000000, 120).isNull());
    QVERIFY(qRed(CentreOf(LoadThumbnail(cover, 120, *cache_))) > 200);
    QCOMPARE(QImageReader(entry).size(), QSize(128, 128));
  }

  // An entry smaller than the thumbnail asked for, as another program may
  // have written it, would show enlarged and soft: it is made anew. The
  // whole of a picture smaller than the thumbnail is enough, though.
  void AnEntryTooSmallForTheSizeIsNotEnlarged_data() {
    QTest::addColumn<int>("size");
    QTest::newRow("normal") << 120;
    QTest::newRow("large") << 240;
  }
  void AnEntryTooSmallForTheSizeIsNotEnlarged() {
    QFETCH(int, size);
    const std::string cover = home_->MakeFile(
        "m/A/folder.png",
        testing::EncodedPicture(QSize(500, 500), Qt::red, "PNG"));
    SetModified(cover, 1700000000);
    // At 100 pixels the entry falls short of both sizes asked for, 120 and 240, and its source of
    // 500 has more detail to give.
    QImage blue(100, 100, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    QVERIFY(cache_->Store(cover, 1700000000, QSize(500, 500), blue, size));
    QVERIFY(cache_->Find(cover, 1700000000, size).isNull());
    const QImage shown = LoadThumbnail(cover, size, *cache_);
    QCOMPARE(shown.size(), QSize(size, size));
    QCOMPARE(CentreOf(shown), QColor(Qt::red).rgb());
    // The new entry fills its folder's box: 128 for size 120, 256 for size 240.
    QCOMPARE(
        QImageReader(QString::fromStdString(cache_->EntryPath(cover, size)))
            .size(),
        QSize(size > 128 ? 256 : 128, size > 128 ? 256 : 128));

    const std::string small = home_->MakeFile(
        "m/B/folder.png",
        testing::EncodedPicture(QSize(90, 90), Qt::green, "PNG"));
    SetModified(small, 1700000000);
    // Here the entry is as large as its source, 90 by 90, so decoding again could add no detail.
    // It is used for 120 and 240 alike, which the blue in place of the cover's green shows.
    QVERIFY(cache_->Store(small, 1700000000, QSize(90, 90), blue.scaled(90, 90),
                          size));
    QCOMPARE(CentreOf(LoadThumbnail(small, size, *cache_)),
             QColor(Qt::blue).rgb());
  }

  // However narrow the picture, its thumbnail keeps a pixel each way.
  void AStripOfAPictureStillGetsAThumbnail() {
    const std::string strip = home_->MakeFile(
        "m/A/folder.png",
        testing::EncodedPicture(QSize(2000, 3), Qt::red, "PNG"));
    QCOMPARE(LoadThumbnail(strip, 120, *cache_).size(), QSize(120, 120));
    // Scaled to a width of 128, the height would be 3 * 128 / 2000, about 0.19. It is held at 1,
    // as an image with no height could not be stored.
    QCOMPARE(QImageReader(QString::fromStdString(cache_->EntryPath(strip, 120)))
                 .size(),
             QSize(128, 1));
  }

  void BrokenPicturesWriteNothing() {
    const std::string cover = home_->MakeFile("m/A/folder.jpg", "not a jpeg");
    QVERIFY(LoadThumbnail(cover, 120, *cache_).isNull());
    QVERIFY(
        LoadThumbnail(home_->Path("m/A/missing.jpg"), 120, *cache_).isNull());
    // Not even the folder is made when a load fails, for unreadable content and for a missing file
    // alike.
    QVERIFY(!QFileInfo::exists(
        QString::fromStdString(home_->Path("cache/thumbnails/normal"))));
  }

  // Large thumbnails use the large folder; a size beyond it decodes as
  // before; a small picture's entry keeps the picture's own size.
  void SizesBeyondTheCacheDecodeAndSmallPicturesKeepTheirSize() {
    const std::string cover = home_->MakeFile(
        "m/A/folder.png",
        testing::EncodedPicture(QSize(600, 400), Qt::red, "PNG"));
    QCOMPARE(LoadThumbnail(cover, 200, *cache_).size(), QSize(200, 200));
    QImageReader large(QString::fromStdString(cache_->EntryPath(cover, 200)));
    // The height is 256 * 400 / 600 = 170.67, and the fraction is dropped.
    QCOMPARE(large.size(), QSize(256, 170));  // the aspect kept
    QCOMPARE(LoadThumbnail(cover, 300, *cache_).size(), QSize(300, 300));
    QVERIFY(!QFileInfo::exists(
        QString::fromStdString(home_->Path("cache/thumbnails/x-large"))));

    const std::string small =
        home_->MakeFile("m/B/folder.png",
                        testing::EncodedPicture(QSize(90, 90), Qt::red, "PNG"));
    QCOMPARE(LoadThumbnail(small, 120, *cache_).size(), QSize(120, 120));
    QImageReader kept(QString::fromStdString(cache_->EntryPath(small, 120)));
    QCOMPARE(kept.size(), QSize(90, 90));
    // This load finds the 90 by 90 entry already there and must still give the full size asked
    // for.
    QCOMPARE(LoadThumbnail(small, 120, *cache_).size(), QSize(120, 120));
  }

 private:
  std::unique_ptr<testing::TestHome> home_;
  std::unique_ptr<ThumbnailCache> cache_;
};

}  // namespace vellumix

// The .moc include below holds what moc generates for a Q_OBJECT class declared in a .cc file, so
// it has to come after the class.
VELLUMIX_TEST_MAIN(vellumix::ThumbnailCacheTest)
#include "thumbnail_cache_test.moc"
