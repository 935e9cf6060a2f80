// SPDX-License-Identifier: GPL-3.0-or-later
// The cover of the current album: the CoverWindow docked in the
// ContentsList's bottom-right corner (or where the user dragged it, sized
// with the wheel), and the CoverPopup that fades in and out in the screen's
// corner.
//
// The docked cover is a child of the main window, so it sits in the corner
// on every platform and never becomes a window the window system could
// place elsewhere or activate. Only a cover the user drags out (under
// Wayland: out of the window) is a window of its own.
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
// bottom-right corner of `list`, 16 more in a direction in which the list
// shows a scroll bar. In the coordinates `list` is given in.
QPoint DockedCoverPosition(const QRect& list, int pic_size, bool vertical_bar,
                           bool horizontal_bar);

class CoverDisplay;

// One window of the cover's class: the CoverWindow, or the CoverPopup.
class CoverWidget : public QWidget {
  Q_OBJECT

 public:
  // The CoverWindow is a child of `owner` until dragged out; the CoverPopup
  // is always a window.
  CoverWidget(CoverDisplay* display, QWidget* owner, bool popup);

  bool popup() const { return popup_; }

  // The fade's level, 0 to 1.
  void SetOpacity(qreal opacity);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void EndSystemMove();
  // Hands a key on to the owner's focus; false when the cover keeps it.
  bool PassKey(QKeyEvent* event);

  CoverDisplay* display_;
  const bool popup_;
  QPoint grab_;   // the point of the cover under the pointer
  QPoint press_;  // where the drag began
  bool dragging_ = false;
  bool system_move_ = false;  // the window system moves the cover
  int wheel_rest_ = 0;        // high-resolution wheels add up to whole notches
  qreal opacity_ = 1.0;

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
    // The ContentsList, in the owner's coordinates.
    std::function<QRect()> list_rect;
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
  // CoverX, CoverY: the CoverWindow's top-left corner on the screen.
  QPoint position() const { return position_; }

 private:
  friend class CoverWidget;

  void ShowPicture(const QImage& picture);
  void ShowDocked();
  void Resize(CoverWidget* widget, int notches);
  // Makes the CoverWindow a window of its own, at its place on the screen
  // where the window system allows.
  void Undock(CoverWidget* widget);
  // Puts the CoverWindow back into the ContentsList's corner.
  void Dock(CoverWidget* widget);
  void EndDrag(CoverWidget* widget);
  // Puts a window of its own at `at` where the window system allows.
  void PlaceWindow(CoverWidget* widget, QPoint at) const;
  // Where a cover dropped inside the window goes, as much of it inside as
  // the window's size allows.
  QPoint InWindowPosition() const;
  // Closes the dragged-out window kept for a cover that did not follow.
  void DropSpare();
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
  // Undocked but a child, where it was dropped inside the window: where the
  // compositor places windows, a window of its own would go elsewhere.
  bool in_window_ = false;
  QPoint in_window_at_;  // in the owner's coordinates
  bool popup_next_ = false;
  bool held_ = false;  // a picture waits for the owner to come back
  QString status_text_;
  QString album_name_;  // of the cover asked for last
  QPointer<CoverWidget> window_;
  // A dragged-out CoverWindow kept for the next album's cover while that
  // is read: a new window would come wherever the window system puts it,
  // and might take the keyboard. Closed unless a cover follows at once.
  QPointer<CoverWidget> spare_;
  QTimer drop_spare_;
  QPointer<CoverWidget> popup_;
  QTimer fade_;
  QTimer dock_;
  int alpha_ = 0;
  enum class Fade { kIn, kHold, kOut } fade_phase_ = Fade::kIn;
  PictureLoader loader_;
};

}  // namespace vellumix

#endif  // VELLUMIX_APP_COVER_DISPLAY_H_
