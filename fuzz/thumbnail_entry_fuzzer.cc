// SPDX-License-Identifier: GPL-3.0-or-later
// A cache entry of the shared thumbnail cache as any program may have left
// it: a PNG of a size the input gives, with text chunks (tEXt, zTXt, iTXt)
// that the input writes before or after the pixels, checked against the
// picture it should stand for. A leading flag takes the rest as the whole
// file instead.
#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <cstddef>
#include <cstdint>
#include <string>

#include "covers/thumbnail_cache.h"
#include "png_check_sum.h"

namespace {

constexpr char kPicture[] = "/m/Abba - Gold/folder.jpg";
constexpr int64_t kMtime = 1700000000;

void AppendNumber(QByteArray* bytes, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    bytes->append(static_cast<char>((value >> shift) & 0xff));
  }
}

// A chunk with its length and check sum, as a PNG holds it.
QByteArray Chunk(const char* type, const QByteArray& data) {
  QByteArray body = QByteArray(type) + data;
  QByteArray chunk;
  AppendNumber(&chunk, static_cast<uint32_t>(data.size()));
  chunk += body;
  AppendNumber(&chunk, vellumix::fuzz::PngCheckSum(body));
  return chunk;
}

// One text chunk from its description: a selector byte (its kind and whether it
// goes before the pixels), then "keyword\0text".
QByteArray TextChunk(const QByteArray& described, bool* early) {
  if (described.isEmpty()) return {};
  const uint8_t selector = static_cast<uint8_t>(described[0]);
  *early = (selector & 4) != 0;
  const QByteArray rest = described.mid(1);
  const qsizetype nul = rest.indexOf('\0');
  const QByteArray keyword = nul < 0 ? rest : rest.left(nul);
  const QByteArray text = nul < 0 ? QByteArray() : rest.mid(nul + 1);
  switch (selector % 3) {
    case 0:
      return Chunk("tEXt", keyword + '\0' + text);
    case 1:  // a zlib stream: qCompress without its length prefix
      return Chunk("zTXt", keyword + '\0' + '\0' + qCompress(text).mid(4));
    default:
      return Chunk("iTXt", keyword + '\0' + (selector & 8 ? '\1' : '\0') +
                               '\0' + QByteArray("en") + '\0' + '\0' +
                               (selector & 8 ? qCompress(text).mid(4) : text));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  QImageReader::setAllocationLimit(64);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const int box = (data[2] & 1) ? 256 : 128;
  const QByteArray rest(reinterpret_cast<const char*>(data) + 3,
                        static_cast<qsizetype>(size - 3));
  QByteArray png;
  if (data[2] & 0x80) {
    png = rest;
  } else {
    // Up to a pixel over twice the box, so that the size checks are met.
    QImage pixels(1 + data[0] * 2 % 513, 1 + data[1] * 2 % 513,
                  QImage::Format_RGB32);
    pixels.fill(0xff336699u);
    QBuffer encoded(&png);
    encoded.open(QIODevice::WriteOnly);
    pixels.save(&encoded, "PNG", 100);  // fastest, not smallest
    QByteArray early, late;
    for (const QByteArray& described : rest.split('\n')) {
      bool before = false;
      const QByteArray chunk = TextChunk(described, &before);
      (before ? early : late) += chunk;
    }
    constexpr qsizetype kAfterHeader = 8 + 25;  // signature, IHDR
    constexpr qsizetype kEnd = 12;              // IEND
    png.insert(png.size() - kEnd, late);
    png.insert(kAfterHeader, early);
  }
  QBuffer entry(&png);
  entry.open(QIODevice::ReadOnly);
  const QImage image =
      vellumix::ReadThumbnailEntry(&entry, kPicture, kMtime, box);
  if (image.isNull()) return 0;
  // What is taken is an entry of this picture, at this time, in its box.
  if (image.width() > box || image.height() > box ||
      image.text(QStringLiteral("Thumb::URI")) !=
          QString::fromStdString(vellumix::FileUri(kPicture)) ||
      image.text(QStringLiteral("Thumb::MTime")) != QString::number(kMtime)) {
    __builtin_trap();
  }
  return 0;
}
