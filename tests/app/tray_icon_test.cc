// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/tray_icon.h"

#include <QTest>
#include <memory>
#include <vector>

#include "app/command_table.h"
#include "app/commands.h"
#include "support/test_home.h"

namespace vellumix {

// The tray icon of a plain window; the commands it runs go to spies.
class TrayIconTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() {
    window_ = std::make_unique<QWidget>();
    settings_ = Settings();
    table_ = std::make_unique<CommandTable>();
    // Each handler only notes its own id, so ran_ tells which commands the tray ran and in what
    // order.
    for (int id : {kRestore, kRandomAlbum, kRandomTracks, kExit}) {
      table_->Register(id, [this, id] { ran_.push_back(id); });
    }
    ran_.clear();
    tray_ = new TrayIcon({window_.get(), &settings_, table_.get()});
  }
  void cleanup() {
    // Only a right click that opens the menu leaves one here. It is closed while the tray and its
    // window still exist.
    if (tray_->menu() != nullptr) tray_->menu()->close();
    window_.reset();
  }

  void AClickRestoresTheWindow() {
    tray_->Activated(QSystemTrayIcon::Trigger);
    QCOMPARE(ran_, std::vector<int>{kRestore});
    // None of these may add to the list, not even a second restore.
    for (auto reason :
         {QSystemTrayIcon::DoubleClick, QSystemTrayIcon::MiddleClick,
          QSystemTrayIcon::Unknown}) {
      tray_->Activated(reason);
    }
    QCOMPARE(ran_, std::vector<int>{kRestore});
  }

  void ARightClickDoesTheTrayAction_data() {
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("id");  // 0: the menu
    // The id column is an int, and QTest wants the streamed type to match it exactly, hence the
    // int{} around the command ids below.
    QTest::newRow("menu") << 0 << 0;
    QTest::newRow("random album") << 1 << int{kRandomAlbum};
    QTest::newRow("random tracks") << 2 << int{kRandomTracks};
    // Only 0 and 1 are told apart from the rest: 7 acts as 2 does.
    QTest::newRow("any other value") << 7 << int{kRandomTracks};
  }
  void ARightClickDoesTheTrayAction() {
    QFETCH(int, action);
    QFETCH(int, id);
    // Set after the tray was built, so the tray has to read the setting at the click, through the
    // pointer it was given.
    settings_.tray_action = action;
    tray_->Activated(QSystemTrayIcon::Context);
    QCOMPARE(ran_, id == 0 ? std::vector<int>{} : std::vector<int>{id});
    QCOMPARE(tray_->menu() != nullptr, id == 0);
  }

  // Its items run their commands; a second right click replaces it.
  void TheMenuRunsItsCommands() {
    tray_->Activated(QSystemTrayIcon::Context);
    QPointer<QMenu> first = tray_->menu();
    QVERIFY(first);
    tray_->Activated(QSystemTrayIcon::Context);
    QVERIFY(tray_->menu() != first);
    // The old menu may outlive the second click for a moment, so this runs the event loop until
    // the QPointer sees it deleted.
    QTRY_VERIFY(first.isNull());  // closed and gone
    for (QAction* item : tray_->menu()->actions()) {
      if (!item->isSeparator()) item->trigger();
    }
    // Exactly these four in menu order, so opening the menus ran nothing by itself.
    QCOMPARE(ran_,
             (std::vector<int>{kRestore, kRandomAlbum, kRandomTracks, kExit}));
  }

  void TheIconShowsWhileTheWindowIsMinimised() {
    window_->show();
    QVERIFY(!tray_->icon()->isVisible());
    tray_->WindowMinimized();
    QVERIFY(tray_->icon()->isVisible());
    tray_->WindowRestored();
    QVERIFY(!tray_->icon()->isVisible());
  }

  // Without a tray to go to, the window stays in the taskbar.
  void WithoutATrayTheWindowStays() {
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
      QSKIP("the desktop has a tray");
    }
    settings_.min_tray = 1;
    window_->showMinimized();
    tray_->WindowMinimized();
    // Gives a hide that was put off to the event loop time to happen. Qt counts a minimised window
    // as visible, so only a real hide would fail the check below.
    QTest::qWait(20);
    QVERIFY(window_->isVisible());
  }

 private:
  std::unique_ptr<QWidget> window_;
  Settings settings_;
  std::unique_ptr<CommandTable> table_;
  std::vector<int> ran_;
  TrayIcon* tray_ = nullptr;
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::TrayIconTest)
#include "tray_icon_test.moc"
