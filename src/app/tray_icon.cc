// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/tray_icon.h"

#include <QCursor>
#include <QTimer>
#include <QWidget>

#include "app/command_table.h"
#include "app/commands.h"
#include "app/menus.h"
#include "common/program_info.h"

namespace vellumix {

// Ties a tray icon, hidden until the first minimisation, to the window and the command table.
// Clicks arrive through the activated signal and run commands; the settings are read at each click
// or minimisation, so a change applies at once. The context's pointers are kept, so what they
// point to must outlive this object.
TrayIcon::TrayIcon(Context context)
    : QObject(context.window),
      context_(context),
      icon_(new QSystemTrayIcon(this)) {
  icon_->setIcon(context_.window->windowIcon());
  icon_->setToolTip(QString::fromUtf8(kProgramTitle));
  connect(icon_, &QSystemTrayIcon::activated, this, &TrayIcon::Activated);
}

void TrayIcon::Activated(QSystemTrayIcon::ActivationReason reason) {
  const CommandTable* commands = context_.commands;
  if (reason == QSystemTrayIcon::Trigger) {
    commands->Run(kRestore);
    return;
  }
  if (reason != QSystemTrayIcon::Context) return;
  switch (static_cast<TrayAction>(context_.settings->tray_action)) {
    case TrayAction::kPopupMenu:
      // Closing deletes the old menu through WA_DeleteOnClose; the QPointer turns null by itself
      // when a menu goes.
      if (menu_) menu_->close();
      menu_ = BuildTrayMenu([commands](int id) { commands->Run(id); });
      menu_->setAttribute(Qt::WA_DeleteOnClose);
      menu_->popup(QCursor::pos());
      break;
    case TrayAction::kRandomAlbum:
      commands->Run(kRandomAlbum);
      break;
    default:
      commands->Run(kRandomTracks);
      break;
  }
}

void TrayIcon::WindowMinimized() {
  // The icon comes with every minimisation; only where the desktop has a
  // tray may the window leave the taskbar for it.
  icon_->show();
  if (context_.settings->min_tray == 1 &&
      QSystemTrayIcon::isSystemTrayAvailable()) {
    QWidget* window = context_.window;
    // Hiding waits for the next event loop turn, by when the window may be restored already, hence
    // the second check.
    QTimer::singleShot(0, this, [window] {
      if (window->isMinimized()) window->hide();
    });
  }
}

void TrayIcon::WindowRestored() { icon_->hide(); }

}  // namespace vellumix
