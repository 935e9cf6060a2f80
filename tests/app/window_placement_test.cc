// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_placement.h"

#include <QMainWindow>
#include <QTest>
#include <QWindow>
#include <memory>

#include "support/test_home.h"

namespace vellumix {

// The placement of a plain top-level window on the offscreen platform,
// which frames it at once.
class WindowPlacementTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() {
    window_ = std::make_unique<QMainWindow>();
    placement_ = new WindowPlacement(window_.get());
  }
  void cleanup() { window_.reset(); }

  void TheFrameFitsThePlacementOnceShown() {
    const QRect outer(40, 30, 640, 480);
    placement_->Place(outer);
    QCOMPARE(window_->size(), outer.size());  // no frame known yet
    window_->show();
    placement_->FitSoon();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QVERIFY(!window_->windowHandle()->frameMargins().isNull());
    QTRY_COMPARE(window_->frameGeometry(), outer);
    // Fitted once: a later show leaves what the user made of it.
    window_->resize(500, 400);
    placement_->FitSoon();
    QTest::qWait(50);
    QCOMPARE(window_->size(), QSize(500, 400));
  }

  // A window shown minimised is fitted when it comes back.
  void AMinimisedWindowIsFittedWhenShownAgain() {
    const QRect outer(60, 50, 600, 400);
    placement_->Place(outer);
    window_->showMinimized();
    placement_->FitSoon();
    QTest::qWait(50);
    QCOMPARE(window_->size(), outer.size());
    window_->showNormal();
    placement_->FitSoon();
    QTRY_COMPARE(window_->frameGeometry(), outer);
  }

  // The saved size is the normal one; a maximised window keeps its own.
  void AMaximisedWindowIsNotResized() {
    placement_->Place(QRect(40, 30, 640, 480));
    window_->showMaximized();
    placement_->FitSoon();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    const QSize maximised = window_->size();
    QTest::qWait(50);
    QCOMPARE(window_->size(), maximised);
    window_->showNormal();
    placement_->FitSoon();
    QTest::qWait(50);
    QCOMPARE(window_->size(), QSize(640, 480));  // the placement was used up
  }

 private:
  std::unique_ptr<QMainWindow> window_;
  WindowPlacement* placement_ = nullptr;
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::WindowPlacementTest)
#include "window_placement_test.moc"
