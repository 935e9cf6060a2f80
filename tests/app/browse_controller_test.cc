// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/browse_controller.h"

#include <QSignalSpy>
#include <QTest>

#include "common/program_info.h"
#include "support/controller_fixture.h"
#include "support/test_home.h"

namespace vellumix {

// Drives a browse controller without any window, over a real store, album tree and contents model.
// The tests call it as the tree, the store list and the contents view would, then read its state,
// the contents model and the signals it sent. The controller fills the contents model itself but
// only asks for moves in the tree, so a test that follows such a request has to report the new
// selection back. The store, settings and controller come from the fixture, which init sets up
// before it builds the models on top.
class BrowseControllerTest : public QObject, public testing::ControllerFixture {
  Q_OBJECT

 private Q_SLOTS:
  void init() {
    SetUp();
    // Each of the three albums gets two tracks, which is where the sizes 2 and 4 below come from.
    // In the store Wheels is row 0, Bleach row 1 and Nevermind row 2.
    MakeAlbums({"Cream/Wheels", "Nirvana/Bleach", "Nirvana/Nevermind"},
               {"01 - One.mp3", "02 - Two.mp3"});
    tree_ = std::make_unique<AlbumTreeModel>();
    tree_->Build(*store_, false);
    contents_ = std::make_unique<ContentsModel>();
    // The test object lives through all the tests, so the flag is set again here. Otherwise the
    // test of the gone folder would leave it false for a later one.
    folder_present_ = true;
    // The callback reads the flag when it is called, so a test can make the folders vanish after
    // init.
    MakeBrowse(tree_.get(), contents_.get(),
               [this](const std::string&) { return folder_present_; });
    // What the ContentsView does with the form it is asked for.
    connect(browse_.get(), &BrowseController::thumbnailFormWanted,
            contents_.get(),
            [this] { contents_->Reset(ContentsForm::kThumbnails); });
  }
  void cleanup() { TearDown(); }

  void TheTitleNamesTheCurrentAlbumOrTheProgram() {
    QCOMPARE(WindowTitle({}), QString::fromUtf8(kProgramTitle));
    QCOMPARE(WindowTitle("/m/Ärzte - Jazz"), QStringLiteral("/m/Ärzte - Jazz"));
  }

  void RootsSetTheListSourceAndAnnounceThemselves() {
    QSignalSpy favorites(browse_.get(), &BrowseController::favoritesChosen);
    QSignalSpy latest(browse_.get(), &BrowseController::latestChosen);
    browse_->TreeSelectionChanged(tree_->FavoritesRoot(), false);
    QCOMPARE(browse_->list_source(), ListSource::kFavorites);
    QVERIFY(browse_->album_list_flag());
    browse_->TreeSelectionChanged(tree_->LatestRoot(), false);
    QCOMPARE(browse_->list_source(), ListSource::kLatest);
    QCOMPARE(favorites.count(), 1);
    QCOMPARE(latest.count(), 1);
    // A removed selection lists nothing: the list stays what it was.
    browse_->TreeSelectionChanged(QModelIndex(), false);
    QCOMPARE(browse_->list_source(), ListSource::kLatest);
    QVERIFY(browse_->album_list_flag());
    browse_->ListAlbumTracks(0, true);
    QCOMPARE(browse_->list_source(), ListSource::kOther);
    QVERIFY(!browse_->album_list_flag());
    // The empty selection is tried again with tracks listed: the two tracks of row 0 stay.
    browse_->TreeSelectionChanged(QModelIndex(), false);
    QCOMPARE(contents_->size(), 2);
  }

  void TracksAreAddedOnlyToTracks() {
    browse_->ListAlbumTracks(0, true);
    // With false as the second argument the tracks join those already listed, so 2 + 2 gives 4.
    // With true they replace them.
    browse_->ListAlbumTracks(1, false);
    QCOMPARE(contents_->size(), 4);
    // Onto an album list they replace it, which is then no album list.
    browse_->SetAlbumList(true, ListSource::kFavorites);
    browse_->ListAlbumTracks(2, false);
    QCOMPARE(contents_->size(), 2);
    QVERIFY(!browse_->album_list_flag());
    QCOMPARE(browse_->list_source(), ListSource::kOther);
  }

  void ThumbnailsBackAndTheLastClickedOne() {
    QSignalSpy counted(browse_.get(), &BrowseController::listCounted);
    QSignalSpy wanted(browse_.get(), &BrowseController::treeItemWanted);
    QSignalSpy revealed(browse_.get(), &BrowseController::contentsRowRevealed);
    // Artists are sorted under the music root, so row 0 is Cream and row 1 is Nirvana.
    const QModelIndex nirvana = tree_->index(1, 0, tree_->MusicRoot());
    browse_->TreeSelectionChanged(nirvana, false);
    QCOMPARE(contents_->form(), ContentsForm::kThumbnails);
    QCOMPARE(counted.last().at(0).toString(), QStringLiteral("Albums : 2"));
    // While an artist's thumbnails are shown, the first of its albums already counts as the
    // current one.
    QCOMPARE(browse_->current_album_folder(),
             home_->Path("music/Nirvana/Bleach"));
    QCOMPARE(QModelIndex(browse_->back_item()), nirvana);
    browse_->ContentsClicked(1);
    QCOMPARE(browse_->last_clicked_thumbnail(), 1);
    QCOMPARE(wanted.count(), 1);
    const QModelIndex nevermind = wanted.at(0).at(0).value<QModelIndex>();
    QCOMPARE(nevermind,
             tree_->AlbumIndex(store_->FindAlbum("Nirvana - Nevermind")));
    // The click only sent a request for the tree item. The test now plays the tree's part and
    // reports the selection, and that is what lists the tracks.
    browse_->TreeSelectionChanged(nevermind, false);
    QCOMPARE(contents_->form(), ContentsForm::kTracks);
    QCOMPARE(counted.last().at(0).toString(), QStringLiteral("Files : 2"));
    QVERIFY(revealed.isEmpty());
    // Back: the node again, scrolled to the thumbnail clicked.
    browse_->TreeSelectionChanged(browse_->back_item(), false);
    QCOMPARE(revealed.count(), 1);
    QCOMPARE(revealed.at(0).at(0).toInt(), 1);
    browse_->TreeRebuilt();
    // A rebuilt tree has new items, so an index kept from the old one must not be used for going
    // back.
    QVERIFY(!browse_->back_item().isValid());
  }

  void ThumbnailClicksOpenOnlyUnderThumbClick() {
    settings_.thumb_click = 0;
    QSignalSpy wanted(browse_.get(), &BrowseController::treeItemWanted);
    browse_->TreeSelectionChanged(tree_->MusicRoot(), false);
    browse_->ContentsClicked(0);
    // Three albums are listed, rows 0 to 2, so row 7 is past the end and must be ignored.
    browse_->ContentsClicked(7);  // no such item
    QVERIFY(wanted.isEmpty());
  }

  void AnAlbumListClickShowsAnotherAlbumOnce() {
    browse_->ListAlbumTracks(0, true);
    browse_->ListAlbumTracks(2, false);
    browse_->SetAlbumList(true, ListSource::kOther);
    QSignalSpy shown(browse_.get(), &BrowseController::currentAlbumChanged);
    QSignalSpy revealed(browse_.get(), &BrowseController::albumRevealed);
    QSignalSpy cover(browse_.get(), &BrowseController::coverWanted);
    int other = 0;
    // The list holds tracks of store rows 0 and 2. The loop assumes neither their order nor which
    // of the two is current: it stops at the first track of the other album, which exists because
    // both have tracks.
    while (contents_->Item(other).record->folder_path ==
           browse_->current_album_folder()) {
      ++other;
    }
    browse_->ContentsClicked(other);
    QCOMPARE(revealed.count(), 1);
    QCOMPARE(revealed.at(0).at(0).toInt(),
             store_->RowOf(contents_->Item(other).record.get()));
    QCOMPARE(cover.count(), 1);
    QCOMPARE(shown.count(), 1);
    QCOMPARE(browse_->current_album_folder(),
             contents_->Item(other).record->folder_path);
    browse_->ContentsClicked(other);  // already the current album
    QCOMPARE(revealed.count(), 1);
    QCOMPARE(shown.count(), 1);
  }

  void AStoreRowListsOnlyOnceSelectedAndFocused() {
    browse_->SetAlbumList(true, ListSource::kFavorites);
    // The second argument tells whether the store list has the focus. Without it a row change is
    // no choice by the user and must not disturb the Favorites.
    browse_->StoreRowChanged(1, false);  // lists nothing, changes nothing
    QVERIFY(browse_->album_list_flag());
    QCOMPARE(browse_->list_source(), ListSource::kFavorites);
    QCOMPARE(contents_->size(), 0);
    browse_->StoreRowChanged(1, true);
    QCOMPARE(contents_->size(), 2);
    QVERIFY(!browse_->album_list_flag());
    QCOMPARE(browse_->list_source(), ListSource::kOther);
    browse_->StoreRowChanged(-1, true);  // no row: nothing
    QCOMPARE(contents_->size(), 2);
  }

  void AGoneFolderListsNothing() {
    folder_present_ = false;
    QSignalSpy counted(browse_.get(), &BrowseController::listCounted);
    QSignalSpy cover(browse_.get(), &BrowseController::coverWanted);
    browse_->ListAlbumTracks(1, true);
    // The album becomes the current one although its folder is gone. Only the track list, its
    // count and the cover request are held back.
    QCOMPARE(browse_->current_album_folder(),
             home_->Path("music/Nirvana/Bleach"));
    QCOMPARE(contents_->size(), 0);
    QVERIFY(counted.isEmpty());
    QVERIFY(cover.isEmpty());
  }

 private:
  std::unique_ptr<AlbumTreeModel> tree_;
  std::unique_ptr<ContentsModel> contents_;
  bool folder_present_ = true;
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::BrowseControllerTest)
#include "browse_controller_test.moc"
