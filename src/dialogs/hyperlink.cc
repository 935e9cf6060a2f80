#include "dialogs/hyperlink.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace vellumix {

Hyperlink::Hyperlink(QWidget* parent, int id, const QString& text,
                     int font_height)
    : QWidget(parent), id_(id), text_(text) {
  QFont link_font = font();
  link_font.setPointSize(font_height);
  setFont(link_font);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);
  // A release that follows a press elsewhere is delivered to the widget that
  // took the press, so the link listens to every release of the program.
  qApp->installEventFilter(this);
}

Hyperlink::~Hyperlink() { qApp->removeEventFilter(this); }

void Hyperlink::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(font());
  painter.setPen(QColor(0, 0, 255));
  painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop, text_);
}

bool Hyperlink::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::MouseButtonRelease || !isVisible()) {
    return QWidget::eventFilter(watched, event);
  }
  const auto* mouse = static_cast<QMouseEvent*>(event);
  if (mouse->button() != Qt::LeftButton) return false;
  const QPointF global = mouse->globalPosition();
  if (mouse->timestamp() == last_timestamp_ && global == last_position_) {
    return false;
  }
  last_timestamp_ = mouse->timestamp();
  last_position_ = global;
  if (rect().contains(mapFromGlobal(global).toPoint()) &&
      QApplication::widgetAt(global.toPoint()) == this) {
    Q_EMIT commandSent(id_);
  }
  return false;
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
