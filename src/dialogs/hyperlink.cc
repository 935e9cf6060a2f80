// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/hyperlink.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace vellumix {

Hyperlink::Hyperlink(QWidget* parent, int id, const QString& text,
                     int font_height)
    : QWidget(parent), id_(id), text_(text) {
  QFont link_font = font();
  link_font.setPixelSize(font_height);
  setFont(link_font);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);
  // It draws its text itself: the text is its name.
  setAccessibleName(text);
  // A press on the window's face, released over the link, is delivered to
  // the window (it took the press): the link listens to its window too.
  if (parent != nullptr) parent->window()->installEventFilter(this);
}

Hyperlink::~Hyperlink() = default;

QColor Hyperlink::TextColor() const {
  // Pure blue, unless the face is too dark to read it on.
  const QColor blue(0, 0, 255);
  const QColor face = palette().color(QPalette::Window);
  if (face.lightness() >= 128) return blue;
  const QColor link = palette().color(QPalette::Link);
  return link.lightness() - face.lightness() >= 96 ? link
                                                   : QColor(0x8a, 0xb4, 0xf8);
}

QSize Hyperlink::sizeHint() const {
  const QFontMetrics metrics(font());
  // A last glyph may reach past its advance.
  const int width = std::max(metrics.horizontalAdvance(text_),
                             metrics.boundingRect(text_).right() + 1);
  return QSize(width, metrics.height());
}

void Hyperlink::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(font());
  painter.setPen(TextColor());
  painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop, text_);
}

void Hyperlink::mouseReleaseEvent(QMouseEvent* event) {
  TakeRelease(event);
  QWidget::mouseReleaseEvent(event);
}

bool Hyperlink::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    TakeRelease(static_cast<QMouseEvent*>(event));
  }
  return QWidget::eventFilter(watched, event);
}

void Hyperlink::TakeRelease(const QMouseEvent* mouse) {
  if (mouse->button() != Qt::LeftButton || !isVisible()) return;
  const QPointF global = mouse->globalPosition();
  // A release travels up the parents as copies; it counts once.
  if (mouse->timestamp() == last_timestamp_ && global == last_position_) {
    return;
  }
  last_timestamp_ = mouse->timestamp();
  last_position_ = global;
  if (rect().contains(mapFromGlobal(global).toPoint()) &&
      QApplication::widgetAt(global.toPoint()) == this) {
    Q_EMIT commandSent(id_);
  }
}

Hyperlink* CreateHyperlink(QWidget* parent, int x, int y, int width, int height,
                           int font_height, int id, const std::string& text) {
  auto* link =
      new Hyperlink(parent, id, QString::fromStdString(text), font_height);
  link->setGeometry(x, y, width, height);
  link->show();
  return link;
}

}  // namespace vellumix
