// The window when the disk fails it: what is handed to the player, what is
// kept, and what the user is told.
#include <QTest>

#include "app/album_tree_view.h"
#include "app/commands.h"
#include "app/contents_view.h"
#include "app/main_window.h"
#include "app/status_panes.h"
#include "library/album_store.h"
#include "support/failing_disk.h"
#include "support/fake_prompter.h"
#include "support/fake_shell.h"
#include "support/settings_values.h"
#include "support/test_home.h"
#include "support/window_fixture.h"

namespace vellumix {

class FaultsWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() {
    home_ = std::make_unique<testing::TestHome>();
    store_ = std::make_unique<SettingsStore>("vellumix");
    shell_ = testing::FakeShell();
    prompter_ = testing::FakePrompter();
    testing::Write(*store_, "Version", 117);
    store_->ReplaceList(SettingsList::kFormats, {"*.mp3"});
    store_->ReplaceList(SettingsList::kPaths, {home_->Path("music")});
    home_->MakeFile("music/A - One/01.mp3");
    home_->MakeFile("music/A - One/02.mp3");
    home_->MakeFile("music/B - Two/01.mp3");
    home_->MakeFile("music/B - Two/02.mp3");
  }
  void cleanup() {
    window_.reset();
    home_.reset();
  }

  void AQueueThatCannotBeWrittenIsNotHandedOver() {
    Start();
    Select("A - One");
    window_->RunCommand(kPlay);
    QCOMPARE(shell_.files.size(), size_t{1});
    const std::string queue = shell_.files[0].path;
    const std::string first = testing::ReadFile(queue);
    QVERIFY(first.find("A - One/01.mp3\r\n") != std::string::npos);
    Select("B - Two");
    {
      testing::FileSizeLimit full(16);  // as on a full disk
      window_->RunCommand(kPlay);
      window_->RunCommand(kEnqueue);
    }
    QCOMPARE(shell_.files.size(), size_t{1});  // not A's queue again
    QVERIFY(shell_.enqueued.empty());
    QCOMPARE(testing::ReadFile(queue), first);
    QCOMPARE(window_->status_panes()->Text(kListCountPart),
             QStringLiteral("Could not write the play queue"));
    window_->RunCommand(kPlay);  // the disk has room again
    QCOMPARE(shell_.files.size(), size_t{2});
    QVERIFY(testing::ReadFile(queue).find("B - Two/01.mp3\r\n") !=
            std::string::npos);
  }

 private:
  void Start() {
    window_ = testing::StartProgram(&shell_, &prompter_);
    QVERIFY(window_);
    QVERIFY(testing::WaitForLibrary(window_.get()));
  }

  void Select(const std::string& name) {
    AlbumTreeView* tree = window_->album_tree();
    tree->SelectItem(tree->tree_model()->AlbumIndex(
        window_->album_store()->FindAlbum(name)));
    window_->contents_view()->clearSelection();
  }

  std::unique_ptr<testing::TestHome> home_;
  std::unique_ptr<SettingsStore> store_;
  testing::FakeShell shell_;
  testing::FakePrompter prompter_;
  std::unique_ptr<MainWindow> window_;
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::FaultsWindowTest)
#include "faults_window_test.moc"
