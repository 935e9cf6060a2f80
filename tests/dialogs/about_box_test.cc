// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/about_box.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <cstdlib>

#include "common/program_info.h"
#include "dialogs/hyperlink.h"
#include "support/fake_shell.h"
#include "support/test_home.h"

namespace vellumix {

// Checks AboutBox: its texts, the place and colour of its links, and which clicks and keys it acts
// on. Each test starts with an empty FakeShell and a box that is already on screen, and reads the
// addresses the box asked for from shell_.opened. Mouse events are sent to the box at a link's
// position and not to the link itself, so they take the box's own path to the link.
class AboutBoxTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // shell_ is replaced before the box gets its address. If the box is not exposed in time, the
  // failed check makes Qt Test skip the test function.
  void init() {
    shell_ = testing::FakeShell();
    box_ = std::make_unique<AboutBox>(nullptr, &shell_);
    box_->show();
    QVERIFY(QTest::qWaitForWindowExposed(box_.get()));
  }
  void cleanup() { box_.reset(); }

  void ShowsItsTexts() {
    QCOMPARE(box_->windowTitle(), QStringLiteral("About"));
    QStringList texts;
    // The comparison depends on the order in which findChildren gives the labels. Labels without
    // text are left out, and the links' texts are not in this list, so the web link is checked by
    // itself below.
    for (QLabel* label : box_->findChildren<QLabel*>()) {
      if (!label->text().isEmpty()) texts << label->text();
    }
    QCOMPARE(texts,
             QStringList({QString::fromUtf8(kProgramTitle),
                          QString::fromUtf8(kMakerNotice),
                          QStringLiteral("Web :"), QStringLiteral("Email :")}));
    QCOMPARE(Link(AboutBox::kWebLink)->text(),
             QString::fromUtf8(kMakerWebAddress));
  }

  void LinksSitBesideTheirLabels_data() {
    QTest::addColumn<int>("points");
    QTest::newRow("small") << 7;
    QTest::newRow("default") << 9;
    QTest::newRow("large") << 14;
    QTest::newRow("huge") << 24;
  }
  void LinksSitBesideTheirLabels() {
    QFETCH(int, points);
    // The application font counts only while the box is built. It is put back before the first
    // check, because a failing check returns at once and would leave the changed font to the tests
    // that follow.
    const QFont old_font = QApplication::font();
    QFont desktop_font = old_font;
    desktop_font.setPointSize(points);
    QApplication::setFont(desktop_font);
    AboutBox box(nullptr, &shell_);
    QApplication::setFont(old_font);
    const QList<QLabel*> labels = box.findChildren<QLabel*>();
    const auto label = [&](const char* text) {
      for (QLabel* l : labels) {
        if (l->text() == QString::fromUtf8(text)) return l;
      }
      // The cast gives both returns of the lambda the same type, QLabel*, which its deduced return
      // type needs.
      return static_cast<QLabel*>(nullptr);
    };
    const QList<Hyperlink*> links = box.findChildren<Hyperlink*>();
    QCOMPARE(links.size(), 2);
    for (Hyperlink* link : links) {
      // The links keep their 8 pixels whatever the desktop font is; only the labels grow beside
      // them.
      QCOMPARE(link->font().pixelSize(), 8);
      const QFontMetrics link_metrics(link->font());
      QLabel* beside =
          label(link->id() == AboutBox::kWebLink ? "Web :" : "Email :");
      QVERIFY(beside);
      // Whole: the text fits the link, and the link the dialog.
      QVERIFY(link->width() >= link_metrics.horizontalAdvance(link->text()));
      QVERIFY(box.rect().contains(link->geometry()));
      // Beside its label, on the label's baseline.
      QVERIFY(link->x() >= beside->geometry().right());
      const QFontMetrics label_metrics(beside->font());
      // Takes the label's text as centred in its height. With y 40, height 20, line height 14 and
      // ascent 11, the baseline lies at 40 + 3 + 11 = 54.
      const int label_baseline =
          beside->y() + (beside->height() - label_metrics.height()) / 2 +
          label_metrics.ascent();
      // A link's text starts at its top edge, so its baseline is y plus the ascent. One pixel of
      // difference is allowed for the halving in whole numbers.
      QVERIFY(std::abs(link->y() + link_metrics.ascent() - label_baseline) <=
              1);
      // Over nothing else.
      for (QLabel* other : labels) {
        if (other == beside || other->text().isEmpty()) continue;
        QVERIFY2(!other->geometry().intersects(link->geometry()),
                 qPrintable(other->text()));
      }
      QVERIFY(!box.findChild<QPushButton*>()->geometry().intersects(
          link->geometry()));
    }
    QVERIFY(!links[0]->geometry().intersects(links[1]->geometry()));
  }

  void LinksReadOnEveryFace() {
    Hyperlink* link = Link(AboutBox::kWebLink);
    QCOMPARE(link->TextColor(), QColor(0, 0, 255));
    QPalette dark = box_->palette();
    dark.setColor(QPalette::Window, QColor(0x2a, 0x2a, 0x2e));
    dark.setColor(QPalette::Link, QColor(0x30, 0x30, 0xc0));  // too dark too
    box_->setPalette(dark);
    // The face has a lightness of 44, so the link needs at least 140. The palette's own link
    // colour has only 120 and may not be used as it is.
    QVERIFY(link->TextColor().lightness() -
                QColor(0x2a, 0x2a, 0x2e).lightness() >=
            96);
    // However much it is lightened, the colour has to stay recognisably blue.
    QVERIFY(link->TextColor().blue() > link->TextColor().red());
  }

  void LinksOpenThroughTheShell() {
    ClickOn(Link(AboutBox::kEmailLink));
    ClickOn(Link(AboutBox::kWebLink));
    // The addresses come in the order of the clicks, email first.
    QCOMPARE(shell_.opened, (std::vector<std::string>{std::string("mailto:") +
                                                          kMakerEmailAddress +
                                                          "?subject=Vellumix",
                                                      kMakerWebAddress}));
  }

  void ReleaseOverTheLinkCounts() {
    Hyperlink* link = Link(AboutBox::kWebLink);
    QSignalSpy sent(link, &Hyperlink::commandSent);
    // Pressed on the link, released beside it: nothing.
    QTest::mousePress(box_.get(), Qt::LeftButton, {},
                      link->geometry().center());
    // The point (4, 4) lies near the box's corner, away from the link. Only the place of the
    // release decides, not that of the press.
    QTest::mouseRelease(box_.get(), Qt::LeftButton, {}, QPoint(4, 4));
    QCOMPARE(sent.count(), 0);
    // Pressed beside it, released on it: one command.
    QTest::mousePress(box_.get(), Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseRelease(box_.get(), Qt::LeftButton, {},
                        link->geometry().center());
    QCOMPARE(sent.count(), 1);
    QCOMPARE(sent.at(0).at(0).toInt(), static_cast<int>(AboutBox::kWebLink));
    // The right button does nothing.
    QTest::mouseClick(box_.get(), Qt::RightButton, {},
                      link->geometry().center());
    QCOMPARE(sent.count(), 1);
  }

  void OnlyOkCloses() {
    QTest::keyClick(box_.get(), Qt::Key_Escape);
    QVERIFY(box_->isVisible());
    box_->findChild<QPushButton*>()->click();
    QVERIFY(!box_->isVisible());
    // OK ends the box with 0, not with QDialog::Accepted, which is 1.
    QCOMPARE(box_->result(), 0);
    QVERIFY(shell_.opened.empty());
  }

 private:
  Hyperlink* Link(int id) {
    for (Hyperlink* link : box_->findChildren<Hyperlink*>()) {
      if (link->id() == id) return link;
    }
    return nullptr;
  }

  // geometry() is relative to the widget's parent, so the point is right only for direct children
  // of the box.
  void ClickOn(QWidget* widget) {
    QTest::mouseClick(box_.get(), Qt::LeftButton, {},
                      widget->geometry().center());
  }

  testing::FakeShell shell_;
  // Declared after shell_, so it is destroyed first and its pointer to the shell stays valid to
  // the end.
  std::unique_ptr<AboutBox> box_;
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::AboutBoxTest)
#include "about_box_test.moc"
