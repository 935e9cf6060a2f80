#include "app/icons.h"

#include <QStyle>

namespace vellumix {
namespace {

constexpr int kIconSize = 16;

QIcon Themed(const char* name, const char* second_name, const QStyle* style,
             QStyle::StandardPixmap fallback) {
  for (const char* candidate : {name, second_name}) {
    const QString theme_name = QString::fromLatin1(candidate);
    if (QIcon::hasThemeIcon(theme_name)) return QIcon::fromTheme(theme_name);
  }
  return style->standardIcon(fallback);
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
  icon.addPixmap(normal.pixmap(kIconSize), QIcon::Normal);
  icon.addPixmap(selected.pixmap(kIconSize), QIcon::Selected);
  return icon;
}

}  // namespace vellumix
