#include "support/window_fixture.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>

#include "app/playback_commands.h"
#include "app/startup.h"

namespace vellumix::testing {

std::unique_ptr<MainWindow> StartProgram(FakeShell* shell,
                                         FakePrompter* prompter,
                                         std::vector<std::string> arguments,
                                         FakeClock* clock) {
  StartupOptions options;
  options.program_name = "vellumix";
  options.arguments = std::move(arguments);
  options.screen = QSize(1000, 800);
  options.services = {shell, prompter, clock};
  return StartUp(options);
}

bool WaitForLibrary(MainWindow* window) {
  QSignalSpy ready(window, &MainWindow::libraryReady);
  return ready.wait(5000);
}

bool RunAndHandOver(MainWindow* window, int id) {
  QSignalSpy done(window->playback(), &PlaybackCommands::handOverDone);
  window->RunCommand(id);
  return !done.isEmpty() || done.wait(5000);
}

std::string EncodedPicture(QSize size, QColor color, const char* format) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes.toStdString();
}

}  // namespace vellumix::testing
