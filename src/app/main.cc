#include <signal.h>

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
#include "settings/settings.h"

int main(int argc, char** argv) {
  // A copy beyond the file-size limit fails like one onto a full disk,
  // instead of ending the program.
  signal(SIGXFSZ, SIG_IGN);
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
  options.program_name = vellumix::ProgramName(
      QCoreApplication::applicationFilePath().toStdString());
  options.arguments.assign(argv, argv + argc);  // Qt's own options are gone
  options.screen = QGuiApplication::primaryScreen()->size();
  options.services = {&shell, &prompter, &clock};

  std::unique_ptr<vellumix::MainWindow> window = vellumix::StartUp(options);
  if (!window) return 0;
  QObject::connect(window.get(), &vellumix::MainWindow::quitRequested, &app,
                   &QCoreApplication::quit, Qt::QueuedConnection);
  // The session's or a terminal's request to end is an Exit.
  vellumix::QuitSignals quit_signals(
      [&window] { window->RunCommand(vellumix::kExit); });
  app.exec();
  return 0;
}
