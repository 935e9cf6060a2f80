// SPDX-License-Identifier: GPL-3.0-or-later
#include "covers/picture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

namespace vellumix {
namespace {

// Covers are a few megabytes at most; a bigger file is no cover.
constexpr off_t kMaxPictureBytes = 64 << 20;

}  // namespace

bool ReadPictureFile(const std::string& path, QByteArray* bytes,
                     int64_t* mtime) {
  // Not blocking: the open of a FIFO or a device named like a picture would
  // wait for a writer; only a regular file is read.
  const int fd =
      open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0 ||
      info.st_size > kMaxPictureBytes) {
    close(fd);
    return false;
  }
  if (mtime != nullptr) *mtime = info.st_mtim.tv_sec;
  bytes->resize(static_cast<qsizetype>(info.st_size));
  qsizetype have = 0;
  while (have < bytes->size()) {
    const ssize_t got = read(fd, bytes->data() + have,
                             static_cast<size_t>(bytes->size() - have));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    have += got;
  }
  close(fd);
  bytes->resize(have);
  return have > 0;
}

QImage LoadPictureBitmap(const std::string& path, PictureMode mode,
                         int thumb_size, PictureSize* size) {
  QByteArray bytes;
  if (!ReadPictureFile(path, &bytes, nullptr)) return {};
  return DecodePicture(bytes, mode, thumb_size, size);
}

QImage DecodePicture(const QByteArray& bytes, PictureMode mode, int thumb_size,
                     PictureSize* size) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  if (mode == PictureMode::kThumbnail) {
    if (thumb_size <= 0) return {};
    // Decoding at the final size is several times faster than decoding
    // whole and scaling.
    reader.setScaledSize(QSize(thumb_size, thumb_size));
    QImage image = reader.read();
    if (image.isNull()) return {};
    if (image.size() != QSize(thumb_size, thumb_size)) {
      image = image.scaled(thumb_size, thumb_size, Qt::IgnoreAspectRatio,
                           Qt::SmoothTransformation);
    }
    return image;
  }
  QImage image = reader.read();
  if (image.isNull()) return {};
  if (size != nullptr) {
    size->width = static_cast<uint32_t>(image.width());
    size->height = static_cast<uint32_t>(image.height());
  }
  return image;
}

}  // namespace vellumix
