// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QUrl>
#include <memory>

#include "app/album_tree_view.h"
#include "app/browse_controller.h"
#include "app/contents_view.h"
#include "app/main_window.h"
#include "library/album_store.h"
#include "playback/dragged_files.h"
#include "support/fake_prompter.h"
#include "support/fake_shell.h"
#include "support/settings_values.h"
#include "support/test_home.h"
#include "support/window_fixture.h"

namespace vellumix {
namespace {

using testing::Write;

// Sends real press, move and release events to the album list, the contents view and the tree, and
// checks which files the started drag carries, in what order and with which actions. The helpers
// post events to a view's viewport, the view makes a QDrag as its own child, and TakeDrag claims
// that child so its MIME data can be read. Since a started drag is recognised only by being such a
// child, the last one must be deleted before the same view is pressed again. The uri-list test at
// the end calls FileUriList alone and does not start the window.
constexpr char kHits[] = "music/Die Ärzte/100% #1 Hits";
// The percent-encoded form of kHits: the UTF-8 bytes of Ä are C3 84, and percent sign, blank and
// hash become %25, %20 and %23. An unescaped hash would begin a URL's fragment and cut the path
// short.
constexpr char kHitsUri[] = "/music/Die%20%C3%84rzte/100%25%20%231%20Hits";

// The drag the view started last, taken so that the next one is told apart.
std::unique_ptr<QDrag> TakeDrag(QWidget* view) {
  // findChild gives null if no drag was started, which the callers test for. The drag stays a
  // child of the view until the returned pointer deletes it.
  return std::unique_ptr<QDrag>(view->findChild<QDrag*>());
}

// `button` is the one that caused the event and `buttons` are those held after it. A move
// therefore passes no button but the left one held, and a release the left one with none held.
void Send(QWidget* viewport, QEvent::Type type, QPoint at,
          Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent event(type, at, viewport->mapToGlobal(at), button, buttons,
                    Qt::NoModifier);
  // sendEvent delivers before it returns, so a caller can look for the drag straight afterwards.
  QApplication::sendEvent(viewport, &event);
}

// Presses at `from` and moves in steps to `to`, as a hand does. Once a drag
// runs, the moves and the release go to the drop target, not the view.
void PressAndMove(QAbstractItemView* view, QPoint from, QPoint to) {
  QWidget* viewport = view->viewport();
  Send(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton,
       Qt::LeftButton);
  // An offset of (40, 30) gives moves 10, 20, 30 and 40 pixels to the right. The loop stops at the
  // first one that starts a drag; a drag left over from before would keep it from moving at all.
  for (int step = 1; step <= 4 && !view->findChild<QDrag*>(); ++step) {
    Send(viewport, QEvent::MouseMove, from + (to - from) * step / 4,
         Qt::NoButton, Qt::LeftButton);
  }
}

// No drag takes over here, so the release has to be sent to the view to end the selection.
void RubberBand(QAbstractItemView* view, QPoint from, QPoint to) {
  PressAndMove(view, from, to);
  Send(view->viewport(), QEvent::MouseButtonRelease, to, Qt::LeftButton,
       Qt::NoButton);
}

// The index must be laid out and visible, as visualRect is empty otherwise. The offset is well
// beyond Qt's default start distance of 10 pixels.
void DragIndex(QAbstractItemView* view, const QModelIndex& index) {
  const QPoint from = view->visualRect(index).center();
  PressAndMove(view, from, from + QPoint(40, 30));
}

void DragItem(QAbstractItemView* view, int row) {
  DragIndex(view, view->model()->index(row, 0));
}

// toLocalFile undoes the percent escapes, so the result compares with plain paths.
QStringList LocalFiles(const QMimeData* data) {
  QStringList files;
  for (const QUrl& url : data->urls()) files << url.toLocalFile();
  return files;
}

}  // namespace

class DragOutTest : public QObject, public testing::WindowFixture {
  Q_OBJECT

 private Q_SLOTS:
  void init() {
    SetUp({.exposed = true});
    Write(*store_, "SchemeAlbum", 1);
    // Made out of order: the listing order must not decide.
    home_->MakeFile(std::string(kHits) + "/10 - Zehn.mp3");
    home_->MakeFile(std::string(kHits) + "/01 - Schrei nach Liebe.mp3");
    home_->MakeFile(std::string(kHits) + "/02 - Zwei.mp3");
    // Not a track: the tests expect three files from this folder, so it must stay out of lists and
    // drags.
    home_->MakeFile(std::string(kHits) + "/notes.txt");
    MakeMusic(
        {"Die Ärzte/Debil/01 - Paul.mp3", "Cream/Wheels/01 - White Room.mp3"});
    // The URLs below are written out; the home's own part needs no escape.
    const std::string home = home_->Path("").substr(
        0, home_->Path("").size() - 1);  // without its '/'
    base_ = "file://" + home;
    // The expected URIs hold the home path unescaped. A home that needed escapes would break the
    // comparisons for no fault of the drag, so it is ruled out first.
    QVERIFY(QByteArray::fromStdString(home).toPercentEncoding("/") ==
            QByteArray::fromStdString(home));
  }
  void cleanup() { TearDown(); }

  void TwoThumbnailsDragAsTheirTracksInOrder() {
    Start();
    AlbumTreeView* tree = window_->album_tree();
    // Row 0 is Cream, which sorts before Die Ärzte.
    const QModelIndex artist = tree->model()->index(1, 0, tree->music_root());
    QCOMPARE(artist.data().toString(), QStringLiteral("Die Ärzte"));
    tree->SelectItem(artist);
    ContentsView* view = window_->contents_view();
    QCOMPARE(view->contents()->form(), ContentsForm::kThumbnails);
    QCOMPARE(view->contents()->size(), 2);
    // A rubber band from an empty spot selects both, and drags nothing.
    const QRect items =
        view->visualRect(view->contents()->index(0))
            .united(view->visualRect(view->contents()->index(1)));
    const QPoint empty(items.right() + 20, items.bottom() + 20);
    // A press on an item would start a drag instead of a rubber band.
    QVERIFY(!view->indexAt(empty).isValid());
    RubberBand(view, empty, items.topLeft() + QPoint(2, 2));
    QVERIFY(!TakeDrag(view));
    QCOMPARE(view->SelectedRows(), (std::vector<int>{0, 1}));

    // Pressing the second of two selected thumbnails must drag both, in row order and not with the
    // pressed one first.
    DragItem(view, 1);
    std::unique_ptr<QDrag> drag = TakeDrag(view);
    QVERIFY(drag);
    // Just the one format: the item format that Qt's models offer by default must not be there.
    QCOMPARE(drag->mimeData()->formats(),
             QStringList({QStringLiteral("text/uri-list")}));
    const std::string hits = base_ + kHitsUri;
    // Compared byte for byte: each URI ends in CRLF, the last one too, and 10 comes after 02
    // although it was made first.
    QCOMPARE(
        drag->mimeData()->data(QStringLiteral("text/uri-list")).toStdString(),
        hits + "/01%20-%20Schrei%20nach%20Liebe.mp3\r\n" + hits +
            "/02%20-%20Zwei.mp3\r\n" + hits + "/10%20-%20Zehn.mp3\r\n" + base_ +
            "/music/Die%20%C3%84rzte/Debil/01%20-%20Paul.mp3\r\n");
    QCOMPARE(LocalFiles(drag->mimeData()).first(),
             QString::fromStdString(home_->Path(kHits) +
                                    "/01 - Schrei nach Liebe.mp3"));
    // A copy or a link, never a move.
    QCOMPARE(drag->supportedActions(), Qt::CopyAction | Qt::LinkAction);
    QCOMPARE(drag->defaultAction(), Qt::CopyAction);
    // The press that began the drag must not count as a click, which would have opened the album.
    QCOMPARE(view->contents()->form(), ContentsForm::kThumbnails);
    // Until it is deleted the drag is still a child of the view, and the next TakeDrag would find
    // it.
    drag.reset();

    // A click without a move still lists the album.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(view->contents()->index(0)).center());
    QVERIFY(!TakeDrag(view));
    QCOMPARE(view->contents()->form(), ContentsForm::kTracks);
    QCOMPARE(view->contents()->size(), 3);
    QCOMPARE(window_->browse()->current_album_folder(), home_->Path(kHits));
  }

  void AnAlbumOfTheListAndTracksDragAsTheirFiles() {
    Write(*store_, "DefaultView", 1);
    Start();
    QListView* albums = window_->album_list();
    // The store's index serves as the row in the list, and a negative one means the name was not
    // found.
    const int row =
        window_->album_store()->FindAlbum("Die Ärzte - 100% #1 Hits");
    QVERIFY(row >= 0);
    const QPoint at =
        albums->visualRect(albums->model()->index(row, 0)).center();
    QTest::mouseClick(albums->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QVERIFY(!TakeDrag(albums));
    ContentsView* view = window_->contents_view();
    QCOMPARE(view->contents()->size(), 3);  // the click listed it

    DragItem(albums, row);
    std::unique_ptr<QDrag> drag = TakeDrag(albums);
    QVERIFY(drag);
    const QString hits = QString::fromStdString(home_->Path(kHits));
    QCOMPARE(LocalFiles(drag->mimeData()),
             QStringList({hits + QStringLiteral("/01 - Schrei nach Liebe.mp3"),
                          hits + QStringLiteral("/02 - Zwei.mp3"),
                          hits + QStringLiteral("/10 - Zehn.mp3")}));

    // Two tracks of the list: their two files.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(view->contents()->index(0)).center());
    // Control adds row 2 and leaves row 1 out, so 02 - Zwei must not be in the drag.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      view->visualRect(view->contents()->index(2)).center());
    QCOMPARE(view->SelectedRows(), (std::vector<int>{0, 2}));
    QVERIFY(!TakeDrag(view));
    // Pressed without Control on a selected row: the selection must not shrink to that row before
    // the drag begins.
    DragItem(view, 2);
    drag = TakeDrag(view);
    QVERIFY(drag);
    QCOMPARE(
        drag->mimeData()->data(QStringLiteral("text/uri-list")).toStdString(),
        base_ + kHitsUri + "/01%20-%20Schrei%20nach%20Liebe.mp3\r\n" + base_ +
            kHitsUri + "/10%20-%20Zehn.mp3\r\n");
    QCOMPARE(view->SelectedRows(), (std::vector<int>{0, 2}));
  }

  void TreeAlbumsAndArtistsDragAsTheirTracks() {
    Start();
    AlbumTreeView* tree = window_->album_tree();
    const QModelIndex artist = tree->model()->index(1, 0, tree->music_root());
    QCOMPARE(artist.data().toString(), QStringLiteral("Die Ärzte"));
    // A node in a collapsed branch has an empty visualRect, so the album could not be pressed.
    tree->expand(artist);
    const QString hits = QString::fromStdString(home_->Path(kHits));
    const QStringList hits_tracks = {
        hits + QStringLiteral("/01 - Schrei nach Liebe.mp3"),
        hits + QStringLiteral("/02 - Zwei.mp3"),
        hits + QStringLiteral("/10 - Zehn.mp3")};

    // An album node: its tracks, as the album's item in the list gives them.
    const QModelIndex album = tree->tree_model()->AlbumIndex(
        window_->album_store()->FindAlbum("Die Ärzte - 100% #1 Hits"));
    QCOMPARE(album.parent(), artist);
    DragIndex(tree, album);
    std::unique_ptr<QDrag> drag = TakeDrag(tree);
    QVERIFY(drag);
    QCOMPARE(drag->mimeData()->formats(),
             QStringList({QStringLiteral("text/uri-list")}));
    QCOMPARE(LocalFiles(drag->mimeData()), hits_tracks);
    QCOMPARE(drag->supportedActions(), Qt::CopyAction | Qt::LinkAction);
    QCOMPARE(drag->defaultAction(), Qt::CopyAction);
    drag.reset();
    // The press makes the node current even though a drag follows.
    QCOMPARE(tree->currentIndex(), album);

    // An artist node: the tracks of all its albums, album after album.
    DragIndex(tree, artist);
    drag = TakeDrag(tree);
    QVERIFY(drag);
    // The albums come in the order of the thumbnails: 100% #1 Hits, then Debil.
    QCOMPARE(LocalFiles(drag->mimeData()),
             hits_tracks + QStringList({QString::fromStdString(home_->Path(
                               "music/Die Ärzte/Debil/01 - Paul.mp3"))}));
    drag.reset();
    QCOMPARE(tree->currentIndex(), artist);
    QCOMPARE(window_->contents_view()->contents()->form(),
             ContentsForm::kThumbnails);

    // The roots stand for no files of their own.
    for (const QModelIndex& root :
         {tree->favorites_root(), tree->latest_root(), tree->music_root()}) {
      DragIndex(tree, root);
      QVERIFY2(!TakeDrag(tree), qPrintable(root.data().toString()));
      // With no drag to take the release, the view still waits for it; the next root needs a fresh
      // press.
      Send(tree->viewport(), QEvent::MouseButtonRelease,
           tree->visualRect(root).center(), Qt::LeftButton, Qt::NoButton);
    }
  }

  void AVanishedAlbumDragsNothing() {
    Write(*store_, "DefaultView", 1);
    Start();
    QListView* albums = window_->album_list();
    const int row = window_->album_store()->FindAlbum("Cream - Wheels");
    // Deleted after Start, so the album still has its row while its files are gone.
    QVERIFY(std::system(
                ("rm -rf '" + home_->Path("music/Cream") + "'").c_str()) == 0);
    albums->setCurrentIndex(albums->model()->index(row, 0));
    DragItem(albums, row);
    QVERIFY(!TakeDrag(albums));
  }

  void UriListsEncodeTheBytesOfNames_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("uri");
    QTest::newRow("plain") << QByteArray("/m/a.mp3")
                           << QByteArray("file:///m/a.mp3\r\n");
    // All of these are legal in a file name, but a bare ? or # would end the path of a URL.
    QTest::newRow("reserved")
        << QByteArray("/m/a b#c%d?e&f+g;h.mp3")
        << QByteArray("file:///m/a%20b%23c%25d%3Fe%26f%2Bg%3Bh.mp3\r\n");
    // The bytes FF and FE do not occur in UTF-8, so the name must be escaped byte by byte and not
    // by way of text.
    QTest::newRow("not UTF-8") << QByteArray("/m/\xff\xfe.mp3")
                               << QByteArray("file:///m/%FF%FE.mp3\r\n");
    // A relative path has no file URL and yields no line at all.
    QTest::newRow("not absolute") << QByteArray("m/a.mp3") << QByteArray();
  }
  void UriListsEncodeTheBytesOfNames() {
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, uri);
    QCOMPARE(FileUriList({path.toStdString()}), uri);
  }

 private:
  std::string base_;
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::DragOutTest)
#include "drag_out_test.moc"
