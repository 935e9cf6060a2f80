// SPDX-License-Identifier: GPL-3.0-or-later
// The cover of the current album: the CoverWindow docked in the
// ContentsList's bottom-right corner (or where the user dragged it, sized
// with the wheel), and the CoverPopup that fades in and out in the screen's
// corner.
#ifndef VELLUMIX_APP_COVER_DISPLAY_H_
#define VELLUMIX_APP_COVER_DISPLAY_H_

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>

#include "covers/picture.h"
#include "covers/picture_loader.h"
#include "settings/settings.h"

namespace vellumix {

// "%u x %u  (%u)": the picture's natural size and the cover's side.
QString CoverSizeText(const PictureSize& size, int pic_size);

// Where a docked cover of side `pic_size` goes: 2 pixels inside the
// bottom-right corner of `list` (screen coordinates), 16 more in a direction
// in which the list shows a scroll bar.
QPoint DockedCoverPosition(const QRect& list, int pic_size, bool vertical_bar,
                           bool horizontal_bar);

class CoverDisplay;

// One window of the cover's class: the CoverWindow, or the CoverPopup.
class CoverWidget : public QWidget {
  Q_OBJECT

 public:
  CoverWidget(CoverDisplay* display, QWidget* owner, bool popup);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  CoverDisplay* display_;
  QPoint drag_offset_;
  bool dragging_ = false;
  int wheel_rest_ = 0;  // high-resolution wheels add up to whole notches

  // The picture scaled to the square's device pixels, and the cache key of
  // the picture it was scaled from.
  QImage shown_;
  qint64 shown_from_ = 0;
};

class CoverDisplay : public QObject {
  Q_OBJECT

 public:
  struct Hooks {
    std::function<void(const QString&)> set_status;  // part 3
    std::function<QRect()> list_rect;  // the ContentsList, screen coordinates
    std::function<bool()> vertical_bar;
    std::function<bool()> horizontal_bar;
    std::function<bool()> search_has_focus;
  };

  CoverDisplay(QWidget* owner, const SettingsStore* store, Settings* settings,
               Hooks hooks);
  ~CoverDisplay() override;

  // Shows the cover of `folder` (PicName inside it) when PicShow is 1, once
  // it has been read off the window thread.
  void ShowAlbumCover(const std::string& folder);
  // Whether a cover asked for is still being read.
  bool loading() const { return loader_.pending() > 0; }
  // Puts a docked CoverWindow in the ContentsList's corner.
  void DockCoverWindow();
  // The same once the list's layout has settled (its scroll bars come and go
  // after a listing or a resize).
  void DockWhenSettled();
  // Mode 0: the CoverWindow at CoverX, CoverY; mode 1: the CoverPopup in the
  // screen's bottom-right corner, fading in, holding and fading out.
  void CreateCoverWindow(int mode);
  // Closes the CoverWindow and releases the picture, unless the popup still
  // shows it; clears part 3.
  void CloseCover();
  void ClosePopup();
  // The cover being read opens the CoverPopup too, once it is there.
  void PopUpNextCover() { popup_next_ = true; }
  // A cover read while the owner was minimised is held, not shown over the
  // desktop; once the owner is back on the screen, this shows it in its
  // place.
  void ShowHeldCover();

  CoverWidget* cover_window() const { return window_; }
  CoverWidget* cover_popup() const { return popup_; }
  const QImage& picture() const { return picture_; }
  const PictureSize& picture_size() const { return picture_size_; }
  bool docked() const { return docked_; }
  QPoint position() const { return position_; }

 private:
  friend class CoverWidget;

  void ShowPicture(const QImage& picture);
  void ShowDocked();
  void Resize(CoverWidget* widget, int notches);
  void EndDrag(CoverWidget* widget);
  void FadeStep();

  QWidget* owner_;
  const SettingsStore* store_;
  Settings* settings_;
  Hooks hooks_;
  QImage picture_;
  PictureSize picture_size_;
  QPoint position_;        // CoverX, CoverY
  QPoint popup_position_;  // the CoverPopup's, apart from the CoverWindow's
  bool docked_ = true;
  bool popup_next_ = false;
  bool held_ = false;  // a picture waits for the owner to come back
  QString status_text_;
  QString album_name_;  // of the cover asked for last
  QPointer<CoverWidget> window_;
  QPointer<CoverWidget> popup_;
  QTimer fade_;
  QTimer dock_;
  int alpha_ = 0;
  enum class Fade { kIn, kHold, kOut } fade_phase_ = Fade::kIn;
  PictureLoader loader_;
};

}  // namespace vellumix

#endif  // VELLUMIX_APP_COVER_DISPLAY_H_
