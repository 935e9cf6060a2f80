// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/playback_commands.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "app/browse_controller.h"
#include "app/command_table.h"
#include "app/commands.h"
#include "app/contents_view.h"
#include "library/album_store.h"
#include "library/album_tree_model.h"
#include "library/search.h"
#include "support/controller_fixture.h"
#include "support/fake_prompter.h"
#include "support/fake_shell.h"
#include "support/test_home.h"

namespace vellumix {

// The player glue over a real ContentsView and real album folders, without
// a window; the player and the message boxes are the fakes.
class PlaybackCommandsTest : public QObject, public testing::ControllerFixture {
  Q_OBJECT

 private Q_SLOTS:
  // Runs before each test and each data row. The order matters: the browse controller is given the
  // tree and the view's contents, and MakePlayback takes raw pointers to the view and the
  // controller, so it comes last.
  void init() {
    SetUp();
    MakeAlbums({"Cream - Wheels", "Nirvana - Bleach"},
               {"01 - One.mp3", "02 - Two.mp3"});
    tree_ = std::make_unique<AlbumTreeModel>();
    tree_->Build(*store_, false);
    view_ = std::make_unique<ContentsView>();
    MakeBrowse(tree_.get(), view_->contents());
    // Fresh fakes drop the calls, prompts and answers recorded by the row before.
    shell_ = testing::FakeShell();
    prompter_ = testing::FakePrompter();
    refreshes_ = 0;
    MakePlayback(TempFolderState::kUsable);
  }
  // Users go before what they use: playback_ holds pointers to browse_ and view_, and browse_ was
  // built on the view's contents. The tree stays until the next init() replaces it, when no
  // controller refers to it any more.
  void cleanup() {
    playback_.reset();
    browse_.reset();
    view_.reset();
    TearDown();
  }

  // Being asked and being answered "present" are separate results: a refused refresh asks once yet
  // still answers true, so only an accepted one answers false. The 300 character name exceeds the
  // usual limit of 255 bytes, so looking it up fails with an error other than "does not exist".
  void AGoneAlbumFolderOffersARefresh_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("present");  // what the check answers
    QTest::newRow("there") << "music/Cream - Wheels" << true << false << true;
    QTest::newRow("gone, refused") << "music/Gone" << false << true << true;
    QTest::newRow("gone, refreshed") << "music/Gone" << true << true << false;
    // The parent here is a regular file, so the lookup fails as "not a directory"; that counts as
    // gone too.
    QTest::newRow("below a file")
        << "music/Cream - Wheels/01 - One.mp3/x" << true << true << false;
    // Out of reach now is no sign of a stale cache.
    QTest::newRow("name too long")
        << QString(300, QLatin1Char('x')) << true << false << true;
  }
  void AGoneAlbumFolderOffersARefresh() {
    QFETCH(QString, folder);
    QFETCH(bool, yes);
    QFETCH(bool, asked);
    QFETCH(bool, present);
    // One answer is enough, as at most one question is expected; rows that don't ask leave it
    // unused.
    prompter_.yes_no_answers = {yes};
    QCOMPARE(playback_->CheckAlbumFolder(home_->Path(folder.toStdString())),
             present);
    QCOMPARE(prompter_.prompts.size(), size_t{asked ? 1u : 0u});
    if (asked) QCOMPARE(prompter_.prompts[0].caption, std::string("Warning"));
    // The refresh follows once the current operation has returned.
    QCOMPARE(refreshes_, 0);
    // Delivers the queued kRefresh command, whose handler from MakePlayback only counts.
    QCoreApplication::processEvents();
    QCOMPARE(refreshes_, present ? 0 : 1);
  }

  void ThePlayMenuIsNamedAfterThePlayer_data() {
    QTest::addColumn<bool>("found");
    QTest::newRow("a player") << true;
    QTest::newRow("none") << false;
  }
  void ThePlayMenuIsNamedAfterThePlayer() {
    QFETCH(bool, found);
    // Set after the playback object was built: it holds a pointer to this fake, so DetectPlayer()
    // sees the change.
    shell_.player.found = found;
    if (found) {
      shell_.player.name = "Audacious";
      shell_.player.command_line = "audacious %U";
      shell_.player.executable = "audacious";
    }
    QSignalSpy captioned(playback_.get(), &PlaybackCommands::playMenuCaptioned);
    QSignalSpy unknown(playback_.get(), &PlaybackCommands::playerUnknown);
    playback_->DetectPlayer();
    // wait() only notices a signal emitted while it runs, so the caption has to arrive after
    // DetectPlayer() has returned.
    QVERIFY(captioned.wait(5000));
    const std::string caption = PlayMenuCaption(shell_.player);
    QCOMPARE(captioned.at(0).at(0).toString(),
             found ? QString::fromStdString(caption) : QStringLiteral("&Play"));
    // Read without a further wait: playerUnknown has to be out by the time the wait for the
    // caption ends.
    QCOMPARE(unknown.count(), found ? 0 : 1);
  }

  // Play and Enqueue take the whole list when nothing is selected, and
  // only the selection otherwise.
  void PlayTakesTheSelectionOrEverything() {
    browse_->ListAlbumTracks(0, true);
    QCOMPARE(view_->contents()->size(), 2);
    QSignalSpy done(playback_.get(), &PlaybackCommands::handOverDone);
    commands_->Run(kPlay);
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 5000);
    // Playing with no selection leaves both rows selected. The extra parentheses keep the comma in
    // the braces from splitting the macro's arguments.
    QCOMPARE(view_->SelectedRows(), (std::vector<int>{0, 1}));
    QCOMPARE(shell_.played.size(), size_t{2});
    view_->selectionModel()->select(view_->contents()->index(1),
                                    QItemSelectionModel::ClearAndSelect);
    // Enqueue fills this list as well, so the two paths from Play must go before the comparison
    // below can expect just one.
    shell_.played.clear();
    commands_->Run(kEnqueue);
    // The spy keeps counting across both commands, hence 2.
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 2, 5000);
    QCOMPARE(view_->SelectedRows(), std::vector<int>{1});
    QCOMPARE(shell_.enqueued.size(), size_t{1});
    QCOMPARE(shell_.played, std::vector<std::string>{home_->Path(
                                "music/Cream - Wheels/02 - Two.mp3")});
  }

  // The play queue is not written where others could change it; a
  // playlist of the user's is.
  void WithoutAUsableTempFolderOnlyPlaylistsArePlayed() {
    // Replaces the object made in init(); the spies have to be attached after this, or they would
    // watch a destroyed one.
    MakePlayback(TempFolderState::kOpen);
    QSignalSpy unusable(playback_.get(), &PlaybackCommands::queueUnusable);
    QSignalSpy done(playback_.get(), &PlaybackCommands::handOverDone);
    playback_->PlaySelection(PlayAction::kPlay);
    QCOMPARE(unusable.count(), 0);  // nothing selected, nothing said
    browse_->ListAlbumTracks(0, true);
    view_->SelectAll();
    playback_->PlaySelection(PlayAction::kPlay);
    // Checked at once, so the refusal is reported before PlaySelection() returns, unlike
    // handOverDone, which is waited for.
    QCOMPARE(unusable.count(), 1);
    QCOMPARE(unusable.at(0).at(0).toString(),
             TempFolderProblem(TempFolderState::kOpen));
    QVERIFY(shell_.files.empty());
    const std::string playlist = home_->Path("mine.m3u");
    // The same selection and the same temp folder state as the refused call; only the playlist
    // path differs. The file is never created, as the fake just records the path.
    playback_->PlaySelection(PlayAction::kPlay, playlist);
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 5000);
    QCOMPARE(shell_.files.size(), size_t{1});
    QCOMPARE(shell_.files[0].path, playlist);
  }

  void OpenFolderOpensTheCurrentAlbum() {
    playback_->OpenAlbumFolder();
    QVERIFY(shell_.files.empty());  // no album yet
    browse_->set_current_album_folder(home_->Path("music/Nirvana - Bleach"));
    commands_->Run(kOpenFolder);
    QCOMPARE(shell_.files.size(), size_t{1});
    QCOMPARE(shell_.files[0].path, home_->Path("music/Nirvana - Bleach"));
    QCOMPARE(shell_.files[0].content_type, std::string("inode/directory"));
  }

 private:
  // Also called in mid-test to change the temp folder state. The old playback object goes first
  // because it points to the command table replaced next.
  void MakePlayback(TempFolderState temp_folder) {
    playback_.reset();
    commands_ = std::make_unique<CommandTable>();
    // Stands in for the application's refresh, so a test can count the requests.
    commands_->Register(kRefresh, [this] { ++refreshes_; });
    PlaybackCommands::Context context;
    context.view = view_.get();
    context.browse = browse_.get();
    context.shell = &shell_;
    context.scheme_track = &settings_.scheme_track;
    // Reads the list from the store at each call instead of keeping a copy.
    context.formats = [this] {
      return settings_store_->ReadList(SettingsList::kFormats);
    };
    context.index_cache = std::make_shared<TrackIndexCache>();
    context.index_path = [] { return std::string(); };
    context.play_queue = home_->Path("queue.m3u");
    context.temp_folder = temp_folder;
    context.prompter = &prompter_;
    context.commands = commands_.get();
    playback_ = std::make_unique<PlaybackCommands>(std::move(context));
    // Adds the handlers that the tests reach through Run(), such as kPlay, kEnqueue and
    // kOpenFolder.
    playback_->RegisterCommands(commands_.get());
  }

  std::unique_ptr<AlbumTreeModel> tree_;
  std::unique_ptr<ContentsView> view_;
  testing::FakeShell shell_;
  testing::FakePrompter prompter_;
  std::unique_ptr<CommandTable> commands_;
  int refreshes_ = 0;
  // Declared last so that it is destroyed first, before the view, fakes and command table it
  // points to.
  std::unique_ptr<PlaybackCommands> playback_;
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::PlaybackCommandsTest)
#include "playback_commands_test.moc"
