// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pane_menus.h"

#include <QApplication>
#include <QListView>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "app/album_tree_view.h"
#include "app/browse_controller.h"
#include "app/command_table.h"
#include "app/commands.h"
#include "app/contents_view.h"
#include "app/icons.h"
#include "library/album_store.h"
#include "library/library_loader.h"
#include "support/controller_fixture.h"
#include "support/test_home.h"

namespace vellumix {

// The menus over real panes in a window of their own.
class PaneMenusTest : public QObject, public testing::ControllerFixture {
  Q_OBJECT

 private Q_SLOTS:
  void init() {
    SetUp();
    // Both albums have the same artist, so the tree gets one artist node with two albums. The
    // thumbnail test depends on that count.
    MakeAlbums({"Cream - Wheels", "Cream - Disraeli Gears"});
    loader_ = std::make_unique<LibraryLoader>(store_.get());
    window_ = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window_.get());
    tree_ = new AlbumTreeView(LoadSmallIcons(window_->style()));
    tree_->BuildAlbumTree(*store_, false);
    list_ = new QListView;
    // The store is itself the list's model, so the list must not be used after the store is gone.
    list_->setModel(store_.get());
    contents_ = new ContentsView;
    status_ = new QWidget;
    // A bare widget has no size hint, so without a minimum the layout could leave it with no
    // height.
    status_->setMinimumHeight(20);
    for (QWidget* widget :
         {static_cast<QWidget*>(tree_), static_cast<QWidget*>(list_),
          static_cast<QWidget*>(contents_), status_}) {
      // The layout belongs to window_, so adding a widget makes window_ its parent and owner. The
      // plain pointers to the panes are valid only until window_ is reset.
      layout->addWidget(widget);
    }
    // The controller works on the models of the tree and the contents pane, so both panes have to
    // exist by now.
    MakeBrowse(tree_->tree_model(), contents_->contents());
    // With contents_ as the context object, Qt drops this connection when the pane is destroyed.
    connect(browse_.get(), &BrowseController::thumbnailFormWanted, contents_,
            [this] { contents_->SetThumbnailForm(64, "folder.jpg"); });
    table_ = std::make_unique<CommandTable>();
    // The menus come last because their context points to every object made above.
    menus_ = std::make_unique<PaneMenus>(
        PaneMenus::Context{tree_, list_, contents_, status_, browse_.get(),
                           loader_.get(), &settings_, table_.get()});
    window_->resize(400, 800);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }
  void cleanup() {
    // The order runs from user to used: an open menu closes first, then the menus go, then the
    // controller, and only then the window that owns the panes and their models.
    CloseMenu();
    menus_.reset();
    browse_.reset();
    window_.reset();
    loader_.reset();
    TearDown();
  }

  // What a double click does is the menu's default item.
  void TheDoubleClickCommandIsTheDefault_data() {
    QTest::addColumn<int>("enqueue");
    QTest::addColumn<int>("id");
    QTest::newRow("play") << 0 << int{kPlay};
    QTest::newRow("enqueue") << 1 << int{kEnqueue};
  }
  void TheDoubleClickCommandIsTheDefault() {
    QFETCH(int, enqueue);
    QFETCH(int, id);
    // The menus hold a pointer to settings_, so a change made after init() still shows in the next
    // menu composed.
    settings_.enqueue = enqueue;
    for (MenuPane pane : {MenuPane::kAlbumTree, MenuPane::kAlbumList,
                          MenuPane::kContentsList}) {
      // The caller owns the composed menu. Its default action carries the command id as data,
      // which has to follow the setting in all three panes.
      std::unique_ptr<QMenu> menu(menus_->Compose(pane));
      QCOMPARE(menu->defaultAction()->data().toInt(), id);
    }
  }

  // The tree selects the node under the click, but not while a scan runs.
  void ATreeClickSelectsItsNodeUnlessScanning() {
    const QModelIndex latest = tree_->latest_root();
    RightClick(tree_, tree_->visualRect(latest).center());
    QCOMPARE(tree_->currentIndex(), latest);
    QVERIFY(OpenMenu() != nullptr);
    CloseMenu();
    // While the loader is held, a right click on Favorites must neither move the selection from
    // Latest nor open a menu. Release() comes before the checks, so a failed check cannot leave
    // the loader held.
    loader_->Hold();
    RightClick(tree_, tree_->visualRect(tree_->favorites_root()).center());
    loader_->Release();
    QCOMPARE(tree_->currentIndex(), latest);
    QVERIFY(OpenMenu() == nullptr);
  }

  // A thumbnail's menu acts on its album; the grid around them has none.
  void AThumbnailClickMakesItsAlbumCurrent() {
    // The first node under the music root is the one artist that init() created.
    const QModelIndex artist =
        tree_->tree_model()->index(0, 0, tree_->music_root());
    browse_->TreeSelectionChanged(artist, false);
    QCOMPARE(contents_->contents()->size(), 2);
    QVERIFY(contents_->ShowsThumbnails());
    // The second thumbnail is used, so a menu that always took the first album would be noticed.
    const QModelIndex second = contents_->contents()->index(1);
    // The view may lay out its items later, so the test waits until the thumbnail has a rectangle
    // to click in.
    QTRY_VERIFY(contents_->visualRect(second).isValid());
    RightClick(contents_, contents_->visualRect(second).center());
    const std::string folder =
        contents_->contents()->Item(1).record->folder_path;
    QCOMPARE(browse_->current_album_folder(), folder);
    QVERIFY(OpenMenu() != nullptr);
    CloseMenu();
    // Two pixels in from the bottom right corner of the viewport lies past both thumbnails, so the
    // click hits no item: no menu opens and the current album stays.
    RightClick(contents_, QPoint(contents_->viewport()->width() - 2,
                                 contents_->viewport()->height() - 2));
    QVERIFY(OpenMenu() == nullptr);
    QCOMPARE(browse_->current_album_folder(), folder);
  }

  // The status bar's menu is the List view's.
  void TheStatusBarHasTheListsMenu() {
    RightClick(status_, QPoint(5, 5));
    QMenu* menu = OpenMenu();
    QVERIFY(menu != nullptr);
    std::unique_ptr<QMenu> list(menus_->Compose(MenuPane::kAlbumList));
    // Equal sizes are checked first, so the index in the loop is valid for both menus.
    QCOMPARE(menu->actions().size(), list->actions().size());
    for (qsizetype i = 0; i < menu->actions().size(); ++i) {
      QCOMPARE(menu->actions()[i]->text(), list->actions()[i]->text());
      QCOMPARE(menu->actions()[i]->isChecked(),
               list->actions()[i]->isChecked());
    }
  }

 private:
  // The signal is emitted directly and no mouse event is sent, so its handlers run before this
  // returns and a menu can be looked for at once.
  static void RightClick(QWidget* widget, const QPoint& at) {
    Q_EMIT widget->customContextMenuRequested(at);
  }
  static QMenu* OpenMenu() {
    // Without an open popup, or with one that is not a menu, the result is null.
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
  }
  static void CloseMenu() {
    if (QMenu* menu = OpenMenu()) menu->close();
    // The popup may take a moment to go, so this waits for it. With no menu open it passes at
    // once, which lets cleanup() call it every time.
    QTRY_VERIFY(OpenMenu() == nullptr);
  }

  std::unique_ptr<LibraryLoader> loader_;
  std::unique_ptr<QWidget> window_;
  // These four panes are owned by window_ through its layout, and init() creates new ones for each
  // test.
  AlbumTreeView* tree_ = nullptr;
  QListView* list_ = nullptr;
  ContentsView* contents_ = nullptr;
  QWidget* status_ = nullptr;
  std::unique_ptr<CommandTable> table_;
  std::unique_ptr<PaneMenus> menus_;
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::PaneMenusTest)
#include "pane_menus_test.moc"
