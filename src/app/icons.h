// SPDX-License-Identifier: GPL-3.0-or-later
// The small icons of the panes: the desktop theme's where it has them,
// Qt's built-in ones where it does not.
#ifndef VELLUMIX_APP_ICONS_H_
#define VELLUMIX_APP_ICONS_H_

#include <QIcon>

class QStyle;

namespace vellumix {

struct SmallIcons {
  QIcon search;
  QIcon music;      // the Music root, and artists and albums when selected
  QIcon favorites;  // the Favorites root and favourite albums
  QIcon latest;     // the Latest root and its albums
  QIcon folder;     // artists, albums and the album list's rows
  QIcon track;      // a track, until an album's own file type replaces it
};

SmallIcons LoadSmallIcons(const QStyle* style);

// `normal`, showing `selected` while its item is selected.
QIcon WithSelectedIcon(const QIcon& normal, const QIcon& selected);

}  // namespace vellumix

#endif  // VELLUMIX_APP_ICONS_H_
