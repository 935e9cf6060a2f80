// SPDX-License-Identifier: GPL-3.0-or-later
// The picture loader's sizes: a cover of any width and height (a strip, a
// square, one declaring more than it holds), in PNG, BMP or JPEG with any
// EXIF orientation, decoded as the cover window, the thumbnails and the
// thumbnail cache decode it, each held to the size it promises. The bytes
// are made here, so that runs go to the sizes rather than to the decoders'
// check sums; a flag takes the rest of the input as the whole file instead.
#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <cstddef>
#include <cstdint>

#include "covers/picture.h"
#include "covers/thumbnail_cache.h"
#include "png_check_sum.h"

namespace {

constexpr int kMostPixelsMade = 1 << 16;

void PutBigEndian(QByteArray* bytes, qsizetype at, uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    (*bytes)[at + i] = static_cast<char>((value >> (24 - 8 * i)) & 0xff);
  }
}

void PutLittleEndian(QByteArray* bytes, qsizetype at, uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    (*bytes)[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
  }
}

QByteArray Encoded(int width, int height, const char* format,
                   QImageIOHandler::Transformations orientation) {
  QImage pixels(width, height, QImage::Format_RGB32);
  pixels.fill(0xffcc3311u);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setTransformation(orientation);
  writer.setQuality(format[0] == 'P' ? 100 : 50);  // PNG: fastest
  writer.write(pixels);
  return bytes;
}

// A one-pixel file whose header declares `width` x `height`.
QByteArray Declaring(uint32_t width, uint32_t height, bool png) {
  QByteArray bytes = Encoded(1, 1, png ? "PNG" : "BMP", {});
  if (png) {  // IHDR's data at 16, its check sum after it
    PutBigEndian(&bytes, 16, width);
    PutBigEndian(&bytes, 20, height);
    PutBigEndian(&bytes, 29, vellumix::fuzz::PngCheckSum(bytes.mid(12, 17)));
  } else {
    PutLittleEndian(&bytes, 18, width);
    PutLittleEndian(&bytes, 22, height);
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  // What a huge declared size would allocate stays within the fuzzer's.
  QImageReader::setAllocationLimit(64);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vellumix;
  if (size < 6) return 0;
  const uint8_t flags = data[0];
  const uint32_t width = 1u + (data[1] | data[2] << 8);
  const uint32_t height = 1u + (data[3] | data[4] << 8);
  const int thumb_size = 16 + data[5] * 2;
  QByteArray bytes;
  if (flags & 0x80) {
    bytes = QByteArray(reinterpret_cast<const char*>(data) + 6,
                       static_cast<qsizetype>(size - 6));
  } else if (uint64_t{width} * height <= kMostPixelsMade) {
    const char* const formats[] = {"PNG", "BMP", "JPG"};
    const auto orientation =
        static_cast<QImageIOHandler::Transformations>((flags >> 3) & 7);
    bytes = Encoded(static_cast<int>(width), static_cast<int>(height),
                    formats[flags % 3], orientation);
  } else {
    bytes = Declaring(width, height, (flags & 1) == 0);
  }

  PictureSize natural;
  const QImage picture =
      DecodePicture(bytes, PictureMode::kNatural, 0, &natural);
  if (!picture.isNull() &&
      (natural.width != static_cast<uint32_t>(picture.width()) ||
       natural.height != static_cast<uint32_t>(picture.height()))) {
    __builtin_trap();
  }
  const QImage thumbnail =
      DecodePicture(bytes, PictureMode::kThumbnail, thumb_size, nullptr);
  if (!thumbnail.isNull() &&
      thumbnail.size() != QSize(thumb_size, thumb_size)) {
    __builtin_trap();
  }
  for (const int box : {128, 256}) {
    QSize original;
    const QImage entry = DecodeThumbnail(bytes, box, &original);
    if (!entry.isNull() && (entry.width() < 1 || entry.width() > box ||
                            entry.height() < 1 || entry.height() > box)) {
      __builtin_trap();
    }
  }
  return 0;
}
