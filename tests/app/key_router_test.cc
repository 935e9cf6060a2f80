// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/key_router.h"

#include <QDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "app/command_table.h"
#include "app/commands.h"
#include "support/command_ids.h"
#include "support/test_home.h"

namespace vellumix {

// The router over plain panes in a window of their own; the commands it
// runs go to a table of spies.
class KeyRouterTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Builds a new window, model, table and router for each test. The router gets the flags as
  // lambdas that read the members at call time, so a test can change list_shown_ or enqueues_
  // after this has run.
  void init() {
    window_ = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window_.get());
    model_ = std::make_unique<QStandardItemModel>();
    auto* artist = new QStandardItem(QStringLiteral("Artist"));
    artist->appendRow(new QStandardItem(QStringLiteral("Album")));
    model_->appendRow(artist);
    model_->appendRow(new QStandardItem(QStringLiteral("Loose")));
    tree_ = new QTreeView;
    list_ = new QListView;
    contents_ = new QListView;
    // The casts give the braced list one element type; a QTreeView* and a QListView* would not
    // deduce to a common one.
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(tree_),
          static_cast<QAbstractItemView*>(list_),
          static_cast<QAbstractItemView*>(contents_)}) {
      // All three views share the model. Row 0, "Artist", has a child and row 1, "Loose", has
      // none; the two list views show just these top rows.
      view->setModel(model_.get());
      layout->addWidget(view);
    }
    // The text gives a select-all something to select, so a Ctrl+A that reaches the box can be
    // detected.
    search_ = new QLineEdit(QStringLiteral("words"));
    layout->addWidget(search_);
    status_ = new QWidget;
    // A bare QWidget has no size hint, and the layout could leave it no height to be clicked on.
    status_->setMinimumHeight(20);
    layout->addWidget(status_);
    table_ = std::make_unique<CommandTable>();
    // Every id is registered, so a wrong command shows up in ran_ as well as the expected one.
    for (int id : testing::AllCommandIds()) {
      table_->Register(id, [this, id] { ran_.push_back(id); });
    }
    list_shown_ = false;
    enqueues_ = false;
    router_ = std::make_unique<KeyRouter>(KeyRouter::Context{
        window_.get(), tree_, list_, contents_, status_, table_.get(),
        [this] { return list_shown_; }, [this] { return enqueues_; }});
    window_->resize(300, 600);
    window_->show();
    // Keyboard focus needs an active window; without this wait hasFocus() could stay false in the
    // Tab tests.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    ran_.clear();
  }
  void cleanup() {
    // The router holds plain pointers to the window and its panes, so it goes first. The window
    // then deletes the panes, and the raw pointers dangle until the next init().
    router_.reset();
    window_.reset();
  }

  // An id of 0 in the last column means that no command may run.
  void AcceleratorsActWhereverTheFocusIs_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("id");
    QTest::newRow("F1 in the tree")
        << "tree" << int{Qt::Key_F1} << int{Qt::NoModifier} << int{kFavorites};
    QTest::newRow("F5 in the list")
        << "list" << int{Qt::Key_F5} << int{Qt::NoModifier} << int{kRefresh};
    QTest::newRow("Alt+S in the contents")
        << "contents" << int{Qt::Key_S} << int{Qt::AltModifier}
        << int{kFocusSearch};
    // Before the SearchBox's own select-all.
    QTest::newRow("Ctrl+A in the search box")
        << "search" << int{Qt::Key_A} << int{Qt::ControlModifier}
        << int{kSelectAll};
    QTest::newRow("F10 on the status bar")
        << "status" << int{Qt::Key_F10} << int{Qt::NoModifier}
        << int{kRandomTracks};
    // The keypad flag does not spoil an accelerator, whereas Ctrl in the next row does.
    QTest::newRow("keypad F9") << "tree" << int{Qt::Key_F9}
                               << int{Qt::KeypadModifier} << int{kRandomAlbum};
    QTest::newRow("F1 with Ctrl is no accelerator")
        << "tree" << int{Qt::Key_F1} << int{Qt::ControlModifier} << 0;
  }
  void AcceleratorsActWhereverTheFocusIs() {
    QFETCH(QString, target);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, id);
    QWidget* widget = Widget(target);
    // Starts without a selection, so one found at the end can only come from the line edit having
    // handled Ctrl+A itself.
    search_->deselect();
    QTest::keyClick(widget, static_cast<Qt::Key>(key),
                    static_cast<Qt::KeyboardModifiers>(modifiers));
    // Comparing the whole vector also catches a command run twice, for instance on both press and
    // release.
    QCOMPARE(ran_, id == 0 ? std::vector<int>{} : std::vector<int>{id});
    QVERIFY(!search_->hasSelectedText());
  }

  // Another window, a modal dialog over this one or an open menu keeps the
  // keys for itself.
  void KeysElsewhereAreLeftAlone() {
    // A top-level window of its own, outside the router's window. Return is tried besides F1
    // because the router handles it apart from the accelerators.
    QWidget other;
    auto* edit = new QLineEdit(&other);
    other.show();
    QTest::keyClick(edit, Qt::Key_F1);
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(ran_.empty());

    // Menu and dialog are children of window_ but live on the stack. They are destroyed when this
    // method returns, before cleanup() deletes the window, so they are not deleted twice.
    QMenu menu(window_.get());
    menu.addAction(QStringLiteral("item"));
    // popup() returns at once, where exec() would block until the menu closed.
    menu.popup(window_->mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(QApplication::activePopupWidget() == &menu);
    // The key goes straight to the tree and not to the menu, so the router has to notice the open
    // popup for itself.
    QTest::keyClick(tree_, Qt::Key_F1);
    menu.close();
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    QVERIFY(ran_.empty());

    QDialog dialog(window_.get());
    dialog.setModal(true);
    dialog.show();
    QTRY_VERIFY(QApplication::activeModalWidget() == &dialog);
    // Sent past the dialog to the tree, then to the dialog itself: neither way may reach a
    // command.
    QTest::keyClick(tree_, Qt::Key_F1);
    QTest::keyClick(&dialog, Qt::Key_F2);
    QVERIFY(ran_.empty());
  }

  void EnterPlaysFromEveryPane_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("plays");
    for (const char* pane : {"tree", "list", "contents"}) {
      const QByteArray name(pane);
      QTest::newRow((name + " Return").constData())
          << QString::fromUtf8(pane) << int{Qt::Key_Return}
          << int{Qt::NoModifier} << true;
      QTest::newRow((name + " keypad Enter").constData())
          << QString::fromUtf8(pane) << int{Qt::Key_Enter}
          << int{Qt::KeypadModifier} << true;
    }
    // Shift is a real modifier here, unlike the keypad flag that comes with Enter.
    QTest::newRow("Shift+Return")
        << "contents" << int{Qt::Key_Return} << int{Qt::ShiftModifier} << false;
    // The search box has its own use for Return, so the router must let it through.
    QTest::newRow("Return in the search box")
        << "search" << int{Qt::Key_Return} << int{Qt::NoModifier} << false;
  }
  void EnterPlaysFromEveryPane() {
    QFETCH(QString, target);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, plays);
    // Play even where a double click enqueues.
    enqueues_ = true;
    QTest::keyClick(Widget(target), static_cast<Qt::Key>(key),
                    static_cast<Qt::KeyboardModifiers>(modifiers));
    QCOMPARE(ran_, plays ? std::vector<int>{kPlay} : std::vector<int>{});
  }

  // There are two stops, the contents and whichever of tree and list is shown, so Tab and Backtab
  // lead to the same place.
  void TabMovesBetweenThePanes_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("list_shown");
    QTest::addColumn<QString>("to");
    QTest::newRow("tree to contents")
        << "tree" << int{Qt::Key_Tab} << int{Qt::NoModifier} << false
        << "contents";
    QTest::newRow("list to contents")
        << "list" << int{Qt::Key_Backtab} << int{Qt::ShiftModifier} << true
        << "contents";
    QTest::newRow("contents to tree") << "contents" << int{Qt::Key_Tab}
                                      << int{Qt::NoModifier} << false << "tree";
    QTest::newRow("contents to list") << "contents" << int{Qt::Key_Backtab}
                                      << int{Qt::NoModifier} << true << "list";
    QTest::newRow("Ctrl+Tab is not Tab")
        << "tree" << int{Qt::Key_Tab} << int{Qt::ControlModifier} << false
        << "tree";
  }
  void TabMovesBetweenThePanes() {
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, list_shown);
    QFETCH(QString, to);
    list_shown_ = list_shown;
    // Starts at row 0, so a step into the contents shows as row 1, while leaving them or staying
    // in the tree keeps row 0.
    contents_->setCurrentIndex(model_->index(0, 0));
    Widget(from)->setFocus();
    // Focus may arrive with a later event, and the key must not be sent before it does.
    QTRY_VERIFY(Widget(from)->hasFocus());
    QTest::keyClick(Widget(from), static_cast<Qt::Key>(key),
                    static_cast<Qt::KeyboardModifiers>(modifiers));
    QTRY_VERIFY(Widget(to)->hasFocus());
    QVERIFY(ran_.empty());
    // Into the contents, the next item becomes current, as by Down.
    QCOMPARE(contents_->currentIndex().row(),
             to == QStringLiteral("contents") ? 1 : 0);
  }

  // The same four places are tried with both settings: enqueues false expects kPlay, true expects
  // kEnqueue.
  void DoubleClickPlaysOrEnqueues_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("enqueues");
    QTest::addColumn<int>("id");  // 0: none
    for (bool enqueues : {false, true}) {
      const int id = enqueues ? kEnqueue : kPlay;
      const QByteArray suffix = enqueues ? " enqueues" : " plays";
      QTest::newRow(("tree leaf" + suffix).constData())
          << "tree leaf" << enqueues << id;
      QTest::newRow(("list" + suffix).constData()) << "list" << enqueues << id;
      QTest::newRow(("contents" + suffix).constData())
          << "contents" << enqueues << id;
      QTest::newRow(("status" + suffix).constData())
          << "status" << enqueues << id;
    }
    // A node opens instead.
    QTest::newRow("tree node") << "tree node" << false << 0;
  }
  void DoubleClickPlaysOrEnqueues() {
    QFETCH(QString, where);
    QFETCH(bool, enqueues);
    QFETCH(int, id);
    enqueues_ = enqueues;
    const QModelIndex node = model_->index(0, 0);
    const QModelIndex leaf = model_->index(1, 0);
    // The status widget has no doubleClicked signal, so it gets real mouse events. For the views
    // the signal is emitted directly, which spares finding an item's position on the screen.
    if (where == QStringLiteral("status")) {
      QTest::mouseDClick(status_, Qt::LeftButton);
    } else {
      // "tree leaf" and "tree node" are not names Widget() knows, and it would answer them with
      // the status widget, so the tree is picked by prefix.
      QAbstractItemView* view =
          where.startsWith(QStringLiteral("tree"))
              ? tree_
              : qobject_cast<QAbstractItemView*>(Widget(where));
      // The list views use row 1 as well; just the "tree node" row asks for the item that has a
      // child.
      const QModelIndex index =
          where == QStringLiteral("tree node") ? node : leaf;
      Q_EMIT view->doubleClicked(index);
    }
    QCOMPARE(ran_, id == 0 ? std::vector<int>{} : std::vector<int>{id});
  }

 private:
  // Any name that is not listed, a misspelt one included, ends at the status widget.
  QWidget* Widget(const QString& name) const {
    if (name == QStringLiteral("tree")) return tree_;
    if (name == QStringLiteral("list")) return list_;
    if (name == QStringLiteral("contents")) return contents_;
    if (name == QStringLiteral("search")) return search_;
    return status_;
  }

  std::unique_ptr<QWidget> window_;
  std::unique_ptr<QStandardItemModel> model_;
  // The panes belong to window_ through its layout; these pointers do not own them.
  QTreeView* tree_ = nullptr;
  QListView* list_ = nullptr;
  QListView* contents_ = nullptr;
  QLineEdit* search_ = nullptr;
  QWidget* status_ = nullptr;
  std::unique_ptr<CommandTable> table_;
  std::vector<int> ran_;
  bool list_shown_ = false;
  bool enqueues_ = false;
  // Declared last and so destroyed first, before the table and the window it points to.
  std::unique_ptr<KeyRouter> router_;
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::KeyRouterTest)
#include "key_router_test.moc"
