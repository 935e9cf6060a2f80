// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader reads of the window and its dialogs: every control
// that takes the focus has a name, and the names follow what is shown.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "app/album_tree_view.h"
#include "app/commands.h"
#include "app/contents_view.h"
#include "app/cover_display.h"
#include "app/main_window.h"
#include "app/status_panes.h"
#include "covers/cover_exchange.h"
#include "dialogs/configuration_dialog.h"
#include "dialogs/cover_download_dialog.h"
#include "library/album_tree_model.h"
#include "support/fake_prompter.h"
#include "support/settings_values.h"
#include "support/test_home.h"
#include "support/window_fixture.h"

namespace vellumix {
namespace {

// Walks Qt's accessibility tree to check that focusable controls have names and that the names
// follow what is shown. Unnamed collects a description of each nameless node, so a failed check
// prints the culprits, while NameOf fetches a single name for exact comparison. Before each test,
// init prepares two albums, one with a cover. The tests of the main window then call Start and
// drive it through its tree and commands, whereas the dialog tests build their dialogs directly.
QString Describe(QAccessibleInterface* node) {
  QObject* object = node->object();
  QString text = QStringLiteral("role %1").arg(node->role());
  // Some nodes, such as the items of a view, have no QObject behind them; for these the role is
  // all there is to print.
  if (object != nullptr) {
    text += QStringLiteral(" %1 \"%2\"")
                .arg(QString::fromUtf8(object->metaObject()->className()),
                     object->objectName());
  }
  return text;
}

// The focusable nodes below `node` (itself included) that have no name.
void FindUnnamed(QAccessibleInterface* node, QStringList* unnamed,
                 int depth = 0) {
  // The depth limit ends the walk even if the tree should lead back into itself.
  if (node == nullptr || depth > 40) return;
  // Trimming makes a name of nothing but spaces count as missing.
  if (node->state().focusable &&
      node->text(QAccessible::Name).trimmed().isEmpty()) {
    *unnamed << Describe(node);
  }
  // Children are visited whether or not their parent passed, so one run lists all the unnamed
  // nodes it reaches.
  for (int i = 0; i < node->childCount(); ++i) {
    FindUnnamed(node->child(i), unnamed, depth + 1);
  }
}

QStringList Unnamed(QWidget* window) {
  QStringList unnamed;
  FindUnnamed(QAccessible::queryAccessibleInterface(window), &unnamed);
  return unnamed;
}

QString NameOf(QObject* object) {
  QAccessibleInterface* node = QAccessible::queryAccessibleInterface(object);
  // An object without an interface gives an empty name, so a comparison fails with a message
  // instead of a crash.
  return node != nullptr ? node->text(QAccessible::Name) : QString();
}

}  // namespace

// Qt Test runs the private slots as tests, with init and cleanup around each one and initTestCase
// once before them. QObject has to stay the first base, as moc requires.
class AccessibilityTest : public QObject, public testing::WindowFixture {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    // Offscreen, no screen reader is there to switch it on.
    QAccessible::setActive(true);
  }
  void init() {
    SetUp({.exposed = true});
    testing::Write(*store_, "SchemeAlbum", 1);
    MakeMusic({"Nirvana/Nevermind/01 - Teen Spirit.mp3",
               "Nirvana/Bleach/01 - Blew.mp3"});
    // The cover test expects this size, 40 x 30, in the cover's name. Only Nevermind gets a
    // picture.
    home_->MakeFile("music/Nirvana/Nevermind/folder.jpg",
                    testing::EncodedPicture(QSize(40, 30), Qt::red));
  }
  void cleanup() { TearDown(); }

  void EveryFocusableControlOfTheWindowHasAName() {
    Start();
    const QStringList tree_view = Unnamed(window_.get());
    QVERIFY2(tree_view.isEmpty(), qPrintable(tree_view.join(u'\n')));
    // The List view's list is reached once it is shown.
    window_->album_list()->show();
    // The first walk ran before the list was shown, so the window is walked again.
    const QStringList list_view = Unnamed(window_.get());
    QVERIFY2(list_view.isEmpty(), qPrintable(list_view.join(u'\n')));
    QCOMPARE(NameOf(window_->album_tree()), QStringLiteral("Album tree"));
    QCOMPARE(NameOf(window_->album_list()), QStringLiteral("Album list"));
    QCOMPARE(NameOf(window_->status_panes()->search_box()),
             QStringLiteral("Search albums"));
    QCOMPARE(NameOf(window_->status_panes()->search_icon()),
             QStringLiteral("Search"));
  }

  void TheContentsListIsNamedAfterWhatItShows() {
    Start();
    AlbumTreeView* tree = window_->album_tree();
    const QModelIndex nirvana = tree->model()->index(0, 0, tree->music_root());
    ContentsView* view = window_->contents_view();
    tree->SelectItem(nirvana);
    QVERIFY(view->ShowsThumbnails());
    // The name is compared at once, but the two albums below are waited for, as the list may fill
    // later.
    QCOMPARE(NameOf(view), QStringLiteral("Thumbnails"));
    QTRY_COMPARE(view->contents()->size(), 2);
    QCOMPARE(Unnamed(window_.get()), QStringList());  // the thumbnails too
    // Row 0 below the artist is Bleach and row 1 Nevermind, although init creates them the other
    // way round.
    tree->SelectItem(tree->model()->index(0, 0, nirvana));
    QTRY_COMPARE(NameOf(view), QStringLiteral("Tracks of Bleach"));
    QTRY_COMPARE(view->contents()->size(), 1);
    QCOMPARE(Unnamed(window_.get()), QStringList());
    window_->RunCommand(kLatest);
    QCOMPARE(NameOf(view), QStringLiteral("Albums"));
    QCOMPARE(Unnamed(window_.get()), QStringList());
    // Picking an album after the command checks that the name leaves "Albums" again instead of
    // staying there.
    tree->SelectItem(tree->model()->index(1, 0, nirvana));
    QTRY_COMPARE(NameOf(view), QStringLiteral("Tracks of Nevermind"));
  }

  void TheCoverIsNamedWithItsAlbumAndSize() {
    Start();
    AlbumTreeView* tree = window_->album_tree();
    const QModelIndex nirvana = tree->model()->index(0, 0, tree->music_root());
    tree->SelectItem(tree->model()->index(1, 0, nirvana));
    // The cover window may appear some time after the selection, so its pointer is fetched only
    // once this wait succeeds.
    QTRY_VERIFY(window_->cover()->cover_window() != nullptr);
    CoverWidget* cover = window_->cover()->cover_window();
    QCOMPARE(NameOf(cover), QStringLiteral("Cover of Nevermind, 40 x 30"));
    const QStringList unnamed = Unnamed(cover);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
  }

  void EveryPageOfTheConfigurationHasNamedControls() {
    Settings settings;
    testing::FakePrompter prompter;
    std::string last_folder;
    ConfigurationDialog dialog(
        nullptr, 1910,
        {store_.get(), &settings, &prompter, &last_folder, [] {}});
    dialog.show();
    QCoreApplication::processEvents();
    // The buttons are found by object name. Should one be gone, NameOf returns an empty text and
    // the comparison fails.
    QCOMPARE(NameOf(dialog.findChild<QPushButton*>(QStringLiteral("503"))),
             QStringLiteral("Add format"));
    QCOMPARE(NameOf(dialog.findChild<QPushButton*>(QStringLiteral("504"))),
             QStringLiteral("Remove format"));
    // The iterator also reaches nested items, so subpages are covered. Each page is made current
    // and its events are processed before the walk; the failure message starts with the page's
    // title.
    for (QTreeWidgetItemIterator it(dialog.page_tree()); *it; ++it) {
      dialog.page_tree()->setCurrentItem(*it);
      QCoreApplication::processEvents();
      const QStringList unnamed = Unnamed(&dialog);
      QVERIFY2(unnamed.isEmpty(),
               qPrintable((*it)->text(0) + u'\n' + unnamed.join(u'\n')));
    }
  }

  void TheCoverDialogHasNamedControls() {
    // Called before the network and the dialog exist, so that it is in force from the dialog's
    // first step.
    KeepCoverSearchesLocal();
    CoverNetwork network;
    const CoverDownloadContext context{*store_,
                                       home_->Path("music/Nirvana/Nevermind"),
                                       "folder.jpg",
                                       1,
                                       &shell_,
                                       &network,
                                       home_->Path("cache/vellumix/temp.dat")};
    // Declared after `network` and `context`, so it is destroyed before the objects it was given.
    CoverDownloadDialog dialog(nullptr, context, ReadCoverServers(*store_));
    dialog.show();
    const QStringList unnamed = Unnamed(&dialog);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
  }
};

}  // namespace vellumix

// The moc output has to be included after this because the Q_OBJECT class is defined in a .cc file
// and not in a header.
VELLUMIX_TEST_MAIN(vellumix::AccessibilityTest)
#include "accessibility_test.moc"
