// SPDX-License-Identifier: GPL-3.0-or-later
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QIcon>
#include <QScreen>

#include "app/commands.h"
#include "app/gio_shell.h"
#include "app/quit_signals.h"
#include "app/startup.h"
#include "app/translations.h"
#include "common/clock.h"
#include "dialogs/prompter.h"
#include "library/library_files.h"
#include "library/temp_folder.h"
#include "settings/settings.h"

namespace {

// The running program's file, as the application will name it; empty when
// the system does not say.
std::string ExecutablePath() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  if (length <= 0 || static_cast<size_t>(length) >= sizeof path) return {};
  return std::string(path, static_cast<size_t>(length));
}

}  // namespace

int main(int argc, char** argv) {
  // A copy beyond the file-size limit fails like one onto a full disk,
  // instead of ending the program.
  signal(SIGXFSZ, SIG_IGN);
  // The album cache is read while the libraries load and the window is
  // built; the start decides later whether it is wanted.
  auto heap_growth = std::make_unique<vellumix::StartupHeapGrowth>();
  std::string program_name;
  std::shared_ptr<vellumix::AlbumCacheReadAhead> album_cache_ahead;
  if (const std::string executable = ExecutablePath(); !executable.empty()) {
    program_name = vellumix::ProgramName(executable);
    int32_t remove_the = 0;
    vellumix::SettingsStore(program_name)
        .SettingAccess(vellumix::Access::kRead, "RemoveThe", &remove_the);
    album_cache_ahead = std::make_shared<vellumix::AlbumCacheReadAhead>(
        vellumix::AlbumCachePath(program_name), remove_the == 1);
  }
  QApplication app(argc, argv);
  vellumix::LoadTranslations(
      &app, QLocale::system(),
      vellumix::TranslationsFolder(QCoreApplication::applicationDirPath()));
  // The window's shut-down decides when the program ends, not the last
  // visible window: a tray-hidden window is not visible.
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/vellumix.png")));
  // Lets the desktop match the window to the installed launcher entry.
  QGuiApplication::setDesktopFileName(QStringLiteral(VELLUMIX_APPLICATION_ID));

  vellumix::GioShell shell;
  vellumix::QtPrompter prompter;
  vellumix::SystemClock clock;
  vellumix::StartupOptions options;
  options.program_name =
      program_name.empty()
          ? vellumix::ProgramName(
                QCoreApplication::applicationFilePath().toStdString())
          : program_name;
  options.album_cache_ahead = std::move(album_cache_ahead);
  options.arguments.assign(argv, argv + argc);  // Qt's own options are gone
  options.screen = QGuiApplication::primaryScreen()->size();
  options.services = {&shell, &prompter, &clock};

  std::unique_ptr<vellumix::MainWindow> window = vellumix::StartUp(options);
  heap_growth.reset();
  if (!window) return 0;
  QObject::connect(window.get(), &vellumix::MainWindow::quitRequested, &app,
                   &QCoreApplication::quit, Qt::QueuedConnection);
  // The session's or a terminal's request to end is an Exit.
  vellumix::QuitSignals quit_signals(
      [&window] { window->RunCommand(vellumix::kExit); });
  app.exec();
  return 0;
}
