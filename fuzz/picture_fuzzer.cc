// The picture loader on the bytes of any file named like a cover: at the
// natural size and as a thumbnail, as the cover window and the thumbnails
// decode them.
#include <QByteArray>
#include <QGuiApplication>
#include <QImageReader>
#include <cstddef>
#include <cstdint>

#include "covers/picture.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // The decoders are plug-ins, found through the application.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  // A huge declared size must not take the fuzzer's memory.
  QImageReader::setAllocationLimit(64);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int thumb_size = 16 + (data[0] % 8) * 16;
  const QByteArray bytes(reinterpret_cast<const char*>(data) + 1,
                         static_cast<qsizetype>(size - 1));
  vellumix::PictureSize natural;
  const QImage picture = vellumix::DecodePicture(
      bytes, vellumix::PictureMode::kNatural, 0, &natural);
  if (!picture.isNull() &&
      (natural.width != static_cast<uint32_t>(picture.width()) ||
       natural.height != static_cast<uint32_t>(picture.height()))) {
    __builtin_trap();
  }
  const QImage thumbnail = vellumix::DecodePicture(
      bytes, vellumix::PictureMode::kThumbnail, thumb_size, nullptr);
  if (!thumbnail.isNull() &&
      thumbnail.size() != QSize(thumb_size, thumb_size)) {
    __builtin_trap();
  }
  return 0;
}
