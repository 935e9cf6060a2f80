// SPDX-License-Identifier: GPL-3.0-or-later
// The cover on a real window system: X11 with a window manager
// (with_window_manager.sh) and Wayland (with_weston.sh), where the
// compositor places windows and hands them the keyboard.
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include "app/album_tree_view.h"
#include "app/browse_controller.h"
#include "app/contents_view.h"
#include "app/cover_display.h"
#include "app/main_window.h"
#include "app/status_panes.h"
#include "support/settings_values.h"
#include "support/test_home.h"
#include "support/window_fixture.h"

namespace vellumix {
namespace {

// A loaded machine under the sanitizers can take seconds to show a window.
constexpr int kWaitMs = 20000;

bool OnWayland() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace

class CoverWindowTest : public QObject, public testing::WindowFixture {
  Q_OBJECT

 private Q_SLOTS:
  void init() {
    SetUp({.exposed = true});
    WritePlacement(QRect(40, 30, 900, 700));
    for (const char* album : {"Band - One", "Band - Two"}) {
      home_->MakeFile(std::string("music/") + album + "/01.mp3");
      home_->MakeFile(std::string("music/") + album + "/folder.jpg",
                      testing::EncodedPicture(QSize(500, 500), Qt::green));
    }
  }
  void cleanup() { TearDown(); }

  void ACoverNeverTakesTheKeyboardFromTheTree() {
    QVERIFY2(StartOnTheFirstAlbum(), Keyboard());
    AlbumTreeView* tree = window_->album_tree();
    QVERIFY(WaitForCover() != nullptr);
    QVERIFY2(KeyboardStaysWith(tree), Keyboard());
    // Where a real key goes: to the focus window's focus.
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Down);
    QVERIFY(window_->browse()->current_album_folder().ends_with("Two"));
    QVERIFY(WaitForCover() != nullptr);
    QVERIFY2(KeyboardStaysWith(tree), Keyboard());
  }

  void TheDockedCoverSitsInTheListsCorner_data() {
    QTest::addColumn<int>("tracks");
    QTest::addColumn<bool>("vertical_bar");
    QTest::newRow("a short list") << 1 << false;
    QTest::newRow("beside a scroll bar") << 80 << true;
  }
  void TheDockedCoverSitsInTheListsCorner() {
    QFETCH(int, tracks);
    QFETCH(bool, vertical_bar);
    for (int track = 2; track <= tracks; ++track) {
      home_->MakeFile("music/Band - One/" + std::to_string(100 + track) +
                      ".mp3");
    }
    Start();
    SelectAlbum("Band - One");
    CoverWidget* cover = WaitForCover();
    QTRY_COMPARE(window_->contents_view()->verticalScrollBar()->isVisible(),
                 vertical_bar);
    QTRY_VERIFY(ShowsCoverInTheCorner(cover));
  }

  void ACoverDroppedInTheWindowStaysWhereItWasDropped() {
    QVERIFY2(StartOnTheFirstAlbum(), Keyboard());
    QPointer<CoverWidget> cover = WaitForCover();
    const QPoint dropped = cover->mapToGlobal(QPoint(0, 0)) - QPoint(60, 50);
    Drag(cover, dropped + QPoint(10, 10));
    QVERIFY(!window_->cover()->docked());
    QVERIFY(QTest::qWaitForWindowExposed(cover, kWaitMs));
    QCOMPARE(cover->mapToGlobal(QPoint(0, 0)), dropped);
    // Under Wayland it stays a child: a window would go elsewhere.
    QCOMPARE(cover->isWindow(), !OnWayland());
    QVERIFY2(KeyboardStaysWith(window_->album_tree()), Keyboard());
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Down);
    QVERIFY(window_->browse()->current_album_folder().ends_with("Two"));
    cover = WaitForCover();
    QVERIFY(cover != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(cover, kWaitMs));
    QCOMPARE(cover->mapToGlobal(QPoint(0, 0)), dropped);
  }

  void ACoverDraggedOutIsAWindowUntilARightClick() {
    QVERIFY2(StartOnTheFirstAlbum(), Keyboard());
    QPointer<CoverWidget> cover = WaitForCover();
    // Above and left of the window, still on the screen.
    const QPoint out = window_->mapToGlobal(QPoint(-20, -20));
    Drag(cover, out);
    QVERIFY(cover->isWindow());
    QVERIFY(!window_->cover()->docked());
    QVERIFY(QTest::qWaitForWindowExposed(cover, kWaitMs));
    if (!OnWayland()) QCOMPARE(cover->pos(), out - QPoint(10, 10));
    // The keys still go to the tree, whichever window the compositor gives
    // them to, and the next album's cover shows in the same window.
    QTest::qWait(500);
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Down);
    QVERIFY(window_->browse()->current_album_folder().ends_with("Two"));
    QTRY_VERIFY(!window_->cover()->loading());
    QCOMPARE(window_->cover()->cover_window(), cover.data());
    QVERIFY(cover->isVisible() && cover->isWindow());
    if (!OnWayland()) QCOMPARE(cover->pos(), out - QPoint(10, 10));
    // A press moves the window (the compositor's move under Wayland); it
    // stays out.
    QTest::mousePress(cover, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(cover, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(cover->isWindow());
    QCOMPARE(window_->status_panes()->Text(kCoverPart),
             QStringLiteral("500 x 500  (200)"));
    QTest::mousePress(cover, Qt::RightButton, {}, QPoint(10, 10));
    QVERIFY(cover);
    QVERIFY(window_->cover()->docked());
    QVERIFY(!cover->isWindow());
    QTRY_VERIFY(ShowsCoverInTheCorner(cover));
  }

  void ThePopupFadesInAndGoes() {
    Start();
    SelectAlbum("Band - One");
    WaitForCover();
    CoverDisplay* display = window_->cover();
    display->CreateCoverWindow(1);
    QPointer<CoverWidget> popup = display->cover_popup();
    QVERIFY(popup && popup->isWindow());
    QVERIFY(QTest::qWaitForWindowExposed(popup, kWaitMs));
    // What the popup looks like: under Wayland it draws its own fade.
    const auto level = [&]() -> qreal {
      if (!OnWayland()) return popup->windowOpacity();
      return popup->grab().toImage().pixelColor(5, 5).alphaF();
    };
    QVERIFY(level() < 0.5);
    // A compositor that gives the popup the keyboard takes keys meant for
    // another program: they neither move the tree nor play.
    QTest::qWait(200);
    if (QGuiApplication::focusWindow() == popup->windowHandle()) {
      QTest::keyClick(popup->windowHandle(), Qt::Key_Down);
      QTest::keyClick(popup->windowHandle(), Qt::Key_Return);
      QVERIFY(window_->browse()->current_album_folder().ends_with("One"));
      QVERIFY(shell_.files.empty());
    }
    QTRY_VERIFY_WITH_TIMEOUT(popup && level() > 0.97, 3000);
    QTRY_VERIFY_WITH_TIMEOUT(!popup, 8000);
  }

 private:
  // Drags the cover by its point (10, 10) to `to` on the screen.
  static void Drag(QPointer<CoverWidget>& cover, QPoint to) {
    QTest::mousePress(cover, Qt::LeftButton, {}, QPoint(10, 10));
    // A hand moves after the window that leaves the corner is up.
    QVERIFY(QTest::qWaitForWindowExposed(cover, kWaitMs));
    QMouseEvent move(QEvent::MouseMove, QPointF(cover->mapFromGlobal(to)),
                     QPointF(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(cover, &move);
    QTest::mouseRelease(cover, Qt::LeftButton, {}, cover->mapFromGlobal(to));
  }

  // Starts with the window active and the keyboard in the tree, on the
  // first album; false when the window never becomes active.
  bool StartOnTheFirstAlbum() {
    Start();
    if (!QTest::qWaitFor(
            [&] { return QApplication::activeWindow() == window_.get(); },
            kWaitMs)) {
      return false;
    }
    SelectAlbum("Band - One");
    window_->album_tree()->setFocus();
    return true;
  }

  bool KeyboardStaysWith(QWidget* pane) const {
    // Time for a compositor to hand the keyboard to a new window.
    QTest::qWait(500);
    return QApplication::activeWindow() == window_.get() &&
           QApplication::focusWidget() == pane;
  }
  // Who has the keyboard, for a failure's message.
  static const char* Keyboard() {
    static QByteArray text;
    const QWidget* active = QApplication::activeWindow();
    const QWidget* focus = QApplication::focusWidget();
    text = QByteArray("active window ") +
           (active ? active->metaObject()->className() : "none") + ", focus " +
           (focus ? focus->metaObject()->className() : "none");
    return text.constData();
  }

  CoverWidget* WaitForCover() const {
    CoverDisplay* display = window_->cover();
    const bool shown = QTest::qWaitFor(
        [&] { return !display->loading() && display->cover_window(); },
        kWaitMs);
    return shown ? display->cover_window() : nullptr;
  }

  // Whether the window's own picture shows the cover, a child of it, in
  // the list's bottom-right corner: the compositor cannot put it elsewhere.
  bool ShowsCoverInTheCorner(CoverWidget* cover) const {
    if (cover == nullptr || cover->isWindow()) return false;
    ContentsView* view = window_->contents_view();
    const QRect list(view->mapTo(window_.get(), QPoint(0, 0)), view->size());
    const QPoint at =
        DockedCoverPosition(list, 200, view->verticalScrollBar()->isVisible(),
                            view->horizontalScrollBar()->isVisible());
    if (cover->parentWidget() != window_.get() || cover->pos() != at) {
      return false;
    }
    const QImage shot = window_->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    const auto green = [&](QPoint point) {
      return shot.pixelColor((QPointF(point) * ratio).toPoint()) ==
             QColor(Qt::green);
    };
    return green(at) && green(at + QPoint(199, 199)) &&
           !green(at - QPoint(1, 1)) && !green(at + QPoint(200, 200));
  }
};

}  // namespace vellumix

int main(int argc, char** argv) {
  vellumix::testing::TestHome process_home;
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale::c());
  vellumix::CoverWindowTest tests;
  return vellumix::testing::RunTests(&tests, argc, argv);
}

#include "cover_window_test.moc"
