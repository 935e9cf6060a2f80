// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cover_commands.h"

#include <QMainWindow>
#include <QTest>
#include <memory>

#include "app/browse_controller.h"
#include "app/contents_view.h"
#include "app/cover_display.h"
#include "library/album_store.h"
#include "library/album_tree_model.h"
#include "support/controller_fixture.h"
#include "support/fake_shell.h"
#include "support/test_home.h"
#include "support/window_fixture.h"

namespace vellumix {

// What follows a saved cover and the cover setting, over a real cover
// display and ContentsView in a window of their own.
class CoverCommandsTest : public QObject, public testing::ControllerFixture {
  Q_OBJECT

 private Q_SLOTS:
  // Runs before each test and each data row, so every case gets a new window, display and
  // commands.
  void init() {
    SetUp();
    // Set before the display and the commands are made, which both receive a pointer to settings_.
    settings_.pic_show = 1;
    settings_.pic_name = "folder.jpg";
    MakeAlbums({"Cream - Wheels", "Cream - Fresh"});
    for (const char* album : {"Cream - Wheels", "Cream - Fresh"}) {
      // The width of 50 is what the status text is searched for later.
      home_->MakeFile(std::string("music/") + album + "/folder.jpg",
                      testing::EncodedPicture(QSize(50, 40), Qt::red, "JPEG"));
    }
    tree_ = std::make_unique<AlbumTreeModel>();
    tree_->Build(*store_, false);
    window_ = std::make_unique<QMainWindow>();
    // The window owns the view from setCentralWidget() on; contents_ only borrows it.
    contents_ = new ContentsView;
    window_->setCentralWidget(contents_);
    MakeBrowse(tree_.get(), contents_->contents());
    status_.clear();
    // The first callback catches the status text, and the second gives the view's area in the
    // window's coordinates. The other three answer false throughout.
    cover_ = new CoverDisplay(
        window_.get(), settings_store_.get(), &settings_,
        {[this](const QString& text) { status_ = text; },
         [this] {
           return QRect(contents_->mapTo(window_.get(), QPoint(0, 0)),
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
    // The window goes before TearDown(), because its view and display were given pointers to what
    // the fixture holds.
    window_.reset();
    TearDown();
  }

  // Outside the thumbnails the saved cover shows at once.
  void ASavedCoverShowsOutsideTheThumbnails() {
    browse_->ListAlbumTracks(1, true);
    // No selection is made in a tree here, so the test names the current folder itself.
    browse_->set_current_album_folder(home_->Path("music/Cream - Fresh"));
    covers_->CoverSaved();
    // The cover is read in the background, so the window is looked for only once loading has
    // ended.
    QTRY_VERIFY(!cover_->loading());
    QVERIFY(cover_->cover_window() != nullptr);
    QVERIFY(status_.contains(QStringLiteral("50")));
  }

  // In the thumbnails the album's thumbnail is loaded anew instead.
  void ASavedCoverOpensNoWindowInTheThumbnails() {
    contents_->SetThumbnailForm(64, settings_.pic_name);
    browse_->ListAlbumThumbnails(tree_->index(0, 0, tree_->MusicRoot()), 0);
    // One thumbnail for each album of init(), which proves that the thumbnails are really listed
    // before the save is reported.
    QCOMPARE(contents_->contents()->size(), 2);
    browse_->set_current_album_folder(home_->Path("music/Cream - Fresh"));
    covers_->CoverSaved();
    // That no window opens cannot be waited for, so the event loop gets 50 ms in which a wrong one
    // could appear.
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
    // Both rows set the same current folder and differ only in the listing, so the listing alone
    // decides whether a cover window is there.
    if (listed) browse_->ListAlbumTracks(0, true);
    browse_->set_current_album_folder(home_->Path("music/Cream - Wheels"));
    covers_->CoverSettingChanged();
    QTRY_VERIFY(!cover_->loading());
    QCOMPARE(cover_->cover_window() != nullptr, listed);
  }

 private:
  std::unique_ptr<AlbumTreeModel> tree_;
  std::unique_ptr<QMainWindow> window_;
  ContentsView* contents_ = nullptr;
  testing::FakeShell shell_;
  QString status_;
  CoverDisplay* cover_ = nullptr;
  CoverCommands* covers_ = nullptr;
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::CoverCommandsTest)
#include "cover_commands_test.moc"
