// SPDX-License-Identifier: GPL-3.0-or-later
// The window's placement on Wayland (with_weston.sh), whose compositor
// places every window and tells no program where it stands.
#include <QApplication>
#include <QTest>

#include "app/commands.h"
#include "app/main_window.h"
#include "support/settings_values.h"
#include "support/test_home.h"
#include "support/window_fixture.h"

namespace vellumix {

// Starts the real main window from a stored placement, resizes it and exits, then reads the
// settings file: the size must be the new one, the position the one stored before, since the
// program cannot learn its place here.
class WaylandPlacementTest : public QObject, public testing::WindowFixture {
  Q_OBJECT

 private Q_SLOTS:
  void init() { SetUp({.ready = Ready::kWindow, .exposed = true}); }
  void cleanup() { TearDown(); }

  void TheExitSavesTheSizeAndKeepsTheStoredPosition() {
    QVERIFY2(QGuiApplication::platformName().startsWith(u"wayland"),
             "runs under with_weston.sh");
    testing::Write(*store_, "SavePos", 1);
    WritePlacement(QRect(300, 200, 640, 480));
    MakeMusic({"Artist - Album/01 - Song.mp3"});
    Start();
    constexpr int kWaitMs = 20000;
    QTRY_COMPARE_WITH_TIMEOUT(window_->frameGeometry().size(), QSize(640, 480),
                              kWaitMs);
    // resize sets the size without the frame, so the difference is taken from that size; the frame
    // then shrinks equally, from 640 by 480 to 600 by 450.
    window_->resize(window_->size() - QSize(40, 30));
    QTRY_COMPARE_WITH_TIMEOUT(window_->frameGeometry().size(), QSize(600, 450),
                              kWaitMs);
    window_->RunCommand(kExit);
    // Position as written before the start, size as resized.
    QCOMPARE(testing::Number(*store_, "Xpos"), 300);
    QCOMPARE(testing::Number(*store_, "Ypos"), 200);
    QCOMPARE(testing::Number(*store_, "Xsize"), 600);
    QCOMPARE(testing::Number(*store_, "Ysize"), 450);
  }
};

}  // namespace vellumix

int main(int argc, char** argv) {
  vellumix::testing::TestHome process_home;
  QApplication app(argc, argv);
  vellumix::WaylandPlacementTest tests;
  return vellumix::testing::RunTests(&tests, argc, argv);
}

#include "wayland_placement_test.moc"
