// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cover_display.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <QWindow>
#include <utility>

#include "app/window_placement.h"
#include "settings/settings_load.h"

namespace vellumix {
namespace {

constexpr int kStep = 10;
constexpr int kSmallest = 30;  // below it the wheel no longer shrinks
constexpr int kScrollBar = 16;

}  // namespace

QString CoverSizeText(const PictureSize& size, int pic_size) {
  return QCoreApplication::translate("vellumix::CoverWidget", "%1 x %2  (%3)")
      .arg(size.width)
      .arg(size.height)
      .arg(static_cast<uint32_t>(pic_size));
}

QPoint DockedCoverPosition(const QRect& list, int pic_size, bool vertical_bar,
                           bool horizontal_bar) {
  // The right and bottom edges the original measured are exclusive.
  QPoint at(list.x() + list.width() - pic_size - 2,
            list.y() + list.height() - pic_size - 2);
  if (vertical_bar) at.rx() -= kScrollBar;
  if (horizontal_bar) at.ry() -= kScrollBar;
  return at;
}

namespace {

constexpr Qt::WindowFlags kWindowFlags = Qt::Tool | Qt::FramelessWindowHint;

}  // namespace

CoverWidget::CoverWidget(CoverDisplay* display, QWidget* owner, bool popup)
    : QWidget(owner, popup ? kWindowFlags | Qt::WindowStaysOnTopHint
                     : display->docked_ || display->in_window_ ? Qt::Widget
                                                               : kWindowFlags),
      display_(display),
      popup_(popup) {
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_ShowWithoutActivating);
  // The wheel reaches the cover under the pointer without the keyboard,
  // which stays with the panes.
  setFocusPolicy(Qt::NoFocus);
  // A window's opacity is the window system's, which Wayland's is not: the
  // popup draws its fade itself there.
  if (popup && !PlatformPlacesWindows()) {
    setAttribute(Qt::WA_TranslucentBackground);
  }
}

void CoverWidget::SetOpacity(qreal opacity) {
  opacity_ = opacity;
  if (testAttribute(Qt::WA_TranslucentBackground)) {
    update();
  } else {
    setWindowOpacity(opacity);
  }
}

void CoverWidget::paintEvent(QPaintEvent*) {
  const QImage& picture = display_->picture_;
  if (picture.isNull()) return;
  // Stretched over the whole square, the aspect not kept: scaled smoothly
  // from the whole picture to the screen's own pixels, and kept until the
  // picture, the side or the screen's pixel ratio changes.
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = (QSizeF(size()) * ratio).toSize();
  if (shown_.size() != pixels || shown_.devicePixelRatio() != ratio ||
      shown_from_ != picture.cacheKey()) {
    shown_ =
        picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    shown_.setDevicePixelRatio(ratio);
    shown_from_ = picture.cacheKey();
  }
  QPainter painter(this);
  if (testAttribute(Qt::WA_TranslucentBackground)) painter.setOpacity(opacity_);
  painter.drawImage(QPoint(0, 0), shown_);
}

void CoverWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    dragging_ = false;
    if (mouseGrabber() == this) releaseMouse();
    display_->Dock(this);
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  display_->hooks_.set_status(tr("Use wheel to size"));
  if (isWindow() && !PlatformPlacesWindows()) {
    // Only the compositor can move a window there; the drag is its own.
    system_move_ = windowHandle()->startSystemMove();
    if (system_move_) return;
  }
  dragging_ = true;
  grab_ = event->position().toPoint();
  press_ = event->globalPosition().toPoint();
  if (!isWindow() && PlatformPlacesWindows()) {
    // Out of the list's corner at once, so that it can leave the window.
    display_->Undock(this);
    grabMouse();
  }
}

void CoverWidget::mouseMoveEvent(QMouseEvent* event) {
  EndSystemMove();
  if (!dragging_) return;
  if (isWindow()) {
    move(event->globalPosition().toPoint() - grab_);
  } else {
    // Inside the window until the button is let go.
    move(parentWidget()->mapFromGlobal(event->globalPosition().toPoint()) -
         grab_);
  }
}

void CoverWidget::mouseReleaseEvent(QMouseEvent* event) {
  EndSystemMove();
  if (!dragging_ || event->button() != Qt::LeftButton) return;
  dragging_ = false;
  if (mouseGrabber() == this) releaseMouse();
  if (isWindow()) {
    move(event->globalPosition().toPoint() - grab_);  // where it was let go
  } else {
    // Where the compositor places windows, a cover stays a child unless it
    // leaves the window: a window of its own would not come up in place.
    const QPoint global = event->globalPosition().toPoint();
    if ((global - press_).manhattanLength() <
        QApplication::startDragDistance()) {
      display_->hooks_.set_status(display_->status_text_);
      display_->DockCoverWindow();  // a click leaves a docked cover docked
      return;
    }
    QWidget* owner = parentWidget();
    if (!owner->rect().contains(owner->mapFromGlobal(global))) {
      display_->Undock(this);
    }
  }
  display_->EndDrag(this);
}

void CoverWidget::EndSystemMove() {
  // The compositor keeps the button's release; the next event from the
  // pointer tells that the move is over.
  if (!std::exchange(system_move_, false)) return;
  display_->hooks_.set_status(display_->status_text_);
}

void CoverWidget::wheelEvent(QWheelEvent* event) {
  event->accept();
  // The wheel belongs to the SearchBox's owner then, not to the cover.
  if (display_->hooks_.search_has_focus()) return;
  wheel_rest_ += event->angleDelta().y();
  const int notches = wheel_rest_ / 120;
  wheel_rest_ -= notches * 120;
  if (notches != 0) display_->Resize(this, notches);
}

void CoverWidget::enterEvent(QEnterEvent*) {
  EndSystemMove();
  // No sizing away from the SearchBox, and no cursor that promises it.
  if (display_->hooks_.search_has_focus()) {
    unsetCursor();
    return;
  }
  setCursor(Qt::SizeAllCursor);
}

void CoverWidget::keyPressEvent(QKeyEvent* event) {
  if (!PassKey(event)) QWidget::keyPressEvent(event);
}

void CoverWidget::keyReleaseEvent(QKeyEvent* event) {
  if (!PassKey(event)) QWidget::keyReleaseEvent(event);
}

bool CoverWidget::PassKey(QKeyEvent* event) {
  // A window system that activates a dragged-out cover (Wayland's, when it
  // comes up) sends it the keys meant for the panes. Not the popup's: they
  // were typed into another program while the window was minimised.
  QWidget* pane =
      isWindow() && !popup_ ? parentWidget()->focusWidget() : nullptr;
  if (pane == nullptr || pane == this) return false;
  QCoreApplication::sendEvent(pane, event);
  return true;
}

CoverDisplay::CoverDisplay(QWidget* owner, const SettingsStore* store,
                           Settings* settings, Hooks hooks)
    : QObject(owner),
      owner_(owner),
      store_(store),
      settings_(settings),
      hooks_(std::move(hooks)),
      loader_(2) {
  connect(&fade_, &QTimer::timeout, this, &CoverDisplay::FadeStep);
  dock_.setSingleShot(true);
  dock_.setInterval(0);
  connect(&dock_, &QTimer::timeout, this, &CoverDisplay::DockCoverWindow);
  drop_spare_.setSingleShot(true);
  drop_spare_.setInterval(0);
  connect(&drop_spare_, &QTimer::timeout, this, &CoverDisplay::DropSpare);
}

CoverDisplay::~CoverDisplay() {
  ClosePopup();
  if (window_) delete window_;
  if (spare_) delete spare_;
}

void CoverDisplay::ShowAlbumCover(const std::string& folder) {
  popup_next_ = false;
  CloseCover();
  if (settings_->pic_show != 1) {
    DropSpare();
    return;
  }
  drop_spare_.stop();  // the window dragged out shows this cover next
  album_name_ = QFileInfo(QFile::decodeName(QByteArray::fromStdString(folder)))
                    .fileName();
  // Read off the window thread: a picture file can block.
  const std::string path = folder + "/" + settings_->pic_name;
  loader_.Load(
      [path] {
        return LoadPictureBitmap(path, PictureMode::kNatural, 0, nullptr);
      },
      [this](const QImage& picture) { ShowPicture(picture); });
}

void CoverDisplay::ShowPicture(const QImage& picture) {
  const bool popup = std::exchange(popup_next_, false);
  // A window of a minimised owner would stay on the desktop, or come up
  // behind the owner when it is restored.
  if (picture.isNull() || owner_->isMinimized()) DropSpare();
  if (picture.isNull()) return;
  picture_ = picture;
  picture_size_ = {static_cast<uint32_t>(picture.width()),
                   static_cast<uint32_t>(picture.height())};
  status_text_ = CoverSizeText(picture_size_, settings_->pic_size);
  hooks_.set_status(status_text_);
  if (owner_->isMinimized()) {
    held_ = true;  // shown once the owner is back
  } else {
    ShowDocked();
  }
  if (popup) CreateCoverWindow(1);
}

void CoverDisplay::ShowDocked() {
  QWidget* focus = QApplication::focusWidget();
  CreateCoverWindow(0);
  if (focus != nullptr) focus->setFocus();  // a new window may take it
}

void CoverDisplay::ShowHeldCover() {
  if (!held_ || owner_->isMinimized() || !owner_->isVisible()) return;
  held_ = false;
  ShowDocked();
}

void CoverDisplay::DockCoverWindow() {
  if (in_window_ && window_ && !window_->isWindow()) {
    window_->move(InWindowPosition());  // kept within a smaller window
  }
  if (!docked_) return;
  // In the owner's coordinates: the corner needs no place on the screen.
  const QPoint at =
      DockedCoverPosition(hooks_.list_rect(), settings_->pic_size,
                          hooks_.vertical_bar(), hooks_.horizontal_bar());
  position_ = owner_->mapToGlobal(at);
  if (window_) {
    window_->setGeometry(at.x(), at.y(), settings_->pic_size,
                         settings_->pic_size);
    window_->update();
  }
}

void CoverDisplay::DockWhenSettled() {
  if (docked_ && window_) dock_.start();
}

void CoverDisplay::CreateCoverWindow(int mode) {
  const bool popup = mode == 1;
  CoverWidget* widget =
      !popup && spare_ ? spare_.data() : new CoverWidget(this, owner_, popup);
  spare_ = nullptr;
  const int side = settings_->pic_size;
  if (popup) {
    // The screen's corner; the CoverWindow keeps its own place.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    popup_position_ =
        QPoint(screen.width() - side - 4, screen.height() - side - 32);
    popup_ = widget;
    alpha_ = 0;
    fade_phase_ = Fade::kIn;
    widget->SetOpacity(0.0);
    fade_.start(5);
  } else {
    window_ = widget;
  }
  if (docked_ && !widget->isWindow()) {
    DockCoverWindow();
  } else if (!widget->isWindow()) {
    widget->setGeometry(QRect(InWindowPosition(), QSize(side, side)));
  } else {
    PlaceWindow(widget, popup ? popup_position_ : position_);
  }
  // The picture's own size, not the side it is drawn at.
  widget->setAccessibleName(tr("Cover of %1, %2 x %3")
                                .arg(album_name_)
                                .arg(picture_size_.width)
                                .arg(picture_size_.height));
  if (!popup) {
    widget->setAccessibleDescription(
        tr("Drag to move, wheel to size, right-click to dock"));
  }
  widget->show();
  widget->update();  // a kept window draws the new picture
  // A cover shown while a dialog is open ("Show album covers" in Options)
  // stays below the dialog, whose buttons it would hide.
  if (QWidget* modal = QApplication::activeModalWidget();
      modal != nullptr && modal != widget) {
    modal->raise();
  }
}

void CoverDisplay::CloseCover() {
  loader_.Cancel();  // a cover still loading is not shown
  held_ = false;
  if (window_ && window_->isWindow()) {
    // Kept, with its picture, for a cover that follows at once (a listing
    // closes the cover before it shows the album's).
    spare_ = std::exchange(window_, {});
    drop_spare_.start();
  }
  if (window_) {
    window_->close();
    window_ = nullptr;
  }
  // The picture goes once no window shows it any more.
  if (!popup_ && !spare_) picture_ = QImage();
  hooks_.set_status(QString());
}

void CoverDisplay::DropSpare() {
  drop_spare_.stop();
  if (spare_) {
    spare_->close();
    spare_ = nullptr;
  }
  if (!popup_ && !window_ && !held_) picture_ = QImage();
}

void CoverDisplay::ClosePopup() {
  fade_.stop();
  if (popup_) {
    popup_->close();
    popup_ = nullptr;
  }
  if (!window_ && !spare_ && !held_) picture_ = QImage();
}

void CoverDisplay::Resize(CoverWidget* widget, int notches) {
  // Every notch away from the user grows the cover, every notch towards
  // the user shrinks it; the bottom-right corner stays.
  for (int step = 0; step < std::abs(notches); ++step) {
    int change = 0;
    if (notches > 0) {
      // No larger than a start would read back.
      if (settings_->pic_size + kStep >
          ScreenExtent(QGuiApplication::primaryScreen()->size())) {
        return;
      }
      change = kStep;
    } else if (settings_->pic_size >= kSmallest) {
      change = -kStep;
    } else {
      return;
    }
    settings_->pic_size += change;
    const QPoint shift(-change, -change);
    store_->SettingAccess(Access::kWrite, "PicSize", &settings_->pic_size);
    status_text_ = CoverSizeText(picture_size_, settings_->pic_size);
    hooks_.set_status(status_text_);
    const int side = settings_->pic_size;
    if (widget == popup_) {
      popup_position_ += shift;
      PlaceWindow(widget, popup_position_);
    } else if (widget->isWindow()) {
      position_ += shift;
      PlaceWindow(widget, position_);
    } else if (docked_) {
      DockCoverWindow();
    } else {
      in_window_at_ += shift;
      position_ += shift;
      widget->setGeometry(QRect(in_window_at_, QSize(side, side)));
    }
    widget->update();
  }
}

void CoverDisplay::PlaceWindow(CoverWidget* widget, QPoint at) const {
  const int side = settings_->pic_size;
  if (PlatformPlacesWindows()) {
    widget->setGeometry(at.x(), at.y(), side, side);
  } else {
    widget->resize(side, side);  // placed by the compositor
  }
}

QPoint CoverDisplay::InWindowPosition() const {
  // Some of it stays within reach of a right click.
  constexpr int kReach = 20;
  const QSize area = owner_->size();
  return QPoint(std::clamp(in_window_at_.x(), kReach - settings_->pic_size,
                           std::max(0, area.width() - kReach)),
                std::clamp(in_window_at_.y(), kReach - settings_->pic_size,
                           std::max(0, area.height() - kReach)));
}

void CoverDisplay::Undock(CoverWidget* widget) {
  docked_ = false;
  in_window_ = false;
  if (widget->isWindow()) return;
  const QRect at(widget->mapToGlobal(QPoint(0, 0)), widget->size());
  widget->setParent(owner_, kWindowFlags);
  widget->setGeometry(at);
  position_ = at.topLeft();
  widget->show();
}

void CoverDisplay::Dock(CoverWidget* widget) {
  docked_ = true;
  in_window_ = false;
  if ((widget == window_ || widget == spare_) && widget->isWindow()) {
    widget->setParent(owner_, Qt::Widget);
    widget->show();
  }
  DockCoverWindow();
}

void CoverDisplay::EndDrag(CoverWidget* widget) {
  docked_ = false;
  const bool child = !widget->isWindow();
  if (widget != popup_) in_window_ = child;
  if (child) in_window_at_ = widget->pos();
  position_ = child ? widget->mapToGlobal(QPoint(0, 0)) : widget->pos();
  hooks_.set_status(status_text_);
}

void CoverDisplay::FadeStep() {
  if (!popup_) {
    fade_.stop();
    return;
  }
  // The opacity is applied, then stepped.
  popup_->SetOpacity(alpha_ / 255.0);
  switch (fade_phase_) {
    case Fade::kIn:
      alpha_ += 5;
      if (alpha_ == 255) {
        fade_phase_ = Fade::kHold;
        fade_.start(1250);
      }
      break;
    case Fade::kHold:
      fade_phase_ = Fade::kOut;
      fade_.start(10);
      break;
    case Fade::kOut:
      alpha_ -= 5;
      if (alpha_ == 0) ClosePopup();
      break;
  }
}

}  // namespace vellumix
