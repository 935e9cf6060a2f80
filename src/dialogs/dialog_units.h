// SPDX-License-Identifier: GPL-3.0-or-later
// Dialog layouts are given in dialog units, which scale with the font: a
// horizontal unit is a quarter of the average character width, a vertical one
// an eighth of the character height.
#ifndef VELLUMIX_DIALOGS_DIALOG_UNITS_H_
#define VELLUMIX_DIALOGS_DIALOG_UNITS_H_

#include <QRect>

class QFont;
class QWidget;

namespace vellumix {

class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);

  QRect Rect(int x, int y, int width, int height) const;
  QSize Size(int width, int height) const;

  // Puts `widget` at the given rectangle in dialog units.
  void Place(QWidget* widget, int x, int y, int width, int height) const;

 private:
  int base_x_;
  int base_y_;
};

}  // namespace vellumix

#endif  // VELLUMIX_DIALOGS_DIALOG_UNITS_H_
