// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/dialog_units.h"

#include <QFontMetrics>
#include <QWidget>

namespace vellumix {

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  const int letters = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // Desktop fonts here run wider than the narrow face the layouts were made
  // for; a quarter more room keeps every caption whole.
  base_x_ = ((letters / 26 + 1) / 2) * 5 / 4;
  base_y_ = metrics.height();
}

QRect DialogUnits::Rect(int x, int y, int width, int height) const {
  return QRect(x * base_x_ / 4, y * base_y_ / 8, width * base_x_ / 4,
               height * base_y_ / 8);
}

QSize DialogUnits::Size(int width, int height) const {
  return Rect(0, 0, width, height).size();
}

void DialogUnits::Place(QWidget* widget, int x, int y, int width,
                        int height) const {
  widget->setGeometry(Rect(x, y, width, height));
}

}  // namespace vellumix
