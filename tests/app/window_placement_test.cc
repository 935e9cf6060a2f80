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
    // Without frame margins to take off, the window itself gets the full 640 by 480 for now.
    QCOMPARE(window_->size(), outer.size());  // no frame known yet
    window_->show();
    placement_->FitSoon();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    // With margins of zero the fit would have nothing to do and the next check would prove
    // nothing.
    QVERIFY(!window_->windowHandle()->frameMargins().isNull());
    QTRY_COMPARE(window_->frameGeometry(), outer);
    // Fitted once: a later show leaves what the user made of it.
    window_->resize(500, 400);
    placement_->FitSoon();
    // Long enough for a second fit to run, if one had wrongly been queued.
    QTest::qWait(50);
    QCOMPARE(window_->size(), QSize(500, 400));
  }

  // The primary screen comes first; areas are the screens' available ones.
  void APlacementNoScreenShowsGoesOnThePrimary_data() {
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QRect>("saved");
    QTest::addColumn<QRect>("placed");
    const QRect laptop(0, 0, 1920, 1050);  // a panel below
    const QRect right(1920, 0, 2560, 1410), left(-1280, 0, 1280, 1024);
    const QRect above(0, -1080, 1920, 1080);
    const QList<QRect> one{laptop};
    // The typed parameters let the rows pass screens as braced lists, which could not be streamed
    // into a test row directly.
    auto row = [](const char* name, const QList<QRect>& screens, QRect saved,
                  QRect placed) {
      QTest::newRow(name) << screens << saved << placed;
    };
    const QRect window(2100, 200, 1200, 800);
    row("on its screen", one, QRect(100, 100, 800, 600),
        QRect(100, 100, 800, 600));
    row("on the second screen", {laptop, right}, window, window);
    // Centred on the laptop's area with its size kept: (1920 - 1200) / 2 = 360 and (1050 - 800) /
    // 2 = 125.
    row("second screen removed", one, window, QRect(360, 125, 1200, 800));
    // The laptop shows 120 pixels of the title bar and the right screen 680, so the window stays
    // where it was.
    row("across both screens", {laptop, right}, QRect(1800, 100, 800, 600),
        QRect(1800, 100, 800, 600));
    row("left of the primary", {laptop, left}, QRect(-1000, 50, 800, 600),
        QRect(-1000, 50, 800, 600));
    row("left screen removed", one, QRect(-1000, 50, 800, 600),
        QRect(560, 225, 800, 600));
    row("above the primary", {laptop, above}, QRect(100, -900, 800, 600),
        QRect(100, -900, 800, 600));
    row("upper screen removed", one, QRect(100, -900, 800, 600),
        QRect(560, 225, 800, 600));
    // Saved on a screen of twice the size, which is gone.
    row("larger than the screen", one, QRect(4000, 0, 3840, 2160), laptop);
    // Size alone moves nothing: the title bar can be reached here, so even the oversized window is
    // kept.
    row("larger, on the screen", one, QRect(0, 0, 3840, 2160),
        QRect(0, 0, 3840, 2160));
    // Where a Wayland session put its frame's corner: above the screen.
    row("frame above the screen", one, QRect(-5, -31, 800, 600),
        QRect(560, 225, 800, 600));
    // 1920 - 1760 leaves 160 pixels of the title bar in view, just enough; one pixel further right
    // leaves 159 and the window is centred.
    row("title bar just grabbable at the right", one,
        QRect(1760, 300, 800, 600), QRect(1760, 300, 800, 600));
    row("title bar just not grabbable at the right", one,
        QRect(1761, 300, 800, 600), QRect(560, 225, 800, 600));
    // The top 24 pixels must lie inside the area: 1026 + 24 = 1050 just fits, 1027 ends one pixel
    // too low.
    row("title bar just above the panel", one, QRect(100, 1026, 800, 600),
        QRect(100, 1026, 800, 600));
    row("title bar partly behind the panel", one, QRect(100, 1027, 800, 600),
        QRect(560, 225, 800, 600));
    row("title bar partly above the screen", one, QRect(100, -1, 800, 600),
        QRect(560, 225, 800, 600));
    // Only 100 pixels wide, it can never show 160; all of its width in view is enough.
    row("a narrow window shown whole", one, QRect(1820, 0, 100, 100),
        QRect(1820, 0, 100, 100));
    // The area starts at 32, so a top edge at 10 lies outside it. The centre counts from there
    // too: 32 + (1048 - 600) / 2 = 256.
    row("under a top panel", {QRect(0, 32, 1920, 1048)},
        QRect(100, 10, 800, 600), QRect(560, 256, 800, 600));
  }
  void APlacementNoScreenShowsGoesOnThePrimary() {
    QFETCH(QList<QRect>, screens);
    QFETCH(QRect, saved);
    QFETCH(QRect, placed);
    QCOMPARE(FitToScreens(saved, screens, screens.first()), placed);
  }

  void ThePlacementSavedAtExit_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QRect>("substitute");
    QTest::addColumn<QRect>("outer");
    QTest::addColumn<PlacementParts>("parts");
    const QRect centred(560, 225, 800, 600);
    QTest::newRow("where it was saved")
        << QStringLiteral("xcb") << QRect() << centred << PlacementParts::kAll;
    // The substitute is where the start put a window whose saved place no screen showed; it is
    // null if the saved place was used. Left exactly there, nothing is saved and the old place
    // survives.
    QTest::newRow("not moved from the primary screen")
        << QStringLiteral("xcb") << centred << centred << PlacementParts::kNone;
    // One pixel of movement, or of size in the next row, is enough to save everything.
    QTest::newRow("moved on the primary screen")
        << QStringLiteral("xcb") << centred << centred.translated(1, 0)
        << PlacementParts::kAll;
    QTest::newRow("resized on the primary screen")
        << QStringLiteral("xcb") << centred << centred.adjusted(0, 0, 0, 1)
        << PlacementParts::kAll;
    QTest::newRow("wayland") << QStringLiteral("wayland") << QRect() << centred
                             << PlacementParts::kSizeOnly;
    // Platform names that only begin with wayland count as well.
    QTest::newRow("wayland-egl") << QStringLiteral("wayland-egl") << QRect()
                                 << centred << PlacementParts::kSizeOnly;
  }
  void ThePlacementSavedAtExit() {
    QFETCH(QString, platform);
    QFETCH(QRect, substitute);
    QFETCH(QRect, outer);
    QFETCH(PlacementParts, parts);
    QCOMPARE(PlacementPartsToSave(platform, substitute, outer), parts);
  }

  // A window shown minimised is fitted when it comes back.
  void AMinimisedWindowIsFittedWhenShownAgain() {
    const QRect outer(60, 50, 600, 400);
    placement_->Place(outer);
    window_->showMinimized();
    placement_->FitSoon();
    QTest::qWait(50);
    // Still the full size, so the fit was not spent on the minimised window and is left for the
    // next show.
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
    // A fit would have made the window smaller by its frame's margins, so the full size shows that
    // none took place.
    QCOMPARE(window_->size(), QSize(640, 480));  // the placement was used up
  }

 private:
  std::unique_ptr<QMainWindow> window_;
  WindowPlacement* placement_ = nullptr;
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::WindowPlacementTest)
#include "window_placement_test.moc"
