// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon in the desktop's tray: it comes while the window is
// minimised, restores it on a click, and at a right click shows the tray's
// menu or draws a random album or random tracks, by the TrayAction setting.
#ifndef VELLUMIX_APP_TRAY_ICON_H_
#define VELLUMIX_APP_TRAY_ICON_H_

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

#include "settings/settings.h"

class QWidget;

namespace vellumix {

class CommandTable;

class TrayIcon : public QObject {
  Q_OBJECT

 public:
  struct Context {
    QWidget* window = nullptr;  // the parent too
    const Settings* settings = nullptr;
    const CommandTable* commands = nullptr;
  };

  explicit TrayIcon(Context context);

  // What a click on the icon does.
  void Activated(QSystemTrayIcon::ActivationReason reason);
  // The window was minimised: the icon shows, and with MinTray set the
  // window leaves the taskbar for it where the desktop has a tray.
  void WindowMinimized();
  // The window is back: the icon goes.
  void WindowRestored();
  void Hide() { icon_->hide(); }

  QSystemTrayIcon* icon() const { return icon_; }
  // The tray's menu while it is open.
  QMenu* menu() const { return menu_; }

 private:
  Context context_;
  QSystemTrayIcon* icon_;
  QPointer<QMenu> menu_;
};

}  // namespace vellumix

#endif  // VELLUMIX_APP_TRAY_ICON_H_
