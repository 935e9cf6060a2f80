// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/work_progress.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProgressBar>
#include <QWidget>
#include <QWindow>

namespace vellumix {
namespace {

// Blocks user input across the application while work runs, by an event filter on qApp that
// swallows the event types listed here and turns Escape into a call of the stop callback. Begin
// and End bracket the work, and the destructor ends work still active.
bool IsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
      return true;
    default:
      return false;
  }
}

}  // namespace

QProgressBar* CreateProgressBar(QWidget* status_bar, int x_sep, int left,
                                int count) {
  auto* bar = new QProgressBar(status_bar);
  // With x_sep 250 and left 6 the bar starts at x 248.
  bar->setGeometry(x_sep + 4 - left, 2, 148, 18);
  bar->setRange(0, count);
  bar->setValue(0);
  bar->setTextVisible(false);
  bar->show();
  bar->raise();
  return bar;
}

WorkProgress::WorkProgress(QObject* parent) : QObject(parent) {}

WorkProgress::~WorkProgress() { End(); }

void WorkProgress::Begin(QProgressBar* bar, std::function<void()> stop) {
  // Ending earlier work first keeps the override cursors, which Qt stacks, from piling up.
  End();
  active_ = true;
  bar_ = bar;
  stop_ = std::move(stop);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  qApp->installEventFilter(this);
}

void WorkProgress::Step(int done) {
  if (bar_) bar_->setValue(done);
}

void WorkProgress::End() {
  // Makes a second call harmless: one more restore could pop a cursor set elsewhere.
  if (!active_) return;
  active_ = false;
  qApp->removeEventFilter(this);
  QApplication::restoreOverrideCursor();
  // Null if the status bar, its parent, has already destroyed the bar.
  delete bar_.data();
  stop_ = nullptr;
}

bool WorkProgress::eventFilter(QObject* watched, QEvent* event) {
  if (!IsInput(event->type()) ||
      (!watched->isWidgetType() && !watched->isWindowType())) {
    return false;
  }
  // A held Escape repeats its key press, so stop_ can run more than once.
  if (event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && stop_) {
    stop_();
  }
  return true;  // the window handles input again once the work has ended
}

}  // namespace vellumix
