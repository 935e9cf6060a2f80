// SPDX-License-Identifier: GPL-3.0-or-later
// The four parts of the status bar, with the search icon and the SearchBox
// in part 2. The parts' right edges follow the splitter position S and the
// window's client width W: S + 2, S + 152, max(W - 200, 500), the rest.
#ifndef VELLUMIX_APP_STATUS_PANES_H_
#define VELLUMIX_APP_STATUS_PANES_H_

#include <QLineEdit>
#include <QWidget>
#include <array>

class QLabel;

namespace vellumix {

// Lowers what is typed or pasted into it.
class SearchBox : public QLineEdit {
  Q_OBJECT

 public:
  explicit SearchBox(QWidget* parent = nullptr);
};

class StatusPanes : public QWidget {
  Q_OBJECT

 public:
  explicit StatusPanes(const QIcon& search_icon, QWidget* parent = nullptr);

  // Places the parts; `left` is where this widget starts in the window.
  void Layout(int splitter, int window_width, int left);

  // The tool tip shows the whole text, or `tool_tip` when one is given.
  void SetText(int part, const QString& text, const QString& tool_tip = {});
  QString Text(int part) const;
  // Right edge of a part, in window coordinates; -1 for the last.
  int PartEdge(int part) const { return edges_[part]; }

  SearchBox* search_box() const { return search_box_; }
  QLabel* search_icon() const { return search_icon_; }

 private:
  std::array<QLabel*, 4> parts_;
  std::array<int, 4> edges_ = {0, 0, 0, -1};
  QLabel* search_icon_;
  SearchBox* search_box_;
};

}  // namespace vellumix

#endif  // VELLUMIX_APP_STATUS_PANES_H_
