// The window's placement under a real window manager, which frames the
// window some time after it is shown. Runs on the display that
// with_window_manager.sh starts.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "app/album_tree_view.h"
#include "app/browse_controller.h"
#include "app/commands.h"
#include "app/cover_display.h"
#include "app/main_window.h"
#include "library/album_store.h"
#include "library/album_tree_model.h"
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
    const SettingsStore store = Configure(QRect(40, 30, 640, 480));
    testing::Write(store, "SavePos", 1);
    for (int run = 0; run < 3; ++run) {
      testing::FakeShell shell;
      testing::FakePrompter prompter;
      std::unique_ptr<MainWindow> window =
          testing::StartProgram(&shell, &prompter);
      QVERIFY(window);
      QVERIFY(QTest::qWaitForWindowExposed(window.get()));
      QTRY_VERIFY_WITH_TIMEOUT(!window->windowHandle()->frameMargins().isNull(),
                               10000);
      QTRY_COMPARE_WITH_TIMEOUT(window->frameGeometry().size(), QSize(640, 480),
                                10000);
      window->RunCommand(kExit);
      QCOMPARE(testing::Number(store, "Xsize"), 640);
      QCOMPARE(testing::Number(store, "Ysize"), 480);
    }
  }

  void ACoverShownDuringADialogStaysBelowIt() {
    // "Show album covers" ticked in the Options dialog shows the cover at
    // once; it must not hide the dialog's buttons.
    const SettingsStore store = Configure(QRect(40, 30, 900, 700));
    testing::Write(store, "PicSize", 400);
    home_->MakeFile("music/Artist - Album/folder.jpg",
                    testing::EncodedPicture(QSize(50, 50), Qt::red, "JPG"));
    testing::FakeShell shell;
    testing::FakePrompter prompter;
    std::unique_ptr<MainWindow> window =
        testing::StartProgram(&shell, &prompter);
    QVERIFY(window);
    QVERIFY(testing::WaitForLibrary(window.get()));
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    AlbumTreeView* tree = window->album_tree();
    tree->SelectItem(tree->tree_model()->AlbumIndex(
        window->album_store()->FindAlbum("Artist - Album")));
    QTRY_VERIFY(window->cover()->cover_window() != nullptr);
    const std::string folder = window->browse()->current_album_folder();
    bool checked = false, dialog_on_top = false;
    // A loaded machine under the sanitizers can take seconds to frame a
    // window; the waits allow for it.
    constexpr int kWaitMs = 20000;
    QTimer::singleShot(0, window.get(), [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (dialog == nullptr) return;
      // The dialog is up and framed before the cover comes.
      const bool shown = QTest::qWaitForWindowExposed(dialog, kWaitMs);
      QTest::qWait(200);
      window->cover()->ShowAlbumCover(folder);
      if (shown &&
          QTest::qWaitFor(
              [&] { return window->cover()->cover_window() != nullptr; },
              kWaitMs) &&
          QTest::qWaitForWindowExposed(window->cover()->cover_window(),
                                       kWaitMs)) {
        QWidget* cover = window->cover()->cover_window();
        const QRect both = cover->frameGeometry() & dialog->frameGeometry();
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
    window->RunCommand(kOptions);
    QVERIFY2(checked, "the cover and the dialog do not overlap");
    QVERIFY(dialog_on_top);
    window->RunCommand(kExit);
  }

  void ARandomAlbumFromTheTrayBringsItsCoverWithTheWindow() {
    const SettingsStore store = Configure(QRect(40, 30, 900, 700));
    home_->MakeFile("music/Artist - Album/folder.jpg",
                    testing::EncodedPicture(QSize(50, 50), Qt::red, "JPG"));
    testing::FakeShell shell;
    testing::FakePrompter prompter;
    std::unique_ptr<MainWindow> window =
        testing::StartProgram(&shell, &prompter);
    QVERIFY(window);
    QVERIFY(testing::WaitForLibrary(window.get()));
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    constexpr int kWaitMs = 20000;
    // Minimised into the tray: this desktop has none, so the window leaves
    // the screen as it would for one.
    window->showMinimized();
    QTRY_VERIFY_WITH_TIMEOUT(!window->windowHandle()->isExposed(), kWaitMs);
    window->hide();
    CoverDisplay* cover = window->cover();
    window->RunCommand(kRandomAlbum);
    QTRY_VERIFY_WITH_TIMEOUT(cover->cover_popup() != nullptr, kWaitMs);
    QVERIFY(QTest::qWaitForWindowExposed(cover->cover_popup(), kWaitMs));
    // Only the popup is on the desktop, not the cover of the list.
    QTest::qWait(200);
    QVERIFY(cover->cover_window() == nullptr ||
            QGuiApplication::topLevelAt(
                cover->cover_window()->frameGeometry().center()) !=
                cover->cover_window()->windowHandle());
    cover->ClosePopup();
    window->RunCommand(kRestore);
    QVERIFY(QTest::qWaitForWindowExposed(window.get(), kWaitMs));
    QTRY_VERIFY_WITH_TIMEOUT(cover->cover_window() != nullptr, kWaitMs);
    QWidget* shown = cover->cover_window();
    QVERIFY(QTest::qWaitForWindowExposed(shown, kWaitMs));
    // Above the restored window, in the list's corner.
    QVERIFY(QTest::qWaitFor(
        [&] {
          return QGuiApplication::topLevelAt(shown->frameGeometry().center()) ==
                 shown->windowHandle();
        },
        kWaitMs));
    window->RunCommand(kExit);
  }

 private:
  // A configured user with one album, the window placed at `placement`.
  SettingsStore Configure(QRect placement) {
    SettingsStore store("vellumix");
    testing::Write(store, "Version", 117);
    testing::Write(store, "Xpos", placement.x());
    testing::Write(store, "Ypos", placement.y());
    testing::Write(store, "Xsize", placement.width());
    testing::Write(store, "Ysize", placement.height());
    home_->MakeFile("music/Artist - Album/01 - Song.mp3");
    store.ReplaceList(SettingsList::kPaths, {home_->Path("music")});
    store.ReplaceList(SettingsList::kFormats, {"*.mp3"});
    return store;
  }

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
