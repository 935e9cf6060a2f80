#include "dialogs/about_box.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "common/program_info.h"
#include "dialogs/hyperlink.h"
#include "support/fake_shell.h"
#include "support/test_home.h"

namespace vellumix {

class AboutBoxTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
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
    for (QLabel* label : box_->findChildren<QLabel*>()) {
      if (!label->text().isEmpty()) texts << label->text();
    }
    QCOMPARE(texts,
             QStringList({QString::fromUtf8(kProgramTitle),
                          QString::fromUtf8(kMakerNotice),
                          QStringLiteral("Web :"), QStringLiteral("Email :")}));
    QCOMPARE(Link(AboutBox::kWebLink)->text(),
             QString::fromUtf8(kMakerWebAddress));
    QCOMPARE(Link(AboutBox::kEmailLink)->geometry(), QRect(60, 81, 110, 15));
  }

  void LinksOpenThroughTheShell() {
    ClickOn(Link(AboutBox::kEmailLink));
    ClickOn(Link(AboutBox::kWebLink));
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

  void ClickOn(QWidget* widget) {
    QTest::mouseClick(box_.get(), Qt::LeftButton, {},
                      widget->geometry().center());
  }

  testing::FakeShell shell_;
  std::unique_ptr<AboutBox> box_;
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::AboutBoxTest)
#include "about_box_test.moc"
