// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/options_commands.h"

#include <QCoreApplication>
#include <QWidget>

#include "app/command_table.h"
#include "app/commands.h"
#include "dialogs/about_box.h"
#include "dialogs/configuration_dialog.h"
#include "dialogs/prompter.h"

namespace vellumix {

// Handles the Options and About commands, and the uninstall that the configuration dialog can ask
// for. RegisterCommands binds both ids to this object, and ShowOptions acts on the dialog's
// result: OK runs the refresh command through the command table, Uninstall closes the window and
// deletes the settings, and Cancel does nothing. The object is a child of the window in its
// context.
OptionsCommands::OptionsCommands(Context context)
    : QObject(context.window), context_(std::move(context)) {}

void OptionsCommands::RegisterCommands(CommandTable* table) {
  // A parameter of 0, as when a menu item passes none, opens the formats page.
  table->Register(kOptions, [this](intptr_t page) {
    ShowOptions(page == 0 ? static_cast<int>(ConfigurationPageId::kFormats)
                          : static_cast<int>(page));
  });
  table->Register(kAbout, [this] { ShowAbout(); });
}

void OptionsCommands::ShowOptions(int page) {
  ConfigurationContext context{context_.settings_store, context_.settings,
                               context_.prompter, context_.last_browse_folder,
                               context_.cover_setting_changed};
  switch (RunConfigurationDialog(context_.window, page, std::move(context))) {
    case DialogResult::kOk:
      context_.commands->Run(kRefresh);
      break;
    case DialogResult::kUninstall:
      Uninstall();
      break;
    case DialogResult::kCancel:
      break;
  }
}

void OptionsCommands::ShowAbout() {
  AboutBox about(context_.window, context_.shell);
  about.exec();
}

void OptionsCommands::Uninstall() {
  QWidget* window = context_.window;
  window->hide();
  // The texts keep the window's translation context.
  context_.prompter->Inform(
      window,
      QCoreApplication::translate("vellumix::MainWindow", "Uninstall")
          .toStdString(),
      QCoreApplication::translate(
          "vellumix::MainWindow",
          "Vellumix registry entries deleted!\r\nYou can now delete the exe.")
          .toStdString());
  // The close event is handled before close() returns, which gives the deletion below its order.
  // The window must outlive this call, since this object is its child and still reads context_
  // afterwards.
  window->close();
  // After the shut-down, so that what it wrote goes as well.
  DeleteSettingsTree(*context_.settings_store);
}

}  // namespace vellumix
