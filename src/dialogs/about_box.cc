// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/about_box.h"

#include <qdrawutil.h>

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "common/program_info.h"
#include "common/shell.h"
#include "dialogs/dialog_units.h"
#include "dialogs/hyperlink.h"

namespace vellumix {
namespace {

// Lays out a fixed-size box of labels and two links in dialog units taken from the dialog's font.
// The constructor places the labels first, because the links are positioned from the labels' final
// geometry, and fixes the window size last, once the links have claimed their width. A clicked
// link sends its id to RunCommand, which passes a URI to the shell. OK goes through close() to
// closeEvent, which ends the dialog.
constexpr int kLinkFontHeight = 8;  // pixels

// A label at least as wide as its text, which a translation may lengthen.
QLabel* AddLabel(QWidget* parent, const DialogUnits& units, const QString& text,
                 int x, int y, int width, int height) {
  auto* label = new QLabel(text, parent);
  units.Place(label, x, y, width, height);
  const int needed = label->fontMetrics().horizontalAdvance(text) +
                     label->contentsMargins().left() +
                     label->contentsMargins().right();
  if (label->width() < needed) label->resize(needed, label->height());
  return label;
}

}  // namespace

// Keeps `shell` as a plain pointer that RunCommand uses unchecked, so it must outlive the box. The
// window flags ask for a title bar but for no close button.
AboutBox::AboutBox(QWidget* owner, Shell* shell)
    : QDialog(owner,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      shell_(shell) {
  setWindowTitle(tr("About"));
  const DialogUnits units(font());

  auto* icon = new QLabel(this);
  units.Place(icon, 8, 12, 10, 10);
  icon->setPixmap(windowIcon().pixmap(icon->size()));
  QLabel* title =
      AddLabel(this, units, QString::fromUtf8(kProgramTitle), 40, 12, 80, 11);
  title->setObjectName(QStringLiteral("title"));
  AddLabel(this, units, QString::fromUtf8(kMakerNotice), 40, 24, 80, 10);
  QLabel* web_label = AddLabel(this, units, tr("Web :"), 12, 40, 22, 11);
  QLabel* email_label = AddLabel(this, units, tr("Email :"), 12, 50, 22, 11);
  auto* ok = new QPushButton(tr("OK"), this);
  units.Place(ok, 45, 66, 40, 14);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] { close(); });

  // The links sit beside their labels, on the labels' baseline, in dialog
  // units like the labels, so that they move with the desktop font.
  int width = units.Size(130, 0).width();
  // QRect::right() is the last pixel inside, so a label at x 20 that is 30 wide gives 49, and the
  // added 1 makes it 50.
  const int labels_end =
      std::max(web_label->geometry().right(), email_label->geometry().right()) +
      1;
  // Lines up the baselines, not the tops, since the two fonts can differ in height. A label at y
  // 100, 22 high, whose font has height 16 and ascent 13 has its baseline at 100 + 3 + 13 = 116; a
  // link font of ascent 7 then starts at 109.
  const auto add_link = [&](QLabel* label, int id, const char* text) {
    QFont link_font = font();
    link_font.setPixelSize(kLinkFontHeight);
    const QFontMetrics link_metrics(link_font);
    const QFontMetrics label_metrics(label->font());
    const QRect beside = label->geometry();
    const int baseline = beside.y() +
                         (beside.height() - label_metrics.height()) / 2 +
                         label_metrics.ascent();
    // Right of the longest label, for a longer translation of "Email :".
    const int x = std::max(units.Rect(40, 0, 0, 0).x(),
                           labels_end + units.Size(2, 0).width());
    const int text_width =
        link_metrics.horizontalAdvance(QString::fromUtf8(text)) + 2;
    width = std::max(width, x + text_width + units.Size(4, 0).width());
    Hyperlink* link =
        CreateHyperlink(this, x, baseline - link_metrics.ascent(),
                        std::max(text_width, units.Size(86, 0).width()),
                        link_metrics.height() + 1, kLinkFontHeight, id, text);
    connect(link, &Hyperlink::commandSent, this, &AboutBox::RunCommand);
  };
  add_link(email_label, kEmailLink, kMakerEmailAddress);
  add_link(web_label, kWebLink, kMakerWebAddress);
  setFixedSize(width, units.Size(0, 88).height());
}

void AboutBox::RunCommand(int id) {
  switch (id) {
    case kEmailLink:
      shell_->OpenUri(std::string("mailto:") + kMakerEmailAddress +
                      "?subject=Vellumix");
      break;
    case kWebLink:
      shell_->OpenUri(kMakerWebAddress);
      break;
    default:
      break;
  }
}

void AboutBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  qDrawShadeRect(&painter, rect(), palette(), /*sunken=*/true);
}

// Ends the dialog itself: QDialog's own handler would call reject(), which does nothing here, and
// the box would stay open.
void AboutBox::closeEvent(QCloseEvent* event) {
  event->accept();
  done(0);
}

}  // namespace vellumix
