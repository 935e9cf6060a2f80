// SPDX-License-Identifier: GPL-3.0-or-later
// The window's placement under a real window manager, which frames the
// window some time after it is shown. Runs on the display that
// with_window_manager.sh starts.
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "app/browse_controller.h"
#include "app/commands.h"
#include "app/contents_view.h"
#include "app/cover_display.h"
#include "app/main_window.h"
#include "library/album_tree_model.h"
#include "support/fake_prompter.h"
#include "support/fake_shell.h"
#include "support/settings_values.h"
#include "support/test_home.h"
#include "support/window_fixture.h"

namespace vellumix {

class WindowManagerTest : public QObject, public testing::WindowFixture {
  Q_OBJECT

 private Q_SLOTS:
  void init() { SetUpFirstRun(); }
  void cleanup() { TearDown(); }

  void SavedPlacementSurvivesRuns() {
    ConfigurePlaced(QRect(40, 30, 640, 480));
    testing::Write(*store_, "SavePos", 1);
    plan_ = {.ready = Ready::kWindow, .exposed = true};
    for (int run = 0; run < 3; ++run) {
      shell_ = testing::FakeShell();
      prompter_ = testing::FakePrompter();
      Start();
      QTRY_VERIFY_WITH_TIMEOUT(
          !window_->windowHandle()->frameMargins().isNull(), 10000);
      QTRY_COMPARE_WITH_TIMEOUT(window_->frameGeometry().size(),
                                QSize(640, 480), 10000);
      window_->RunCommand(kExit);
      QCOMPARE(testing::Number(*store_, "Xsize"), 640);
      QCOMPARE(testing::Number(*store_, "Ysize"), 480);
      window_.reset();
    }
  }

  // Framed late by the window manager, the window still stands where the
  // start put it, so the exit keeps the place saved for the missing monitor.
  void APlacementNoScreenShowsOpensOnThePrimaryScreen() {
    const QRect saved(3000, 100, 640, 480);
    ConfigurePlaced(saved);
    testing::Write(*store_, "SavePos", 1);
    plan_ = {.ready = Ready::kWindow, .exposed = true};
    Start();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect centred(screen.x() + (screen.width() - 640) / 2,
                        screen.y() + (screen.height() - 480) / 2, 640, 480);
    QTRY_COMPARE_WITH_TIMEOUT(window_->frameGeometry(), centred, 10000);
    QTest::qWait(200);  // the window manager has done with it
    QCOMPARE(window_->frameGeometry(), centred);
    window_->RunCommand(kExit);
    QCOMPARE(testing::Number(*store_, "Xpos"), saved.x());
    QCOMPARE(testing::Number(*store_, "Ysize"), saved.height());
  }

  void ACoverShownDuringADialogStaysBelowIt() {
    // "Show album covers" ticked in the Options dialog shows the cover at
    // once; it must not hide the dialog's buttons.
    ConfigurePlaced(QRect(40, 30, 900, 700));
    testing::Write(*store_, "PicSize", 400);
    home_->MakeFile("music/Artist - Album/folder.jpg",
                    testing::EncodedPicture(QSize(50, 50), Qt::red, "JPG"));
    plan_.exposed = true;
    Start();
    SelectAlbum("Artist - Album");
    QTRY_VERIFY(window_->cover()->cover_window() != nullptr);
    const std::string folder = window_->browse()->current_album_folder();
    bool checked = false, dialog_on_top = false;
    // A loaded machine under the sanitizers can take seconds to frame a
    // window; the waits allow for it.
    constexpr int kWaitMs = 20000;
    QTimer::singleShot(0, window_.get(), [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (dialog == nullptr) return;
      // The dialog is up and framed before the cover comes.
      const bool shown = QTest::qWaitForWindowExposed(dialog, kWaitMs);
      QTest::qWait(200);
      window_->cover()->ShowAlbumCover(folder);
      if (shown &&
          QTest::qWaitFor(
              [&] { return window_->cover()->cover_window() != nullptr; },
              kWaitMs) &&
          QTest::qWaitForWindowExposed(window_->cover()->cover_window(),
                                       kWaitMs)) {
        QWidget* cover = window_->cover()->cover_window();
        const QRect both = OnScreen(cover) & dialog->frameGeometry();
        checked = !both.isEmpty();
        dialog_on_top = QTest::qWaitFor(
            [&] {
              return QGuiApplication::topLevelAt(both.center()) ==
                     dialog->windowHandle();
            },
            kWaitMs);
      }
      dialog->close();
    });
    window_->RunCommand(kOptions);
    QVERIFY2(checked, "the cover and the dialog do not overlap");
    QVERIFY(dialog_on_top);
    window_->RunCommand(kExit);
  }

  void ARandomAlbumFromTheTrayBringsItsCoverWithTheWindow() {
    ConfigurePlaced(QRect(40, 30, 900, 700));
    home_->MakeFile("music/Artist - Album/folder.jpg",
                    testing::EncodedPicture(QSize(50, 50), Qt::red, "JPG"));
    plan_.exposed = true;
    Start();
    constexpr int kWaitMs = 20000;
    // Minimised into the tray: this desktop has none, so the window leaves
    // the screen as it would for one.
    window_->showMinimized();
    QTRY_VERIFY_WITH_TIMEOUT(!window_->windowHandle()->isExposed(), kWaitMs);
    window_->hide();
    CoverDisplay* cover = window_->cover();
    window_->RunCommand(kRandomAlbum);
    QTRY_VERIFY_WITH_TIMEOUT(cover->cover_popup() != nullptr, kWaitMs);
    QVERIFY(QTest::qWaitForWindowExposed(cover->cover_popup(), kWaitMs));
    // Only the popup is on the desktop, not the cover of the list.
    QTest::qWait(200);
    QVERIFY(cover->cover_window() == nullptr || !OnTop(cover->cover_window()));
    cover->ClosePopup();
    window_->RunCommand(kRestore);
    QVERIFY(QTest::qWaitForWindowExposed(window_.get(), kWaitMs));
    QTRY_VERIFY_WITH_TIMEOUT(cover->cover_window() != nullptr, kWaitMs);
    QWidget* shown = cover->cover_window();
    QVERIFY(QTest::qWaitForWindowExposed(shown, kWaitMs));
    // On top, in the list's corner.
    QVERIFY(QTest::qWaitFor([&] { return OnTop(shown); }, kWaitMs));
    const QRect list(window_->contents_view()->mapToGlobal(QPoint(0, 0)),
                     window_->contents_view()->size());
    QVERIFY(list.contains(OnScreen(shown)));
    window_->RunCommand(kExit);
  }

 private:
  static QRect OnScreen(const QWidget* cover) {
    return QRect(cover->mapToGlobal(QPoint(0, 0)), cover->size());
  }
  // Whether the window that shows `cover` is the top one at its centre.
  static bool OnTop(const QWidget* cover) {
    return QGuiApplication::topLevelAt(OnScreen(cover).center()) ==
           cover->window()->windowHandle();
  }
  // A configured user with one album, the window placed at `placement`.
  void ConfigurePlaced(QRect placement) {
    Configure();
    WritePlacement(placement);
    MakeMusic({"Artist - Album/01 - Song.mp3"});
  }
};

}  // namespace vellumix

int main(int argc, char** argv) {
  // Declared before the application, so it exists when Qt starts and is destroyed after it.
  vellumix::testing::TestHome process_home;
  QApplication app(argc, argv);
  vellumix::WindowManagerTest tests;
  return vellumix::testing::RunTests(&tests, argc, argv);
}

#include "window_manager_test.moc"
