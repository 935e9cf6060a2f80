// The program's one top-level window. It wires the panes and the commands;
// what a command does lives with its subsystem.
#ifndef VELLUMIX_APP_MAIN_WINDOW_H_
#define VELLUMIX_APP_MAIN_WINDOW_H_

#include <QMainWindow>
#include <QRect>
#include <cstdint>
#include <string>

#include "app/menus.h"
#include "app/settings.h"

namespace vellumix {

class Prompter;
class Shell;

// The seams the window reaches the desktop and the user through.
struct Services {
  Shell* shell = nullptr;
  Prompter* prompter = nullptr;
};

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  MainWindow(SettingsStore store, Settings settings, Services services,
             std::string last_browse_folder);
  ~MainWindow() override;

  // Carries out command `id`; `param` is what the sender passed with it
  // (the page for Options).
  void RunCommand(int id, intptr_t param = 0);

  // Places the window so that its outer rectangle, frame included, is
  // `outer`.
  void PlaceWindow(const QRect& outer);

  const Settings& settings() const { return settings_; }
  const SettingsStore& store() const { return store_; }
  const MainMenu& main_menu() const { return menu_; }

  const std::string& current_album_folder() const {
    return current_album_folder_;
  }
  void set_current_album_folder(std::string folder) {
    current_album_folder_ = std::move(folder);
  }

 Q_SIGNALS:
  // The window has shut down; the program ends with code 0.
  void quitRequested();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void ShowOptions(int page);
  void ShowAbout();
  void Uninstall();
  void ShutDown();

  SettingsStore store_;
  Settings settings_;
  Services services_;
  std::string last_browse_folder_;
  std::string current_album_folder_;
  MainMenu menu_;
  QRect wanted_outer_;
  bool shut_down_ = false;
};

}  // namespace vellumix

#endif  // VELLUMIX_APP_MAIN_WINDOW_H_
