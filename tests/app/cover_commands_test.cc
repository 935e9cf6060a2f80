#include "app/cover_commands.h"

#include <QMainWindow>
#include <QTest>
#include <memory>

#include "app/browse_controller.h"
#include "app/contents_view.h"
#include "app/cover_display.h"
#include "library/album_store.h"
#include "library/album_tree_model.h"
#include "support/fake_shell.h"
#include "support/test_home.h"
#include "support/window_fixture.h"

namespace vellumix {

// What follows a saved cover and the cover setting, over a real cover
// display and ContentsView in a window of their own.
class CoverCommandsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() {
    home_ = std::make_unique<testing::TestHome>();
    settings_store_ = std::make_unique<SettingsStore>("vellumix");
    settings_store_->ReplaceList(SettingsList::kFormats, {"*.mp3"});
    settings_ = Settings();
    settings_.pic_show = 1;
    settings_.pic_name = "folder.jpg";
    store_ = std::make_unique<AlbumStore>();
    for (const char* album : {"Cream - Wheels", "Cream - Fresh"}) {
      const std::string folder = std::string("music/") + album;
      home_->MakeFile(folder + "/01 - One.mp3");
      home_->MakeFile(folder + "/folder.jpg",
                      testing::EncodedPicture(QSize(50, 40), Qt::red, "JPEG"));
      auto record = std::make_shared<AlbumRecord>();
      record->folder_path = home_->Path(folder);
      store_->AddAlbum(album, record);
    }
    tree_ = std::make_unique<AlbumTreeModel>();
    tree_->Build(*store_, false);
    window_ = std::make_unique<QMainWindow>();
    contents_ = new ContentsView;
    window_->setCentralWidget(contents_);
    browse_ = std::make_unique<BrowseController>(BrowseController::Context{
        store_.get(), tree_.get(), contents_->contents(), settings_store_.get(),
        &settings_, [](const std::string&) { return true; }});
    status_.clear();
    cover_ = new CoverDisplay(
        window_.get(), settings_store_.get(), &settings_,
        {[this](const QString& text) { status_ = text; },
         [this] {
           return QRect(contents_->mapToGlobal(QPoint(0, 0)),
                        contents_->size());
         },
         [] { return false; }, [] { return false; }, [] { return false; }});
    covers_ =
        new CoverCommands({window_.get(), settings_store_.get(), &settings_,
                           &shell_, browse_.get(), contents_, cover_});
    window_->resize(600, 500);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }
  void cleanup() {
    window_.reset();
    browse_.reset();
    home_.reset();
  }

  // Outside the thumbnails the saved cover shows at once.
  void ASavedCoverShowsOutsideTheThumbnails() {
    browse_->ListAlbumTracks(1, true);
    browse_->set_current_album_folder(home_->Path("music/Cream - Fresh"));
    covers_->CoverSaved();
    QTRY_VERIFY(!cover_->loading());
    QVERIFY(cover_->cover_window() != nullptr);
    QVERIFY(status_.contains(QStringLiteral("50")));
  }

  // In the thumbnails the album's thumbnail is loaded anew instead.
  void ASavedCoverOpensNoWindowInTheThumbnails() {
    contents_->SetThumbnailForm(64, settings_.pic_name);
    browse_->ListAlbumThumbnails(tree_->index(0, 0, tree_->MusicRoot()), 0);
    QCOMPARE(contents_->contents()->size(), 2);
    browse_->set_current_album_folder(home_->Path("music/Cream - Fresh"));
    covers_->CoverSaved();
    QTest::qWait(50);
    QVERIFY(cover_->cover_window() == nullptr);
  }

  void TheCoverSettingActsOnAListedAlbum_data() {
    QTest::addColumn<bool>("listed");
    QTest::newRow("an album listed") << true;
    QTest::newRow("nothing listed") << false;
  }
  void TheCoverSettingActsOnAListedAlbum() {
    QFETCH(bool, listed);
    if (listed) browse_->ListAlbumTracks(0, true);
    browse_->set_current_album_folder(home_->Path("music/Cream - Wheels"));
    covers_->CoverSettingChanged();
    QTRY_VERIFY(!cover_->loading());
    QCOMPARE(cover_->cover_window() != nullptr, listed);
  }

 private:
  std::unique_ptr<testing::TestHome> home_;
  std::unique_ptr<SettingsStore> settings_store_;
  Settings settings_;
  std::unique_ptr<AlbumStore> store_;
  std::unique_ptr<AlbumTreeModel> tree_;
  std::unique_ptr<QMainWindow> window_;
  ContentsView* contents_ = nullptr;
  std::unique_ptr<BrowseController> browse_;
  testing::FakeShell shell_;
  QString status_;
  CoverDisplay* cover_ = nullptr;
  CoverCommands* covers_ = nullptr;
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::CoverCommandsTest)
#include "cover_commands_test.moc"
