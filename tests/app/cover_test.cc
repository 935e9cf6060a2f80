// SPDX-License-Identifier: GPL-3.0-or-later
#include <QBuffer>
#include <QCheckBox>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "app/album_tree_view.h"
#include "app/commands.h"
#include "app/contents_view.h"
#include "app/cover_display.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "app/status_panes.h"
#include "dialogs/configuration_dialog.h"
#include "support/fake_prompter.h"
#include "support/fake_shell.h"
#include "support/settings_values.h"
#include "support/test_home.h"
#include "support/window_fixture.h"

namespace vellumix {
namespace {

using testing::Number;
using testing::Write;

// Sends one wheel event straight to the widget with sendEvent, so its handler has run by the time
// this returns and callers can check the result on the next line. Only the angle delta is filled
// in; 120 is one notch. The point (5, 5) lies inside even the smallest cover, which is 20 pixels
// wide.
void Wheel(QWidget* widget, int delta) {
  QWheelEvent event(QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), QPoint(),
                    QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget, &event);
}

}  // namespace

// Qt Test calls init() before and cleanup() after each test slot, so no test sees another's albums
// or settings. Tests that need more files or other settings write them before Start(), then use
// Select() and look at the cover, the status pane and the stored settings.
class CoverTest : public QObject, public testing::WindowFixture {
  Q_OBJECT

 private Q_SLOTS:
  // Three albums cover the three cases: a picture that decodes, a picture file that doesn't, and
  // no picture file.
  void init() {
    SetUp({.exposed = true});
    home_->MakeFile("music/A - Covered/01.mp3");
    home_->MakeFile("music/A - Covered/folder.jpg",
                    testing::EncodedPicture(QSize(500, 500), Qt::green));
    home_->MakeFile("music/B - Broken/01.mp3");
    home_->MakeFile("music/B - Broken/folder.jpg", "no picture");
    home_->MakeFile("music/C - Bare/01.mp3");
  }
  void cleanup() { TearDown(); }

  void TextsAndDocking() {
    QCOMPARE(CoverSizeText({500, 500}, 200),
             QStringLiteral("500 x 500  (200)"));
    // With no bars the cover lies 2 pixels inside the list's corner: x = 100 + 400 - 200 - 2 =
    // 298, y = 50 + 300 - 200 - 2 = 148.
    QCOMPARE(DockedCoverPosition(QRect(100, 50, 400, 300), 200, false, false),
             QPoint(298, 148));
    // Each visible bar takes 16 pixels more: the vertical one from x, giving 282, the horizontal
    // one from y, giving 132.
    QCOMPARE(DockedCoverPosition(QRect(100, 50, 400, 300), 200, true, true),
             QPoint(282, 132));
  }

  void AnAlbumWithAPictureShowsItsCover() {
    Start();
    Select("A - Covered");
    CoverWidget* cover = window_->cover()->cover_window();
    QVERIFY(cover != nullptr);
    QCOMPARE(cover->size(), QSize(200, 200));
    QCOMPARE(window_->status_panes()->Text(kCoverPart),
             QStringLiteral("500 x 500  (200)"));
    // The list's rectangle is in screen coordinates, so it can be compared with the cover's global
    // position whatever the cover's parent is.
    const QRect list(window_->contents_view()->mapToGlobal(QPoint(0, 0)),
                     window_->contents_view()->size());
    QCOMPARE(cover->mapToGlobal(QPoint(0, 0)),
             DockedCoverPosition(
                 list, 200,
                 window_->contents_view()->verticalScrollBar()->isVisible(),
                 window_->contents_view()->horizontalScrollBar()->isVisible()));
    // Missing or broken pictures: no cover, part 3 empty.
    Select("B - Broken");
    QVERIFY(window_->cover()->cover_window() == nullptr);
    QCOMPARE(window_->status_panes()->Text(kCoverPart), QString());
    Select("C - Bare");
    QVERIFY(window_->cover()->cover_window() == nullptr);
    // The picture goes as well as the widget; nothing of the first album's cover is left behind.
    QVERIFY(window_->cover()->picture().isNull());
  }

  void TheWheelSizesAboutTheBottomRightCorner() {
    Start();
    Select("A - Covered");
    CoverWidget* cover = window_->cover()->cover_window();
    const QPoint corner = cover->geometry().bottomRight();
    Wheel(cover, 120);  // away from the user: bigger
    // One notch changes the side by 10 pixels. The bottom-right corner stays put, so the top-left
    // corner moves up and left by the same 10.
    QCOMPARE(cover->size(), QSize(210, 210));
    QCOMPARE(cover->geometry().bottomRight(), corner);
    QCOMPARE(Number(*store_, "PicSize"), 210);
    QCOMPARE(window_->status_panes()->Text(kCoverPart),
             QStringLiteral("500 x 500  (210)"));
    Wheel(cover, -240);  // two notches towards the user
    QCOMPARE(cover->size(), QSize(190, 190));
    Wheel(cover, 40);  // a high-resolution wheel adds up to whole notches
    Wheel(cover, 40);
    // Two events of 40 make 80, short of a notch, so nothing changes yet; the third brings the sum
    // to 120 and the cover grows to 200.
    QCOMPARE(cover->size(), QSize(190, 190));
    Wheel(cover, 40);
    QCOMPARE(cover->size(), QSize(200, 200));
    // Thirty notches would ask for 200 - 300 = -100. The first 18 reach 20 and the other 12 must
    // leave it there.
    for (int i = 0; i < 30; ++i) Wheel(cover, -120);
    QCOMPARE(cover->size(), QSize(20, 20));  // 30 shrinks to 20, no further
  }

  void DraggingUndocksAndARightClickDocks() {
    Start();
    Select("A - Covered");
    CoverWidget* cover = window_->cover()->cover_window();
    const QPoint docked = cover->pos();
    QTest::mousePress(cover, Qt::LeftButton, {}, QPoint(10, 10));
    // While the left button is down the pane shows a hint; the release brings the size text back.
    QCOMPARE(window_->status_panes()->Text(kCoverPart),
             QStringLiteral("Use wheel to size"));
    // The event is built by hand so that it reports the left button as held. Its local point is
    // still (10, 10), and only the global point carries the drag, 50 pixels left and 40 up.
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10),
                     cover->mapToGlobal(QPointF(10, 10)) - QPointF(50, 40),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(cover, &move);
    QTest::mouseRelease(cover, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(!window_->cover()->docked());
    QCOMPARE(window_->status_panes()->Text(kCoverPart),
             QStringLiteral("500 x 500  (200)"));
    window_->cover()->DockCoverWindow();  // undocked: stays
    QVERIFY(cover->pos() != docked);
    QTest::mousePress(cover, Qt::RightButton, {}, QPoint(10, 10));
    QVERIFY(window_->cover()->docked());
    QCOMPARE(cover->pos(), docked);
  }

  void TheDockedCoverFollowsTheListsScrollBar() {
    for (int track = 0; track < 80; ++track) {
      home_->MakeFile("music/D - Long/" + std::to_string(100 + track) + ".mp3");
    }
    home_->MakeFile("music/D - Long/folder.jpg",
                    testing::EncodedPicture(QSize(50, 50), Qt::blue));
    for (int album = 0; album < 40; ++album) {
      home_->MakeFile("music/E - Many " + std::to_string(100 + album) +
                      "/01.mp3");
    }
    Start();
    ContentsView* view = window_->contents_view();
    // 2 pixels inside the list's corner, 16 more beside a vertical bar.
    const auto docked = [view](bool vertical_bar) {
      // The corner is worked out here without DockedCoverPosition(), as an independent check of
      // it. The view is read again on each call, so the same lambda serves after a resize.
      const QRect list(view->mapToGlobal(QPoint(0, 0)), view->size());
      return QPoint(list.x() + list.width() - 200 - 2 - (vertical_bar ? 16 : 0),
                    list.y() + list.height() - 200 - 2);
    };
    Select("D - Long");
    CoverWidget* cover = window_->cover()->cover_window();
    QVERIFY(cover != nullptr);
    QTRY_VERIFY(view->verticalScrollBar()->isVisible());
    QTRY_COMPARE(cover->mapToGlobal(QPoint(0, 0)), docked(true));
    // A grid with a bar gives way to a short list without one.
    window_->album_tree()->SelectItem(window_->album_tree()->music_root());
    // The grid's bar must really be up before the next selection, or the change from bar to no bar
    // wouldn't be tested.
    QTRY_VERIFY(view->verticalScrollBar()->isVisible());
    Select("A - Covered");
    cover = window_->cover()->cover_window();
    QVERIFY(cover != nullptr);
    QTRY_VERIFY(!view->verticalScrollBar()->isVisible());
    QTRY_COMPARE(cover->mapToGlobal(QPoint(0, 0)), docked(false));
    window_->resize(window_->width() - 100, window_->height() - 50);
    QTRY_COMPARE(cover->mapToGlobal(QPoint(0, 0)), docked(false));
  }

  void WhileTheSearchBoxHasTheFocusTheCoverIgnoresTheMouse() {
    Start();
    Select("A - Covered");
    CoverWidget* cover = window_->cover()->cover_window();
    QVERIFY(cover != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(cover));
    window_->activateWindow();
    // QApplication::focusWidget() reports focus in the active window, so the focus checks below
    // need this window to be active first.
    QTRY_COMPARE(QApplication::activeWindow(), window_.get());
    SearchBox* search = window_->status_panes()->search_box();
    search->setFocus();
    QCOMPARE(QApplication::focusWidget(), search);
    // No real pointer moves here; the enter event is sent by hand to show that it doesn't take the
    // focus.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5),
                      cover->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(cover, &enter);
    QCOMPARE(QApplication::focusWidget(), search);
    Wheel(cover, 120);
    QCOMPARE(cover->size(), QSize(200, 200));
    QCOMPARE(window_->settings().pic_size, 200);
    // Away from the SearchBox the wheel sizes it again, and the keyboard
    // stays where it was.
    window_->contents_view()->setFocus();
    QApplication::sendEvent(cover, &enter);
    QCOMPARE(QApplication::focusWidget(), window_->contents_view());
    QCOMPARE(cover->cursor().shape(), Qt::SizeAllCursor);
    Wheel(cover, 120);
    QCOMPARE(cover->size(), QSize(210, 210));
  }

  void PicShowOffClosesTheCover() {
    Write(*store_, "PicShow", 0);
    Start();
    Select("A - Covered");
    QVERIFY(window_->cover()->cover_window() == nullptr);
  }

  void ShowAlbumCoversActsAtOnce() {
    Start();
    Select("A - Covered");
    QVERIFY(window_->cover()->cover_window() != nullptr);
    bool closed_at_click = false;
    // The callback is set up before RunCommand() because it has to act while the modal dialog is
    // open.
    testing::WhenModal([&](QWidget* modal) {
      auto* dialog = qobject_cast<ConfigurationDialog*>(modal);
      QCoreApplication::processEvents();
      dialog->current_page()
          ->findChild<QCheckBox*>(QStringLiteral("501"))
          ->click();
      // The result is recorded before the dialog closes and checked outside, since a failing
      // QVERIFY would return only from the lambda.
      closed_at_click = window_->cover()->cover_window() == nullptr;
      dialog->reject();
    });
    window_->RunCommand(kOptions,
                        static_cast<int>(ConfigurationPageId::kCovers));
    QVERIFY(closed_at_click);  // PicShow went off with the click
    // The dialog was rejected, yet the setting stays off: cancelling doesn't undo the click.
    QCOMPARE(window_->settings().pic_show, 0);
  }

  void PopupFadesInHoldsAndGoes() {
    Start();
    Select("A - Covered");
    CoverDisplay* display = window_->cover();
    display->CreateCoverWindow(1);
    // The QPointer turns null when the popup is deleted, which is how the last wait sees it go.
    // Until then each poll tests it before reading the opacity.
    QPointer<CoverWidget> popup = display->cover_popup();
    QVERIFY(popup);
    QVERIFY(popup->windowOpacity() < 0.1);
    // Closing the docked cover keeps the picture the popup still draws.
    display->CloseCover();
    QVERIFY(!display->picture().isNull());
    QTRY_VERIFY_WITH_TIMEOUT(popup && popup->windowOpacity() > 0.97, 3000);
    QTRY_VERIFY_WITH_TIMEOUT(!popup, 8000);
    // With the docked cover and the popup both gone, the picture is released.
    QVERIFY(display->picture().isNull());
  }

 private:
  // Selects the album and waits until its cover, if any, has been read.
  void Select(const std::string& name) {
    // The picture is still being read after the selection, so checking the cover without this wait
    // could see an unfinished state.
    SelectAlbum(name);
    QTRY_VERIFY(!window_->cover()->loading());
  }
};

}  // namespace vellumix

// The moc file is included below because a class with Q_OBJECT is declared in this source file,
// not in a header.
VELLUMIX_TEST_MAIN(vellumix::CoverTest)
#include "cover_test.moc"
