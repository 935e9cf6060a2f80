// SPDX-License-Identifier: GPL-3.0-or-later
// Decodes picture files: at their natural size, or squeezed into a square
// thumbnail. Files are read as bytes, so any file name works.
#ifndef VELLUMIX_COVERS_PICTURE_H_
#define VELLUMIX_COVERS_PICTURE_H_

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <string>

namespace vellumix {

enum class PictureMode { kNatural = 0, kThumbnail = 1 };

// The natural size of the last picture loaded at its natural size; 0 x 0
// until the first such load. Thumbnail loads and failures leave it.
struct PictureSize {
  uint32_t width = 0;   // PictureWidth
  uint32_t height = 0;  // PictureHeight
};

// The picture at `path`, null when it is missing, empty or not a picture.
// kThumbnail gives a thumb_size square, the aspect not kept, and leaves
// `size` alone; kNatural sets `size` (when given) to the picture's size.
QImage LoadPictureBitmap(const std::string& path, PictureMode mode,
                         int thumb_size, PictureSize* size);

// The bytes of the regular file at `path`, of a size a picture can have,
// and its modification time in seconds; false otherwise.
bool ReadPictureFile(const std::string& path, QByteArray* bytes,
                     int64_t* mtime);

// The same for a picture file's bytes.
QImage DecodePicture(const QByteArray& bytes, PictureMode mode, int thumb_size,
                     PictureSize* size);

}  // namespace vellumix

#endif  // VELLUMIX_COVERS_PICTURE_H_
