#include "dialogs/about_box.h"

#include <qdrawutil.h>

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "common/program_info.h"
#include "common/shell.h"
#include "dialogs/dialog_units.h"
#include "dialogs/hyperlink.h"

namespace vellumix {
namespace {

QLabel* AddLabel(QWidget* parent, const DialogUnits& units, const char* text,
                 int x, int y, int width, int height) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  units.Place(label, x, y, width, height);
  return label;
}

}  // namespace

AboutBox::AboutBox(QWidget* owner, Shell* shell)
    : QDialog(owner,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      shell_(shell) {
  setWindowTitle(QStringLiteral("About"));
  const DialogUnits units(font());
  setFixedSize(units.Size(130, 88));

  auto* icon = new QLabel(this);
  units.Place(icon, 8, 12, 10, 10);
  icon->setPixmap(windowIcon().pixmap(icon->size()));
  QLabel* title = AddLabel(this, units, kProgramTitle, 40, 12, 80, 11);
  title->setObjectName(QStringLiteral("title"));
  AddLabel(this, units, kMakerNotice, 40, 24, 80, 10);
  AddLabel(this, units, "Web :", 12, 40, 22, 11);
  AddLabel(this, units, "Email :", 12, 50, 22, 11);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  units.Place(ok, 45, 66, 40, 14);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] { close(); });

  Hyperlink* email =
      CreateHyperlink(this, 60, 81, 110, 15, 8, kEmailLink, kMakerEmailAddress);
  Hyperlink* web =
      CreateHyperlink(this, 60, 64, 110, 15, 8, kWebLink, kMakerWebAddress);
  for (Hyperlink* link : {email, web}) {
    connect(link, &Hyperlink::commandSent, this, &AboutBox::RunCommand);
  }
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

void AboutBox::closeEvent(QCloseEvent* event) {
  event->accept();
  done(0);
}

}  // namespace vellumix
