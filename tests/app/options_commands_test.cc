// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/options_commands.h"

#include <QDir>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "app/command_table.h"
#include "app/commands.h"
#include "dialogs/about_box.h"
#include "dialogs/configuration_dialog.h"
#include "support/fake_prompter.h"
#include "support/fake_shell.h"
#include "support/settings_values.h"
#include "support/test_home.h"

namespace vellumix {
namespace {

// The button is found by its object name, the id in decimal, so the id has to be one that the open
// dialog uses.
void ClickDialogButton(QWidget* modal, int id) {
  modal->findChild<QPushButton*>(QString::number(id))->click();
}

}  // namespace

// The real Configuration dialog and About box over a plain window; the
// message boxes are the fake's, the Refresh a spy.
class OptionsCommandsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Qt Test uses one object of this class for all its tests, so each case has to reset what the
  // previous one left: the settings, the recorded prompts and the count of refreshes.
  void init() {
    home_ = std::make_unique<testing::TestHome>();
    settings_store_ = std::make_unique<SettingsStore>("vellumix");
    testing::Write(*settings_store_, "Version", 117);
    settings_ = Settings();
    prompter_ = testing::FakePrompter();
    window_ = std::make_unique<QWidget>();
    table_ = std::make_unique<CommandTable>();
    refreshes_ = 0;
    // The counter takes the place of the real refresh, so refreshes_ tells how often a command
    // asked for the library to be loaded again.
    table_->Register(kRefresh, [this] { ++refreshes_; });
    // The context is made of plain pointers to this class's members, so those must stay alive
    // while commands can run. The callback at the end does nothing here.
    options_ = new OptionsCommands({window_.get(), settings_store_.get(),
                                    &settings_, &prompter_, &shell_,
                                    &last_browse_folder_, table_.get(), [] {}});
    // This enters the Options and About commands in the same table, through which the tests then
    // run them by id.
    options_->RegisterCommands(table_.get());
    window_->show();
    // The window must really be on screen first, or the check that Uninstall hides it would prove
    // nothing.
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }
  void cleanup() {
    window_.reset();
    home_.reset();
  }

  // Options open at the page they are given, the Formats page without
  // one; OK loads the library anew, Cancel leaves it.
  void OptionsOpenAtTheirPage_data() {
    QTest::addColumn<int>("param");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("refreshes");
    const int formats = static_cast<int>(ConfigurationPageId::kFormats);
    const int paths = static_cast<int>(ConfigurationPageId::kPaths);
    // Each row gives the parameter, the expected page, the button to press and the expected
    // refreshes. Parameter 0 asks for no page and lands on Formats, and only the OK row expects a
    // refresh.
    QTest::newRow("menu, OK")
        << 0 << formats << int{ConfigurationDialog::kOkButton} << 1;
    QTest::newRow("menu, Cancel")
        << 0 << formats << int{ConfigurationDialog::kCancelButton} << 0;
    QTest::newRow("paths page")
        << paths << paths << int{ConfigurationDialog::kCancelButton} << 0;
  }
  void OptionsOpenAtTheirPage() {
    QFETCH(int, param);
    QFETCH(int, page);
    QFETCH(int, button);
    QFETCH(int, refreshes);
    // -1 is no page id, so the comparison fails if no dialog opened or a different one did.
    int shown = -1;
    testing::WhenModal([&](QWidget* modal) {
      QCoreApplication::processEvents();
      auto* dialog = qobject_cast<ConfigurationDialog*>(modal);
      shown = dialog && dialog->current_page()
                  ? static_cast<int>(dialog->current_page()->id())
                  : -1;
      ClickDialogButton(modal, button);
    });
    table_->Run(kOptions, param);
    QCOMPARE(shown, page);
    QCOMPARE(refreshes_, refreshes);
    QVERIFY(window_->isVisible());
  }

  // The window goes first, then the settings, written or not.
  void UninstallClosesTheWindowAndDeletesTheSettings() {
    testing::WhenModal([](QWidget* modal) {
      ClickDialogButton(modal, ConfigurationDialog::kUninstallButton);
    });
    // Starting from true makes the check below fail if the prompt never comes.
    bool visible_at_prompt = true;
    prompter_.on_prompt = [&](const testing::FakePrompter::Prompt&) {
      visible_at_prompt = window_->isVisible();
    };
    table_->Run(kOptions);
    QCOMPARE(prompter_.prompts.size(), size_t{1});
    QCOMPARE(prompter_.prompts[0].caption, std::string("Uninstall"));
    QVERIFY(!visible_at_prompt);
    QVERIFY(!window_->isVisible());
    // Uninstall must not load the library again, since the settings are about to be deleted.
    QCOMPARE(refreshes_, 0);
    QVERIFY(
        !QDir(QString::fromStdString(settings_store_->MakerFolder())).exists());
  }

  void AboutShowsTheAboutBox() {
    bool about = false;
    testing::WhenModal([&](QWidget* modal) {
      about = qobject_cast<AboutBox*>(modal) != nullptr;
      // The box has to be closed here, or Run() would not return.
      modal->close();
    });
    table_->Run(kAbout);
    QVERIFY(about);
  }

 private:
  std::unique_ptr<testing::TestHome> home_;
  std::unique_ptr<SettingsStore> settings_store_;
  // The commands hold the address of this object, so init() assigns a fresh value to it and does
  // not create a new one.
  Settings settings_;
  testing::FakePrompter prompter_;
  testing::FakeShell shell_;
  std::string last_browse_folder_;
  std::unique_ptr<QWidget> window_;
  std::unique_ptr<CommandTable> table_;
  int refreshes_ = 0;
  OptionsCommands* options_ = nullptr;
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::OptionsCommandsTest)
#include "options_commands_test.moc"
