// Starting the real program in tests, with the fake seams.
#ifndef VELLUMIX_TESTS_SUPPORT_WINDOW_FIXTURE_H_
#define VELLUMIX_TESTS_SUPPORT_WINDOW_FIXTURE_H_

#include <QColor>
#include <QSize>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "support/fake_clock.h"
#include "support/fake_prompter.h"
#include "support/fake_shell.h"

namespace vellumix::testing {

// The start-up of program "vellumix" on a 1000 x 800 screen; null when the
// first run was cancelled. Without `clock`, the system's time.
std::unique_ptr<MainWindow> StartProgram(FakeShell* shell,
                                         FakePrompter* prompter,
                                         std::vector<std::string> arguments = {
                                             "vellumix"},
                                         FakeClock* clock = nullptr);

// Waits until the window's library is ready; false after five seconds.
bool WaitForLibrary(MainWindow* window);

// Runs command `id` (Play, Enqueue, Create playlist, ...) and waits until
// its playlist is written and handed over; false when that has not ended
// within five seconds.
bool RunAndHandOver(MainWindow* window, int id);

// A picture file's bytes: `size`, filled with `color`.
std::string EncodedPicture(QSize size, QColor color,
                           const char* format = "PNG");

}  // namespace vellumix::testing

#endif  // VELLUMIX_TESTS_SUPPORT_WINDOW_FIXTURE_H_
