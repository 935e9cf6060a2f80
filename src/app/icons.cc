// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/icons.h"

#include <QPainter>
#include <QStyle>

namespace vellumix {
namespace {

constexpr int kIconSize = 16;

// Every small icon is one square picture, as in an image list. Qt's icon
// engines may answer a size that is not square, and not always the same one
// (16 x 14 after a refresh), which changed the height of the tree's rows.
QPixmap SquarePixmap(const QIcon& icon, QIcon::Mode mode = QIcon::Normal) {
  const QPixmap picture = icon.pixmap(QSize(kIconSize, kIconSize), mode);
  const qreal ratio = picture.isNull() ? 1.0 : picture.devicePixelRatio();
  QPixmap square(QSize(kIconSize, kIconSize) * ratio);
  square.setDevicePixelRatio(ratio);
  square.fill(Qt::transparent);
  const QSizeF size = picture.deviceIndependentSize();
  QPainter painter(&square);
  painter.drawPixmap(
      QPointF((kIconSize - size.width()) / 2, (kIconSize - size.height()) / 2),
      picture);
  return square;
}

QIcon Square(const QIcon& icon) {
  QIcon square;
  square.addPixmap(SquarePixmap(icon), QIcon::Normal);
  square.addPixmap(SquarePixmap(icon, QIcon::Selected), QIcon::Selected);
  return square;
}

QIcon Themed(const char* name, const char* second_name, const QStyle* style,
             QStyle::StandardPixmap fallback) {
  for (const char* candidate : {name, second_name}) {
    const QString theme_name = QString::fromLatin1(candidate);
    if (QIcon::hasThemeIcon(theme_name)) {
      return Square(QIcon::fromTheme(theme_name));
    }
  }
  return Square(style->standardIcon(fallback));
}

}  // namespace

SmallIcons LoadSmallIcons(const QStyle* style) {
  return {
      Themed("edit-find", "system-search", style,
             QStyle::SP_FileDialogContentsView),
      Themed("folder-music", "audio-x-generic", style, QStyle::SP_DriveCDIcon),
      Themed("emblem-favorite", "starred", style, QStyle::SP_DialogYesButton),
      Themed("document-open-recent", "appointment-new", style,
             QStyle::SP_FileDialogDetailedView),
      Themed("folder", "inode-directory", style, QStyle::SP_DirIcon),
      Themed("audio-x-generic", "text-x-generic", style, QStyle::SP_FileIcon),
  };
}

QIcon WithSelectedIcon(const QIcon& normal, const QIcon& selected) {
  QIcon icon;
  icon.addPixmap(SquarePixmap(normal), QIcon::Normal);
  icon.addPixmap(SquarePixmap(selected), QIcon::Selected);
  return icon;
}

}  // namespace vellumix
