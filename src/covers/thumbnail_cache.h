// SPDX-License-Identifier: GPL-3.0-or-later
// The thumbnail cache that file managers share (freedesktop): one PNG per
// picture, named by the MD5 of the picture's URI, in "normal" (128 pixels)
// or "large" (256 pixels), valid while its Thumb::URI and Thumb::MTime
// still match the picture.
#ifndef VELLUMIX_COVERS_THUMBNAIL_CACHE_H_
#define VELLUMIX_COVERS_THUMBNAIL_CACHE_H_

#include <QIODevice>
#include <QImage>
#include <cstdint>
#include <string>

namespace vellumix {

// The file URI of an absolute path, its bytes escaped as GLib escapes them,
// so that the names match those of other programs.
std::string FileUri(const std::string& path);

class ThumbnailCache {
 public:
  // `folder` is $XDG_CACHE_HOME/thumbnails; empty: no cache.
  explicit ThumbnailCache(std::string folder) : folder_(std::move(folder)) {}

  // The cache file for the picture at `path` whose thumbnails are shown at
  // `size` pixels; empty when that size has no folder of its own.
  std::string EntryPath(const std::string& path, int size) const;

  // The cached thumbnail of the picture at `path`, modified at `mtime`
  // (seconds), when it still matches, fits the box of `size` each way and
  // is not smaller than `size` (unless it holds the whole of a smaller
  // picture); null otherwise.
  QImage Find(const std::string& path, int64_t mtime, int size) const;

  // Writes `thumbnail` for the picture at `path` (modified at `mtime`, of
  // `original` size) atomically, the file 0600 and its folders 0700. False
  // when nothing was written.
  bool Store(const std::string& path, int64_t mtime, QSize original,
             const QImage& thumbnail, int size) const;

 private:
  std::string folder_;
};

// The thumbnail that a cache entry read from `entry` holds for the picture
// at `path`, modified at `mtime`: null when its tags name another picture
// or time, or when it is larger than `box` (the folder's 128 or 256) either
// way, as no entry of that folder is; such an entry is not decoded.
QImage ReadThumbnailEntry(QIODevice* entry, const std::string& path,
                          int64_t mtime, int box);

// The thumbnail of a picture file's bytes that goes to the cache: decoded
// to fit a `box` square, the aspect kept, at least a pixel each way;
// `original` is the size the file gives, invalid when it gives none. Null
// when the bytes are no picture.
QImage DecodeThumbnail(const QByteArray& bytes, int box, QSize* original);

// The picture at `path` squeezed into a `size` square, the aspect not kept,
// as LoadPictureBitmap gives it: from `cache` when it holds it, else
// decoded and then stored there. Null when the file is not a picture;
// nothing is stored then.
QImage LoadThumbnail(const std::string& path, int size,
                     const ThumbnailCache& cache);

}  // namespace vellumix

#endif  // VELLUMIX_COVERS_THUMBNAIL_CACHE_H_
