// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the real program in tests, with the fake seams.
#ifndef VELLUMIX_TESTS_SUPPORT_WINDOW_FIXTURE_H_
#define VELLUMIX_TESTS_SUPPORT_WINDOW_FIXTURE_H_

#include <QColor>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_window.h"
#include "library/contents.h"
#include "settings/settings.h"
#include "support/fake_clock.h"
#include "support/fake_prompter.h"
#include "support/fake_shell.h"
#include "support/test_home.h"

namespace vellumix::testing {

// The start-up of program "vellumix" on a 1000 x 800 screen; null when the
// first run was cancelled. Without `clock`, the system's time.
std::unique_ptr<MainWindow> StartProgram(
    FakeShell* shell, FakePrompter* prompter,
    std::vector<std::string> arguments = {"vellumix"},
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

// The texts of the list's rows, in order.
QStringList Texts(const ContentsModel* model);

// What a window test holds: its own home and settings file, the fakes, and
// the program it starts. A test class derives from it next to QObject,
// calls SetUp() or SetUpFirstRun() from init() and TearDown() from
// cleanup().
class WindowFixture {
 protected:
  // How far Start() waits.
  enum class Ready { kWindow, kLibrary, kTrackIndex };
  struct StartPlan {
    Ready ready = Ready::kLibrary;
    // Shows the window and waits until it is exposed.
    bool exposed = false;
    // The program runs on `clock_` in place of the system's time.
    bool fake_clock = false;
  };

  // A fresh home, settings store and fakes, and the default plan: the
  // program's first run.
  void SetUpFirstRun();
  // The same, with the settings Configure() writes, and `plan`.
  void SetUp(StartPlan plan);
  void SetUp() { SetUp(StartPlan()); }
  // The settings of a finished first run that reads the files of `formats`
  // below `roots`, folders of the home; no roots, no list of them.
  void Configure(std::vector<std::string> formats = {"*.mp3"},
                 std::initializer_list<const char*> roots = {"music"}) const;
  // The library's roots: these folders of the home.
  void SetRoots(std::initializer_list<const char*> roots) const;
  // The window's saved place and size.
  void WritePlacement(QRect placement) const;
  // No cover search leaves the machine: its servers are a closed port.
  void KeepCoverSearchesLocal() const;
  // Makes each file (empty) below the home's music/ folder.
  void MakeMusic(std::initializer_list<std::string_view> files) const;
  // Closes the window, then drops the store and removes the home.
  void TearDown();

  // Starts the program into `window_`, null when its first run ends it.
  void Launch(std::vector<std::string> arguments = {"vellumix"});
  // Starts it and waits as `plan_` says; fails the test when it does not
  // come up.
  void Start();
  // Selects album `name` in the tree.
  void SelectAlbum(const std::string& name) const;

  std::unique_ptr<TestHome> home_;
  std::unique_ptr<SettingsStore> store_;
  FakeShell shell_;
  FakePrompter prompter_;
  FakeClock clock_;
  StartPlan plan_;
  std::unique_ptr<MainWindow> window_;
};

}  // namespace vellumix::testing

#endif  // VELLUMIX_TESTS_SUPPORT_WINDOW_FIXTURE_H_
