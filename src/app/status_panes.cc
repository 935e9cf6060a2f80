// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/status_panes.h"

#include <QLabel>
#include <QLocale>
#include <algorithm>

namespace vellumix {

// Shows four framed labels side by side, with the search icon and box lying over part 2. Layout()
// reckons in window coordinates and subtracts `left` to place the children, so it must run again
// when the splitter, width or height changes.
SearchBox::SearchBox(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
    // By the user's locale, as the search lowers what it compares.
    const QString lowered = QLocale().toLower(text);
    if (lowered == text) return;
    // setText() moves the cursor to the end, so it is put back; textEdited is not emitted for it,
    // so this does not recurse.
    const int cursor = cursorPosition();
    setText(lowered);
    setCursorPosition(cursor);
  });
}

StatusPanes::StatusPanes(const QIcon& search_icon, QWidget* parent)
    : QWidget(parent) {
  for (QLabel*& part : parts_) {
    part = new QLabel(this);
    part->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  }
  // Created after the parts, since later siblings stack on top.
  search_icon_ = new QLabel(this);
  search_icon_->setPixmap(search_icon.pixmap(16, 16));
  search_icon_->setAccessibleName(tr("Search"));
  search_box_ = new SearchBox(this);
  search_box_->setAccessibleName(tr("Search albums"));
  search_box_->setAccessibleDescription(
      tr("Type part of a name and press Enter to list the albums that "
         "contain it"));
  setMinimumHeight(22);
}

void StatusPanes::Layout(int splitter, int window_width, int left) {
  // With splitter 200 and width 1000 the edges are 202, 352 and 800; at width 600 the third stays
  // at 500.
  edges_ = {splitter + 2, splitter + 152, std::max(window_width - 200, 500),
            -1};
  int start = 0;
  for (size_t part = 0; part < parts_.size(); ++part) {
    const int end = part + 1 < parts_.size() ? edges_[part] : window_width;
    // With splitter 400 and width 600, part 2 would run from 552 to 500, so its width becomes 0.
    parts_[part]->setGeometry(start - left, 0, std::max(end - start, 0),
                              height());
    start = end;
  }
  search_icon_->setGeometry(splitter + 160 - left, 4, 16, 16);
  search_box_->setGeometry(splitter + 180 - left, 2,
                           std::max(edges_[2] - 2 - (splitter + 180), 0), 18);
}

void StatusPanes::SetText(int part, const QString& text,
                          const QString& tool_tip) {
  // `part` must be 0 to 3.
  QLabel* label = parts_[static_cast<size_t>(part)];
  label->setText(text);
  // The parts are narrow: a text they cut is read whole on hovering it.
  label->setToolTip(tool_tip.isEmpty() ? text : tool_tip);
}

QString StatusPanes::Text(int part) const {
  return parts_[static_cast<size_t>(part)]->text();
}

}  // namespace vellumix
