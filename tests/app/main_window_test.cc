// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include "app/browse_controller.h"
#include "app/commands.h"
#include "app/startup.h"
#include "dialogs/about_box.h"
#include "dialogs/configuration_dialog.h"
#include "library/library_loader.h"
#include "support/fake_prompter.h"
#include "support/fake_shell.h"
#include "support/settings_values.h"
#include "support/test_home.h"
#include "support/window_fixture.h"

namespace vellumix {
namespace {

using testing::Number;
using testing::Write;

// Captions of a menu, submenus indented, separators as "-".
QStringList Captions(const QMenu* menu, const QString& indent = {}) {
  QStringList captions;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) {
      captions << indent + QStringLiteral("-");
    } else {
      captions << indent + action->text();
      // A submenu's entries follow its own caption, two spaces deeper per level, so "Export list"
      // is followed by "  Plain text".
      if (action->menu())
        captions << Captions(action->menu(), indent + QStringLiteral("  "));
    }
  }
  return captions;
}

// Qt's list of top-level widgets includes hidden ones, so a main window that was built but never
// shown still counts here.
bool AnyMainWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (qobject_cast<MainWindow*>(widget)) return true;
  }
  return false;
}

// The dialog's buttons are looked up by object name, which is the id written in decimal. The id
// must belong to a button of that dialog, since the result of the lookup is used at once. click()
// runs the button's handlers before it returns.
void ClickDialogButton(QWidget* modal, int id) {
  modal->findChild<QPushButton*>(QString::number(id))->click();
}

}  // namespace

// QObject has to stay the first base class, because moc requires it. The fixture supplies what the
// tests share: the settings store, the fake prompter, Launch() and window_, which is null when a
// start ended without a main window.
class MainWindowTest : public QObject, public testing::WindowFixture {
  Q_OBJECT

 private Q_SLOTS:
  // Qt Test calls this before each test function and each data row, so every case begins as a
  // first run. Tests that need a configured program prepare the store themselves before they
  // launch.
  void init() { SetUpFirstRun(); }
  void cleanup() { TearDown(); }

  void FirstStartShowsTheDialogBeforeTheWindow() {
    // The starting values are ones the checks reject, so a handler that never ran cannot pass: 0
    // is not page 1910, and true fails the test that no window existed.
    int page_at_dialog = 0;
    bool window_at_dialog = true;
    // Handlers are set up before Launch(), because a modal dialog holds its caller until something
    // closes it. The first one answers the dialog of the first run, the second the dialog that
    // follows the "Oops" message.
    testing::WhenModal([&](QWidget* modal) {
      auto* dialog = qobject_cast<ConfigurationDialog*>(modal);
      QCoreApplication::processEvents();
      // A modal of another type, or a dialog without a current page, gives -1, which fails the
      // comparison below instead of reading through a null pointer.
      page_at_dialog = dialog && dialog->current_page()
                           ? static_cast<int>(dialog->current_page()->id())
                           : -1;
      window_at_dialog = AnyMainWindow();
      ClickDialogButton(modal, ConfigurationDialog::kOkButton);
    });
    int page_after_oops = 0;
    // Cancelling this second dialog still leads to a main window, unlike Cancel in the very first
    // dialog, which ends the program in the test further down.
    testing::WhenModal([&](QWidget* modal) {
      QCoreApplication::processEvents();
      auto* dialog = qobject_cast<ConfigurationDialog*>(modal);
      page_after_oops = dialog && dialog->current_page()
                            ? static_cast<int>(dialog->current_page()->id())
                            : -1;
      ClickDialogButton(modal, ConfigurationDialog::kCancelButton);
    });
    Launch();
    // A failed QVERIFY returns from the test function, so the uses of window_ below are reached
    // only with a window.
    QVERIFY(window_);
    QCOMPARE(page_at_dialog, 1910);
    // No root folder yet: the user is sent to the Paths page.
    QCOMPARE(prompter_.prompts.size(), size_t{1});
    QCOMPARE(prompter_.prompts[0].caption, std::string("Oops"));
    QCOMPARE(prompter_.prompts[0].text,
             std::string("You haven't entered any start paths yet..."));
    QCOMPARE(page_after_oops, 1911);
    QVERIFY(!window_at_dialog);
    QCOMPARE(Number(*store_, "Version"), 117);
    QCOMPARE(window_->windowTitle(), QStringLiteral("Vellumix 1.17"));
    // The frame comes from the window system, so the outer geometry is compared only after the
    // window has appeared on screen.
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QCOMPARE(window_->frameGeometry(), QRect(125, 120, 750, 560));
    QVERIFY(!window_->isMinimized());
    QCOMPARE(window_->settings().splitter_position, 200);
  }

  void FirstStartCancelledEndsWithNothingLeft_data() {
    QTest::addColumn<int>("button");
    QTest::newRow("cancel")
        << static_cast<int>(ConfigurationDialog::kCancelButton);
    QTest::newRow("uninstall")
        << static_cast<int>(ConfigurationDialog::kUninstallButton);
  }
  void FirstStartCancelledEndsWithNothingLeft() {
    QFETCH(int, button);
    testing::WhenModal(
        [button](QWidget* modal) { ClickDialogButton(modal, button); });
    Launch();
    // A start that was called off is seen as a null window_. The search through the top-level
    // widgets also catches a main window that window_ does not hold.
    QVERIFY(!window_);
    QVERIFY(!AnyMainWindow());
    QVERIFY(!QDir(QString::fromStdString(store_->MakerFolder())).exists());
  }

  void UninstallFromTheStartOptionsEndsTheProgram() {
    Write(*store_, "Version", 117);  // configured, but no root folder
    // With Version stored, the order differs from a first run: the "Oops" message comes first,
    // then a single dialog, and its Uninstall button brings the second message. One handler is
    // therefore enough.
    testing::WhenModal([](QWidget* modal) {
      ClickDialogButton(modal, ConfigurationDialog::kUninstallButton);
    });
    Launch();
    QVERIFY(!window_);
    QVERIFY(!AnyMainWindow());
    QCOMPARE(prompter_.prompts.size(), size_t{2});
    QCOMPARE(prompter_.prompts[0].caption, std::string("Oops"));
    QCOMPARE(prompter_.prompts[1].caption, std::string("Uninstall"));
    QVERIFY(!QDir(QString::fromStdString(store_->MakerFolder())).exists());
  }

  void MenuBarCaptions() {
    StartConfigured({"vellumix"});
    const QList<QAction*> top = window_->menuBar()->actions();
    QStringList titles;
    for (QAction* action : top) titles << action->text();
    // This comparison ends the test if a menu is missing or out of place, so the fixed indices 0
    // to 3 used below stay in range.
    QCOMPARE(titles,
             QStringList({QStringLiteral("&File"), QStringLiteral("&View"),
                          QStringLiteral("&Go"), QStringLiteral("&Play")}));
    QCOMPARE(Captions(top[0]->menu()),
             QStringList({QStringLiteral("Open folder"), QStringLiteral("-"),
                          QStringLiteral("Export list"),
                          QStringLiteral("  Plain text"),
                          QStringLiteral("  Tab separated"),
                          QStringLiteral("  HTML"), QStringLiteral("-"),
                          QStringLiteral("Options"), QStringLiteral("About"),
                          QStringLiteral("-"), QStringLiteral("Exit")}));
    // Qt shows the text after a tab in the shortcut column, but text() returns the whole string.
    // The comparison is exact, so the tab, and the space that follows it in some Go entries, are
    // part of the expected caption.
    QCOMPARE(
        Captions(top[1]->menu()),
        QStringList({QStringLiteral("Tree View"), QStringLiteral("List View"),
                     QStringLiteral("Jukebox"), QStringLiteral("-"),
                     QStringLiteral("Expand All"),
                     QStringLiteral("Collapse All"), QStringLiteral("-"),
                     QStringLiteral("Refresh album list\tF5")}));
    QCOMPARE(
        Captions(top[2]->menu()),
        QStringList({QStringLiteral("Back\t Alt+Left Arrow"),
                     QStringLiteral("-"), QStringLiteral("Favorites\t F1"),
                     QStringLiteral("Latest\t F2"),
                     QStringLiteral("Music\t F3"), QStringLiteral("-"),
                     QStringLiteral("Get album cover\t Alt+G"),
                     QStringLiteral("-"), QStringLiteral("Search\t Alt+S")}));
    QCOMPARE(
        Captions(top[3]->menu()),
        QStringList({QStringLiteral("Play"), QStringLiteral("Enqueue"),
                     QStringLiteral("-"), QStringLiteral("Random album\tF9"),
                     QStringLiteral("Random tracks\tF10"), QStringLiteral("-"),
                     QStringLiteral("Create playlist")}));
    // Each item carries its command id.
    QCOMPARE(top[0]->menu()->actions().last()->data().toInt(),
             static_cast<int>(kExit));
  }

  void StartsAtTheSavedPlace() {
    StartConfigured({"vellumix"}, QRect(40, 30, 640, 480));
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QCOMPARE(window_->frameGeometry(), QRect(40, 30, 640, 480));
    // What a start reads, an exit writes back unchanged: the frame does not
    // grow the window from run to run.
    window_->RunCommand(kExit);
    QCOMPARE(Number(*store_, "Xsize"), 640);
    QCOMPARE(Number(*store_, "Ysize"), 480);
  }

  // The monitor it was saved on is gone: the window opens centred on the
  // primary screen, and the saved place waits for that monitor until the
  // user moves the window.
  void APlacementNoScreenShowsOpensOnThePrimaryScreen() {
    const QRect saved(2400, 100, 640, 480);  // right of the 800 x 800 screen
    StartConfigured({"vellumix"}, saved);
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The comparison is retried because the window may reach its final place only after it is
    // exposed. With the whole 800 x 800 screen available, x is (800 - 640) / 2 = 80 and y is (800
    // - 480) / 2 = 160.
    QTRY_COMPARE(window_->frameGeometry(),
                 QRect(screen.x() + (screen.width() - 640) / 2,
                       screen.y() + (screen.height() - 480) / 2, 640, 480));
    window_->RunCommand(kExit);
    QCOMPARE(Number(*store_, "Xpos"), saved.x());
    QCOMPARE(Number(*store_, "Ypos"), saved.y());
    // The first window is destroyed before the second start, which reads the same store and so
    // begins again from the place at 2400, 100.
    window_.reset();
    Launch();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    // Here the move stands for the user's own. Its events are delivered before the exit, which now
    // has to store 30, 20 in place of the old position.
    window_->move(30, 20);
    QCoreApplication::processEvents();
    window_->RunCommand(kExit);
    QCOMPARE(Number(*store_, "Xpos"), 30);
    QCOMPARE(Number(*store_, "Ypos"), 20);
  }

  void MissingPlacementFallsBackToTheFirstRunOne() {
    ConfigureOneAlbum();
    // Only Xpos is written, and a part of a placement is not mixed with default values: the frame
    // is expected at x = 125, not at 40.
    Write(*store_, "Xpos", 40);
    Launch();
    QVERIFY(window_);
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QCOMPARE(window_->frameGeometry(), QRect(125, 120, 750, 560));
    // This differs from the 200 of a real first run. The test itself stores no xSep.
    QCOMPARE(window_->settings().splitter_position, 250);
  }

  void ExitSavesThePlacement() {
    StartConfigured({"vellumix"});
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QSignalSpy quit(window_.get(), &MainWindow::quitRequested);
    // move() places the outer frame while resize() sets the area inside it. The saved size is
    // therefore compared with the frame's width and height, which can be larger than 500 x 400.
    window_->move(70, 60);
    window_->resize(500, 400);
    // The move and resize events have to be delivered before the geometry is read and saved.
    QCoreApplication::processEvents();
    const QRect outer = window_->frameGeometry();  // the frame included
    QCOMPARE(outer.topLeft(), QPoint(70, 60));
    TriggerMenuItem("&File", "Exit");
    QCOMPARE(quit.count(), 1);
    QVERIFY(!window_->isVisible());
    QCOMPARE(Number(*store_, "Xpos"), 70);
    QCOMPARE(Number(*store_, "Ypos"), 60);
    QCOMPARE(Number(*store_, "Xsize"), outer.width());
    QCOMPARE(Number(*store_, "Ysize"), outer.height());
    // Nothing moved the splitter, so the value that StartConfigured() stored comes back unchanged.
    QCOMPARE(Number(*store_, "xSep"), 200);
    window_->close();  // a second close shuts down nothing more
    QCOMPARE(quit.count(), 1);
  }

  void ArgumentStartsMinimised() {
    // The first argument is the program's name. The second becomes the current album folder
    // exactly as given, and its presence is what makes the window start minimised.
    StartConfigured({"vellumix", "/music/Some Album"}, QRect(40, 30, 640, 480));
    QVERIFY(window_->isMinimized());
    QCOMPARE(window_->browse()->current_album_folder(),
             std::string("/music/Some Album"));
    window_->RunCommand(kExit);
    // A minimised window never saves its placement.
    QCOMPARE(Number(*store_, "Xpos"), 40);
  }

  void RestoreKeepsTheWindowMaximised() {
    StartConfigured({"vellumix"});
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    // The order matters: Qt keeps the maximised state while a window is minimised, and kRestore
    // must remove only the minimised one. Going back to the normal state would lose both and fail
    // the last check.
    window_->showMaximized();
    window_->showMinimized();
    QCoreApplication::processEvents();
    window_->RunCommand(kRestore);
    QVERIFY(window_->isVisible());
    QVERIFY(!window_->isMinimized());
    QVERIFY(window_->isMaximized());
  }

  void EmptyArgumentStartsNormally() {
    // An empty argument counts as none: the window opens visibly and no album folder is set.
    StartConfigured({"vellumix", ""});
    QVERIFY(!window_->isMinimized());
    QVERIFY(window_->isVisible());
    QCOMPARE(window_->browse()->current_album_folder(), std::string());
  }

  void OptionsOpensAtThePageAsked_data() {
    QTest::addColumn<int>("param");
    QTest::addColumn<int>("page");
    // Parameter 0 names no page, so the dialog opens at 1910. Any page the test asks for, here
    // 1911, is passed as its own id.
    QTest::newRow("menu") << 0 << 1910;
    QTest::newRow("paths") << 1911 << 1911;
  }
  void OptionsOpensAtThePageAsked() {
    QFETCH(int, param);
    QFETCH(int, page);
    StartConfigured({"vellumix"});
    int shown = 0;
    QWidget* parent = nullptr;
    testing::WhenModal([&](QWidget* modal) {
      QCoreApplication::processEvents();
      auto* dialog = qobject_cast<ConfigurationDialog*>(modal);
      shown = dialog ? static_cast<int>(dialog->current_page()->id()) : -1;
      parent = modal->parentWidget();
      ClickDialogButton(modal, ConfigurationDialog::kCancelButton);
    });
    // The command returns only after the handler has closed the dialog, so the captured values can
    // be compared straight away.
    window_->RunCommand(kOptions, param);
    QCOMPARE(shown, page);
    QCOMPARE(parent, window_.get());
    QVERIFY(window_->isVisible());
  }

  void UninstallRemovesEverySetting() {
    StartConfigured({"vellumix"});
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QSignalSpy quit(window_.get(), &MainWindow::quitRequested);
    bool settings_at_message = false;
    // This runs while the message is up, which fixes the order of the steps: the settings file
    // must still exist at that moment, and its folder must be gone once the command has returned.
    prompter_.on_prompt = [&](const testing::FakePrompter::Prompt&) {
      settings_at_message =
          QFile::exists(QString::fromStdString(store_->FilePath()));
    };
    testing::WhenModal([](QWidget* modal) {
      ClickDialogButton(modal, ConfigurationDialog::kUninstallButton);
    });
    TriggerMenuItem("&File", "Options");
    QCOMPARE(prompter_.prompts.size(), size_t{1});
    const testing::FakePrompter::Prompt& message = prompter_.prompts[0];
    QCOMPARE(message.kind, testing::FakePrompter::Kind::kInform);
    QCOMPARE(message.caption, std::string("Uninstall"));
    QCOMPARE(message.text, std::string("Vellumix registry entries deleted!\r\n"
                                       "You can now delete the exe."));
    QVERIFY(!message.owner_visible);  // the window hides first
    QVERIFY(settings_at_message);
    QCOMPARE(quit.count(), 1);
    QVERIFY(!QDir(QString::fromStdString(store_->MakerFolder())).exists());
    // A scan whose end was already on its way writes nothing back.
    Q_EMIT window_->loader()->scanFinished(true);
    // Handlers that the signal queued run now, while the window still exists, so a late write
    // would show up in the folder check below.
    QCoreApplication::processEvents();
    window_.reset();  // every writer of the window has ended
    QVERIFY(!QDir(QString::fromStdString(store_->MakerFolder())).exists());
  }

  void AboutIsModalOverTheWindow() {
    StartConfigured({"vellumix"});
    QWidget* parent = nullptr;
    bool about = false;
    testing::WhenModal([&](QWidget* modal) {
      about = qobject_cast<AboutBox*>(modal) != nullptr;
      parent = modal->parentWidget();
      // The first push button found is enough to close the box, and the menu command does not
      // return before that.
      modal->findChild<QPushButton*>()->click();
    });
    TriggerMenuItem("&File", "About");
    QVERIFY(about);
    QCOMPARE(parent, window_.get());
  }

 private:
  // A finished first run with one album.
  void ConfigureOneAlbum() {
    Configure();
    MakeMusic({"Artist - Album/01 - Song.mp3"});
  }

  // A start after a finished first run.
  void StartConfigured(std::vector<std::string> arguments,
                       QRect placement = QRect(10, 10, 600, 450)) {
    // Everything is stored before Launch(), because the window takes its placement and splitter
    // position from the store as it starts. The default placement fits on the 800 x 800 screen.
    ConfigureOneAlbum();
    Write(*store_, "SavePos", 1);
    WritePlacement(placement);
    Write(*store_, "xSep", 200);
    Launch(std::move(arguments));
    QVERIFY(window_);
  }

  void TriggerMenuItem(const char* menu_title, const char* caption) {
    for (QAction* top : window_->menuBar()->actions()) {
      // Captions must match exactly, with the ampersand for a menu title and any tab text for an
      // item. Only the direct entries of a menu are searched, so "Plain text" inside "Export list"
      // would not be found.
      if (top->text() != QString::fromUtf8(menu_title)) continue;
      for (QAction* item : top->menu()->actions()) {
        if (item->text() == QString::fromUtf8(caption)) {
          // trigger() runs the command before it returns, including any modal dialog it opens, so
          // a handler for that dialog has to be set up beforehand.
          item->trigger();
          return;
        }
      }
    }
    QFAIL("no such menu item");
  }
};

}  // namespace vellumix

// The class is declared in a .cc file, so the moc output has to be included after it; otherwise
// its meta-object code would be missing at link time.
VELLUMIX_TEST_MAIN(vellumix::MainWindowTest)
#include "main_window_test.moc"
