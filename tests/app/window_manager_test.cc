// The window's placement under a real window manager, which frames the
// window some time after it is shown. Runs on the display that
// with_window_manager.sh starts.
#include <QApplication>
#include <QTest>
#include <QWindow>

#include "app/commands.h"
#include "app/main_window.h"
#include "support/fake_prompter.h"
#include "support/fake_shell.h"
#include "support/settings_values.h"
#include "support/test_home.h"
#include "support/window_fixture.h"

namespace vellumix {

class WindowManagerTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() { home_ = std::make_unique<testing::TestHome>(); }
  void cleanup() { home_.reset(); }

  void SavedPlacementSurvivesRuns() {
    SettingsStore store("vellumix");
    testing::Write(store, "Version", 117);
    testing::Write(store, "SavePos", 1);
    testing::Write(store, "Xpos", 40);
    testing::Write(store, "Ypos", 30);
    testing::Write(store, "Xsize", 640);
    testing::Write(store, "Ysize", 480);
    home_->MakeFile("music/Artist - Album/01 - Song.mp3");
    store.ReplaceList(SettingsList::kPaths, {home_->Path("music")});
    store.ReplaceList(SettingsList::kFormats, {"*.mp3"});
    for (int run = 0; run < 3; ++run) {
      testing::FakeShell shell;
      testing::FakePrompter prompter;
      std::unique_ptr<MainWindow> window =
          testing::StartProgram(&shell, &prompter);
      QVERIFY(window);
      QVERIFY(QTest::qWaitForWindowExposed(window.get()));
      QTRY_VERIFY_WITH_TIMEOUT(!window->windowHandle()->frameMargins().isNull(),
                               5000);
      QTRY_COMPARE(window->frameGeometry().size(), QSize(640, 480));
      window->RunCommand(kExit);
      QCOMPARE(testing::Number(store, "Xsize"), 640);
      QCOMPARE(testing::Number(store, "Ysize"), 480);
    }
  }

 private:
  std::unique_ptr<testing::TestHome> home_;
};

}  // namespace vellumix

int main(int argc, char** argv) {
  vellumix::testing::TestHome process_home;
  QApplication app(argc, argv);
  vellumix::WindowManagerTest tests;
  return vellumix::testing::RunTests(&tests, argc, argv);
}

#include "window_manager_test.moc"
