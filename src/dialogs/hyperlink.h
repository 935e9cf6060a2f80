// SPDX-License-Identifier: GPL-3.0-or-later
// A line of blue text that sends one command when the left button is
// released over it, wherever the press began.
#ifndef VELLUMIX_DIALOGS_HYPERLINK_H_
#define VELLUMIX_DIALOGS_HYPERLINK_H_

#include <QColor>
#include <QPointF>
#include <QWidget>
#include <string>

namespace vellumix {

class Hyperlink : public QWidget {
  Q_OBJECT

 public:
  Hyperlink(QWidget* parent, int id, const QString& text, int font_height);
  ~Hyperlink() override;

  int id() const { return id_; }
  QString text() const { return text_; }
  // Blue, or a lighter blue that reads on a dark face.
  QColor TextColor() const;
  // The whole text in the link's font.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 Q_SIGNALS:
  // Emitted directly, so the receiver runs before the link goes on.
  void commandSent(int id);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void TakeRelease(const QMouseEvent* mouse);

  int id_;
  QString text_;
  quint64 last_timestamp_ = 0;
  QPointF last_position_;
};

// Creates a link at the given pixel rectangle of `parent`'s client area, its
// text `font_height` pixels high.
Hyperlink* CreateHyperlink(QWidget* parent, int x, int y, int width, int height,
                           int font_height, int id, const std::string& text);

}  // namespace vellumix

#endif  // VELLUMIX_DIALOGS_HYPERLINK_H_
