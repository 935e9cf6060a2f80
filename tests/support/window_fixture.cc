// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/window_fixture.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <optional>

#include "app/album_tree_view.h"
#include "app/playback_commands.h"
#include "app/startup.h"
#include "library/album_store.h"
#include "library/library_loader.h"
#include "support/settings_values.h"

namespace vellumix::testing {

// Starts the program's main window on fake services, over a home and settings prepared for one
// test. SetUpFirstRun() makes the home, store and fakes, and SetUp() adds the settings of a
// configured program. Launch() then passes the fakes to StartProgram() by pointer, and Start()
// also waits as far as plan_ asks. The waits run the Qt event loop and depend on signals, so their
// spies must exist before the signal is sent.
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
  // The spy sees only signals sent from here on: if the library became ready earlier, this waits
  // the full five seconds and returns false.
  QSignalSpy ready(window, &MainWindow::libraryReady);
  return ready.wait(5000);
}

bool RunAndHandOver(MainWindow* window, int id) {
  QSignalSpy done(window->playback(), &PlaybackCommands::handOverDone);
  window->RunCommand(id);
  // The signal may already have come during RunCommand(); wait() alone would look for a further
  // one.
  return !done.isEmpty() || done.wait(5000);
}

// The RGB32 image drops the colour's alpha. A format Qt cannot write gives an empty string.
std::string EncodedPicture(QSize size, QColor color, const char* format) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes.toStdString();
}

QStringList Texts(const ContentsModel* model) {
  QStringList texts;
  for (int row = 0; row < model->size(); ++row) {
    texts << model->data(model->index(row)).toString();
  }
  return texts;
}

void WindowFixture::SetUpFirstRun() {
  // The home comes first, because it redirects the environment under which the store is then made.
  home_ = std::make_unique<TestHome>();
  store_ = std::make_unique<SettingsStore>("vellumix");
  shell_ = FakeShell();
  // A player is found: the look-up's late "Unknown player" would otherwise
  // replace whatever a test has just seen in the status bar.
  shell_.player.found = true;
  prompter_ = FakePrompter();
  clock_ = FakeClock();
  plan_ = StartPlan();
}

void WindowFixture::SetUp(StartPlan plan) {
  SetUpFirstRun();
  Configure();
  // Set last, since SetUpFirstRun() resets the plan to its defaults.
  plan_ = plan;
}

void WindowFixture::Configure(std::vector<std::string> formats,
                              std::initializer_list<const char*> roots) const {
  Write(*store_, "Version", 117);
  store_->ReplaceList(SettingsList::kFormats, formats);
  // Empty roots leave the stored list untouched, whereas SetRoots({}) replaces it with an empty
  // one.
  if (roots.size() > 0) SetRoots(roots);
}

void WindowFixture::SetRoots(std::initializer_list<const char*> roots) const {
  std::vector<std::string> paths;
  // "music" becomes the absolute path of that folder in the home; the folder itself is not created
  // here.
  for (const char* root : roots) paths.push_back(home_->Path(root));
  store_->ReplaceList(SettingsList::kPaths, paths);
}

void WindowFixture::WritePlacement(QRect placement) const {
  Write(*store_, "Xpos", placement.x());
  Write(*store_, "Ypos", placement.y());
  Write(*store_, "Xsize", placement.width());
  Write(*store_, "Ysize", placement.height());
}

void WindowFixture::KeepCoverSearchesLocal() const {
  for (const char* server :
       {"MusicBrainzServer", "CoverArtServer", "DeezerServer"}) {
    std::string address = "http://127.0.0.1:1";
    store_->SettingAccess(Access::kWrite, server, &address);
  }
}

void WindowFixture::MakeMusic(
    std::initializer_list<std::string_view> files) const {
  for (std::string_view file : files) {
    home_->MakeFile("music/" + std::string(file));
  }
}

void WindowFixture::TearDown() {
  // The window goes first, while the files it was started on still exist.
  window_.reset();
  store_.reset();
  home_.reset();
}

void WindowFixture::Launch(std::vector<std::string> arguments) {
  window_ = StartProgram(&shell_, &prompter_, std::move(arguments),
                         plan_.fake_clock ? &clock_ : nullptr);
}

void WindowFixture::Start() {
  Launch();
  // QVERIFY returns from Start() only: the failure is recorded, but the calling test runs on,
  // possibly with a null window_.
  QVERIFY(window_);
  if (plan_.ready != Ready::kWindow) {
    std::optional<QSignalSpy> indexed;
    if (plan_.ready == Ready::kTrackIndex) {
      // Watching starts before the wait for the library, because the index may be written during
      // it; isEmpty() below covers that case.
      indexed.emplace(window_->loader(), &LibraryLoader::trackIndexWritten);
    }
    QVERIFY(WaitForLibrary(window_.get()));
    if (indexed && indexed->isEmpty()) QVERIFY(indexed->wait(5000));
  }
  if (plan_.exposed) {
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }
}

void WindowFixture::SelectAlbum(const std::string& name) const {
  AlbumTreeView* tree = window_->album_tree();
  // Goes from name to the store's album to the tree's index, so the window must be up and its
  // library loaded.
  tree->SelectItem(
      tree->tree_model()->AlbumIndex(window_->album_store()->FindAlbum(name)));
}

}  // namespace vellumix::testing
