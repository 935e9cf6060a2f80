// SPDX-License-Identifier: GPL-3.0-or-later
// The keys and the double clicks of the window, routed to their commands:
// the accelerators act wherever the focus is in the window (the SearchBox
// too), Enter plays and Tab moves between the panes, and a double click
// on a pane or the status bar plays or enqueues.
#ifndef VELLUMIX_APP_KEY_ROUTER_H_
#define VELLUMIX_APP_KEY_ROUTER_H_

#include <QObject>
#include <functional>

class QAbstractItemView;
class QKeyEvent;
class QWidget;

namespace vellumix {

class CommandTable;

class KeyRouter : public QObject {
  Q_OBJECT

 public:
  struct Context {
    QWidget* window = nullptr;
    QAbstractItemView* album_tree = nullptr;
    QAbstractItemView* album_list = nullptr;
    QAbstractItemView* contents = nullptr;
    QWidget* status = nullptr;
    const CommandTable* commands = nullptr;
    // Whether the List view is the left pane (else the Tree is).
    std::function<bool()> list_shown;
    // Whether a double click enqueues (else it plays).
    std::function<bool()> double_click_enqueues;
  };

  // Watches every key of the application from now on.
  explicit KeyRouter(Context context, QObject* parent = nullptr);
  ~KeyRouter() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool HandleAccelerator(QObject* watched, QEvent* event);
  bool HandlePaneKey(QObject* watched, QKeyEvent* event);
  void RunDoubleClick();

  Context context_;
};

}  // namespace vellumix

#endif  // VELLUMIX_APP_KEY_ROUTER_H_
