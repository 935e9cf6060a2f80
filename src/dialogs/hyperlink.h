// A line of blue text that sends one command when the left button is
// released over it, wherever the press began.
#ifndef VELLUMIX_DIALOGS_HYPERLINK_H_
#define VELLUMIX_DIALOGS_HYPERLINK_H_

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

 Q_SIGNALS:
  // Emitted directly, so the receiver runs before the link goes on.
  void commandSent(int id);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int id_;
  QString text_;
  // A release travels up the parents as copies; it counts once.
  quint64 last_timestamp_ = 0;
  QPointF last_position_;
};

// Creates a link at the given pixel rectangle of `parent`'s client area.
Hyperlink* CreateHyperlink(QWidget* parent, int x, int y, int width, int height,
                           int font_height, int id, const std::string& text);

}  // namespace vellumix

#endif  // VELLUMIX_DIALOGS_HYPERLINK_H_
