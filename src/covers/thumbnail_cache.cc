// SPDX-License-Identifier: GPL-3.0-or-later
#include "covers/thumbnail_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <cerrno>

#include "covers/picture.h"

namespace vellumix {
namespace {

constexpr int kNormalSize = 128;
constexpr int kLargeSize = 256;

// The characters that GLib leaves unescaped in the path of a file URI.
bool KeptInUri(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
      (c >= '0' && c <= '9')) {
    return true;
  }
  switch (c) {
    case '!':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case '-':
    case '.':
    case '/':
    case ':':
    case '=':
    case '@':
    case '_':
    case '~':
      return true;
    default:
      return false;
  }
}

// The smallest cache box that holds `size`: 100 gives 128, 129 gives 256, and 257 gives 0, which
// callers take as no cache for that size.
int BoxOf(int size) {
  if (size <= kNormalSize) return kNormalSize;
  if (size <= kLargeSize) return kLargeSize;
  return 0;
}

// Every missing level of `folder`, each private.
bool MakePrivateFolders(const std::string& folder) {
  // The search starts at 1 to pass over the leading '/'. For "/a/b/c" this tries "/a" and "/a/b";
  // results are ignored because existing levels fail here, and a real failure shows at the last
  // level below.
  for (size_t slash = folder.find('/', 1); slash != std::string::npos;
       slash = folder.find('/', slash + 1)) {
    mkdir(folder.substr(0, slash).c_str(), 0700);
  }
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  // EEXIST is also what a plain file of that name gives, so the type still has to be checked.
  struct stat info;
  return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool WriteAll(int fd, const QByteArray& bytes) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = write(fd, bytes.constData() + done,
                                static_cast<size_t>(bytes.size() - done));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += wrote;
  }
  return true;
}

// Whether `entry` has the pixels a `size` thumbnail needs: an entry that
// another program made smaller would show enlarged and soft. A picture
// smaller than `size` needs no more than its own size, when the entry says.
bool LargeEnough(const QImage& entry, int size) {
  const QSize original(
      entry.text(QStringLiteral("Thumb::Image::Width")).toInt(),
      entry.text(QStringLiteral("Thumb::Image::Height")).toInt());
  const int needed =
      original.isValid() && !original.isEmpty()
          ? std::min(size, std::max(original.width(), original.height()))
          : size;
  return std::max(entry.width(), entry.height()) >= needed;
}

QImage Squeezed(const QImage& image, int size) {
  if (image.size() == QSize(size, size)) return image;
  return image.scaled(size, size, Qt::IgnoreAspectRatio,
                      Qt::SmoothTransformation);
}

}  // namespace

std::string FileUri(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  uri.reserve(uri.size() + path.size() * 3);
  for (const char c : path) {
    // Where char is signed, a byte such as 0xC3 would be negative and index outside kHex; as
    // unsigned it gives "%C3".
    const auto byte = static_cast<unsigned char>(c);
    if (KeptInUri(byte)) {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 15];
    }
  }
  return uri;
}

std::string ThumbnailCache::EntryPath(const std::string& path, int size) const {
  const int box = BoxOf(size);
  if (folder_.empty() || box == 0) return {};
  const QByteArray uri = QByteArray::fromStdString(FileUri(path));
  const QByteArray name =
      QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex();
  return folder_ + (box == kNormalSize ? "/normal/" : "/large/") +
         name.toStdString() + ".png";
}

QImage ReadThumbnailEntry(QIODevice* entry, const std::string& path,
                          int64_t mtime, int box) {
  const QString uri = QString::fromStdString(FileUri(path));
  const QString time = QString::number(mtime);
  const QString uri_key = QStringLiteral("Thumb::URI");
  const QString time_key = QStringLiteral("Thumb::MTime");
  QImageReader reader(entry, "png");
  // An entry larger than its folder's box was not written for it: not
  // decoded, however large it says it is.
  const QSize declared = reader.size();
  if (!declared.isValid() || declared.width() > box ||
      declared.height() > box) {
    return {};
  }
  // The tags written before the pixels show a stale entry without decoding
  // it; tags after the pixels are checked once it is decoded.
  const QString early_uri = reader.text(uri_key);
  const QString early_time = reader.text(time_key);
  if ((!early_uri.isEmpty() && early_uri != uri) ||
      (!early_time.isEmpty() && early_time != time)) {
    return {};
  }
  QImage image = reader.read();
  if (image.isNull() || image.width() > box || image.height() > box ||
      image.text(uri_key) != uri || image.text(time_key) != time) {
    return {};
  }
  return image;
}

QImage ThumbnailCache::Find(const std::string& path, int64_t mtime,
                            int size) const {
  const std::string entry = EntryPath(path, size);
  if (entry.empty()) return {};
  QFile file(QString::fromStdString(entry));
  if (!file.open(QIODevice::ReadOnly)) return {};
  QImage thumbnail = ReadThumbnailEntry(&file, path, mtime, BoxOf(size));
  if (thumbnail.isNull() || !LargeEnough(thumbnail, size)) return {};
  return thumbnail;
}

bool ThumbnailCache::Store(const std::string& path, int64_t mtime,
                           QSize original, const QImage& thumbnail,
                           int size) const {
  const std::string entry = EntryPath(path, size);
  if (entry.empty() || thumbnail.isNull()) return false;
  if (!MakePrivateFolders(entry.substr(0, entry.rfind('/')))) return false;
  QImage tagged = thumbnail;
  tagged.setText(QStringLiteral("Thumb::URI"),
                 QString::fromStdString(FileUri(path)));
  tagged.setText(QStringLiteral("Thumb::MTime"), QString::number(mtime));
  if (original.isValid()) {
    tagged.setText(QStringLiteral("Thumb::Image::Width"),
                   QString::number(original.width()));
    tagged.setText(QStringLiteral("Thumb::Image::Height"),
                   QString::number(original.height()));
  }
  tagged.setText(QStringLiteral("Software"), QStringLiteral("Vellumix"));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!tagged.save(&buffer, "PNG")) return false;
  // Written beside the entry and renamed over it, so that no reader ever
  // sees half a file.
  std::string temp = entry + ".XXXXXX";
  // mkstemp replaces the X's in place, which gives concurrent writers separate files; the same
  // folder keeps the rename on one file system.
  const int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  const bool written = fchmod(fd, 0600) == 0 && WriteAll(fd, png);
  // close comes first in the test so that the descriptor is released even after a failed write,
  // and its own error also stops the rename.
  if (close(fd) != 0 || !written || rename(temp.c_str(), entry.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  return true;
}

QImage LoadThumbnail(const std::string& path, int size,
                     const ThumbnailCache& cache) {
  if (size <= 0) return {};
  struct stat info;
  if (cache.EntryPath(path, size).empty() || stat(path.c_str(), &info) != 0 ||
      !S_ISREG(info.st_mode)) {
    return LoadPictureBitmap(path, PictureMode::kThumbnail, size, nullptr);
  }
  const int64_t mtime = info.st_mtim.tv_sec;
  // The entry holds what decoding gave (a small or narrow picture at less
  // than the size), so it shows exactly what the decoding below shows.
  const QImage cached = cache.Find(path, mtime, size);
  if (!cached.isNull()) return Squeezed(cached, size);
  QByteArray bytes;
  int64_t read_mtime = 0;
  if (!ReadPictureFile(path, &bytes, &read_mtime)) return {};
  QSize original;
  const QImage thumbnail = DecodeThumbnail(bytes, BoxOf(size), &original);
  if (thumbnail.isNull()) return {};  // nothing goes to the cache
  cache.Store(path, read_mtime, original, thumbnail, size);
  return Squeezed(thumbnail, size);
}

QImage DecodeThumbnail(const QByteArray& bytes, int box, QSize* original) {
  if (box <= 0) return {};
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  *original = reader.size();
  const auto fitted = [box](QSize size) {
    // A picture far wider than high keeps a pixel of height.
    return size.scaled(box, box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
  };
  if (original->isValid() &&
      (original->width() > box || original->height() > box)) {
    reader.setScaledSize(fitted(*original));
  }
  QImage thumbnail = reader.read();
  if (thumbnail.isNull()) return {};
  // A decoder that gave more than it said: squeezed all the same, so that
  // no entry is larger than its box.
  if (thumbnail.width() > box || thumbnail.height() > box) {
    thumbnail =
        thumbnail.scaled(fitted(thumbnail.size()), Qt::IgnoreAspectRatio,
                         Qt::SmoothTransformation);
  }
  return thumbnail;
}

}  // namespace vellumix
