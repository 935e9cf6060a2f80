#include <signal.h>

#include <QApplication>
#include <QIcon>
#include <QScreen>

#include "app/gio_shell.h"
#include "common/clock.h"
#include "settings/settings.h"
#include "app/startup.h"
#include "dialogs/prompter.h"

int main(int argc, char** argv) {
  // A copy beyond the file-size limit fails like one onto a full disk,
  // instead of ending the program.
  signal(SIGXFSZ, SIG_IGN);
  QApplication app(argc, argv);
  // The window's shut-down decides when the program ends, not the last
  // visible window: a tray-hidden window is not visible.
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/vellumix.png")));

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
  app.exec();
  return 0;
}
