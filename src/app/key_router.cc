// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/key_router.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>

#include "app/command_table.h"
#include "app/commands.h"
#include "app/cover_display.h"
#include "app/menus.h"

namespace vellumix {

KeyRouter::KeyRouter(Context context, QObject* parent)
    : QObject(parent), context_(std::move(context)) {
  // Nodes with children open and close instead.
  connect(context_.album_tree, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) {
            if (context_.album_tree->model()->rowCount(index) == 0) {
              RunDoubleClick();
            }
          });
  connect(context_.album_list, &QAbstractItemView::doubleClicked, this,
          &KeyRouter::RunDoubleClick);
  connect(context_.contents, &QAbstractItemView::doubleClicked, this,
          &KeyRouter::RunDoubleClick);
  for (QWidget* pane : {static_cast<QWidget*>(context_.album_tree),
                        static_cast<QWidget*>(context_.album_list),
                        static_cast<QWidget*>(context_.contents)}) {
    pane->installEventFilter(this);
  }
  // Every key passes the accelerators first, whichever pane has the focus.
  qApp->installEventFilter(this);
  context_.status->installEventFilter(this);
}

KeyRouter::~KeyRouter() { qApp->removeEventFilter(this); }

void KeyRouter::RunDoubleClick() {
  context_.commands->Run(context_.double_click_enqueues() ? kEnqueue : kPlay);
}

bool KeyRouter::eventFilter(QObject* watched, QEvent* event) {
  if (watched == context_.status &&
      event->type() == QEvent::MouseButtonDblClick) {
    // As on a list item: play or enqueue the selection.
    RunDoubleClick();
    return true;
  }
  if (event->type() == QEvent::KeyPress ||
      event->type() == QEvent::ShortcutOverride) {
    if (HandleAccelerator(watched, event)) return true;
    if (event->type() == QEvent::KeyPress &&
        HandlePaneKey(watched, static_cast<QKeyEvent*>(event))) {
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

bool KeyRouter::HandleAccelerator(QObject* watched, QEvent* event) {
  QWidget* const main = context_.window;
  auto* widget = qobject_cast<QWidget*>(watched);
  // A dragged-out cover is the window's own too; the popup is not, whose
  // keys were meant for another program where the compositor activates it.
  const QWidget* window = widget ? widget->window() : nullptr;
  if (const auto* cover = qobject_cast<const CoverWidget*>(window);
      cover != nullptr && !cover->popup() && window->parentWidget() == main) {
    window = main;
  }
  if (widget == nullptr || window != main ||
      QApplication::activeModalWidget() != nullptr ||
      QApplication::activePopupWidget() != nullptr) {
    return false;
  }
  const auto* key = static_cast<QKeyEvent*>(event);
  const int command = AcceleratorCommand(key->key(), key->modifiers());
  if (command == 0) return false;
  // Taken before any widget's own shortcut (Ctrl+A of the SearchBox) or
  // mnemonic (Alt+G of the Go menu).
  event->accept();
  if (event->type() == QEvent::KeyPress) context_.commands->Run(command);
  return true;
}

bool KeyRouter::HandlePaneKey(QObject* watched, QKeyEvent* event) {
  QAbstractItemView* const contents = context_.contents;
  const bool pane = watched == context_.album_tree ||
                    watched == context_.album_list || watched == contents;
  if (!pane) return false;
  // The keypad's Enter is Enter; Shift+Tab moves as Tab does.
  const Qt::KeyboardModifiers modifiers =
      event->modifiers() & ~Qt::KeypadModifier;
  if (modifiers == Qt::NoModifier &&
      (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    context_.commands->Run(kPlay);  // Enter always plays
    return true;
  }
  const bool tab =
      (event->key() == Qt::Key_Tab && modifiers == Qt::NoModifier) ||
      (event->key() == Qt::Key_Backtab &&
       (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier));
  if (!tab) return false;
  if (watched == contents) {
    if (context_.list_shown()) {
      context_.album_list->setFocus();
    } else {
      context_.album_tree->setFocus();
    }
  } else {
    contents->setFocus();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(contents, &down);
  }
  return true;
}

}  // namespace vellumix
