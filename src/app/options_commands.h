// SPDX-License-Identifier: GPL-3.0-or-later
// Options, About, and the Uninstall that the Configuration dialog offers.
// Options that end with OK load the library anew; Uninstall closes the
// window and deletes the program's settings once it has written them.
#ifndef VELLUMIX_APP_OPTIONS_COMMANDS_H_
#define VELLUMIX_APP_OPTIONS_COMMANDS_H_

#include <QObject>
#include <functional>
#include <string>

#include "settings/settings.h"

class QWidget;

namespace vellumix {

class CommandTable;
class Prompter;
class Shell;

class OptionsCommands : public QObject {
  Q_OBJECT

 public:
  struct Context {
    QWidget* window = nullptr;  // the parent too
    const SettingsStore* settings_store = nullptr;
    Settings* settings = nullptr;
    Prompter* prompter = nullptr;
    Shell* shell = nullptr;
    // Shared with the other file pickers; outlives this.
    std::string* last_browse_folder = nullptr;
    const CommandTable* commands = nullptr;  // for the Refresh after OK
    // "Show album covers" was switched; it acts at once.
    std::function<void()> cover_setting_changed;
  };

  explicit OptionsCommands(Context context);

  // The Configuration dialog at `page`.
  void ShowOptions(int page);
  void ShowAbout();

  // Options (its parameter the page; 0: Formats) and About.
  void RegisterCommands(CommandTable* table);

 private:
  void Uninstall();

  Context context_;
};

}  // namespace vellumix

#endif  // VELLUMIX_APP_OPTIONS_COMMANDS_H_
