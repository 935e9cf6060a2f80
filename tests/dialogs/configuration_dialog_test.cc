// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/configuration_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include "settings/settings.h"
#include "support/fake_prompter.h"
#include "support/settings_values.h"
#include "support/test_home.h"

namespace vellumix {
namespace {

using testing::Number;
using testing::Write;

// Opens ConfigurationDialog at a page number, works the page's widgets, leaves the page, and
// checks what reached the SettingsStore and the Settings in memory. A page writes its values when
// it is left, either by selecting another page or by ending the dialog, and Cancel writes them
// too. Widgets are found by their object names, which are numbers used again from page to page, so
// Page looks only inside the current page. The dialog works on the fixture's own store, settings,
// prompter and last folder through Context, which is how the tests see its effects.
QStringList Items(const QListWidget* list) {
  QStringList items;
  for (int row = 0; row < list->count(); ++row)
    items << list->item(row)->text();
  return items;
}

// Reads the entries as UTF-8, which suits formats. A path with bytes that are not UTF-8 would not
// survive this, so the paths are compared as std::string.
QStringList ToList(const std::vector<std::string>& entries) {
  QStringList list;
  for (const std::string& entry : entries)
    list << QString::fromStdString(entry);
  return list;
}

}  // namespace

class ConfigurationDialogTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The dialog changes the settings, the prompter and the last folder through pointers, so all of
  // them go back to their starting values here. No dialog is made yet; a test sets up its values
  // first and then calls Open.
  void init() {
    home_ = std::make_unique<testing::TestHome>();
    store_ = std::make_unique<SettingsStore>("vellumix");
    settings_ = Settings();
    prompter_ = testing::FakePrompter();
    last_browse_folder_.clear();
    pic_show_clicks_ = 0;
  }
  // The dialog goes first, as it was given pointers to the other members.
  void cleanup() {
    dialog_.reset();
    home_.reset();
  }

  // A group has no page of its own to show: its number leads to the first page under it. 1999
  // stands for a number no page has, which leaves the tree without a selection and the dialog
  // without a page.
  void OpensAtThePageAsked_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("shown");
    QTest::newRow("group hands on")
        << 1910 << QStringLiteral("Formats") << 1910;
    QTest::newRow("naming group") << 1913 << QStringLiteral("Albums") << 1913;
    QTest::newRow("paths") << 1911 << QStringLiteral("Paths") << 1911;
    QTest::newRow("general") << 1916 << QStringLiteral("General") << 1916;
    QTest::newRow("tray") << 1917 << QStringLiteral("Tray") << 1917;
    QTest::newRow("no such page") << 1999 << QString() << 0;
  }
  void OpensAtThePageAsked() {
    QFETCH(int, page);
    QFETCH(QString, selected);
    QFETCH(int, shown);
    Open(page);
    QCOMPARE(dialog_->windowTitle(), QStringLiteral("Configuration"));
    // Both the current item and the current page may be null. They are turned into an empty text
    // and 0, so that the row without a page goes through the same comparisons.
    QTreeWidgetItem* current = dialog_->page_tree()->currentItem();
    QCOMPARE(current ? current->text(0) : QString(), selected);
    QCOMPARE(dialog_->current_page()
                 ? static_cast<int>(dialog_->current_page()->id())
                 : 0,
             shown);
  }

  void TreeHoldsEveryPage() {
    Open(1910);
    QStringList captions;
    // The iterator goes through the tree depth first, so each group comes just before its pages.
    for (QTreeWidgetItemIterator it(dialog_->page_tree()); *it; ++it) {
      captions << (*it)->text(0);
    }
    QCOMPARE(
        captions,
        QStringList({QStringLiteral("Music"), QStringLiteral("Formats"),
                     QStringLiteral("Paths"), QStringLiteral("Special Folders"),
                     QStringLiteral("Naming Scheme"), QStringLiteral("Albums"),
                     QStringLiteral("Tracks"), QStringLiteral("Covers"),
                     QStringLiteral("Tray"), QStringLiteral("General")}));
    QCOMPARE(Button(1)->text(), QStringLiteral("OK"));
    QCOMPARE(Button(2)->text(), QStringLiteral("Cancel"));
    QCOMPARE(Button(501)->text(), QStringLiteral("Uninstall"));
  }

  void FormatsPage() {
    // The store keeps formats as patterns such as *.mp3, while the lists on the page show the bare
    // extension.
    store_->ReplaceList(SettingsList::kFormats, {"*.mp3"});
    Open(1910);
    auto* built_in = Page<QListWidget>(501);
    auto* chosen = Page<QListWidget>(502);
    QCOMPARE(Items(built_in),
             QStringList({QStringLiteral("ape"), QStringLiteral("flac"),
                          QStringLiteral("mp3"), QStringLiteral("mpc"),
                          QStringLiteral("ogg"), QStringLiteral("wma")}));
    QCOMPARE(Items(chosen), QStringList({QStringLiteral("mp3")}));
    Click(503);  // nothing selected: nothing added
    QCOMPARE(chosen->count(), 1);
    built_in->item(1)->setSelected(true);
    Click(503);
    // Adding clears the selection, so the same item has to be selected again before the next
    // click.
    QVERIFY(built_in->selectedItems().isEmpty());
    built_in->item(1)->setSelected(true);
    Click(503);  // the same extension may be added twice
    QCOMPARE(built_in->count(), 6);
    // Only "flac" of the typed "flac5" reaches the list, while the field keeps what was typed.
    Page<QLineEdit>(505)->setText(QStringLiteral("flac5"));
    Click(506);
    QCOMPARE(Page<QLineEdit>(505)->text(), QStringLiteral("flac5"));
    Page<QLineEdit>(505)->clear();
    // An empty field adds nothing. The list now holds mp3, flac twice from the built-in list, and
    // flac once from the field.
    Click(506);
    QCOMPARE(Items(chosen),
             QStringList({QStringLiteral("mp3"), QStringLiteral("flac"),
                          QStringLiteral("flac"), QStringLiteral("flac")}));
    chosen->item(0)->setSelected(true);
    Click(504);
    QVERIFY(chosen->selectedItems().isEmpty());
    Click(504);  // nothing selected: nothing removed
    // Leaving the page writes the list, with the *. put back before each extension. Going back to
    // the page then has to show the same three entries.
    SelectPage("Paths");
    QCOMPARE(ToList(store_->ReadList(SettingsList::kFormats)),
             QStringList({QStringLiteral("*.flac"), QStringLiteral("*.flac"),
                          QStringLiteral("*.flac")}));
    SelectPage("Formats");
    QCOMPARE(Page<QListWidget>(502)->count(), 3);
  }

  void FolderListsClearTheirButtons_data() {
    QTest::addColumn<int>("page");
    QTest::newRow("paths") << 1911;
    QTest::newRow("special folders") << 1912;
  }
  // On both pages 501 is the list, and 502 and 503 are the buttons that add and remove.
  void FolderListsClearTheirButtons() {
    QFETCH(int, page);
    Open(page);
    const QRect list = Page<QListWidget>(501)->geometry();
    for (int id : {502, 503}) {
      QVERIFY(!Page<QPushButton>(id)->geometry().intersects(list));
    }
  }

  void LeavingAPageKeepsTheOtherLists() {
    // The file is written by hand so that all three lists exist before the dialog is opened. Its
    // folder may not exist yet, and opening the file for writing would not make it.
    QFile file(QString::fromStdString(store_->FilePath()));
    QDir().mkpath(QFileInfo(file).absolutePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(
        "[Formats]\n0=*.mp3\n1=*.flac\n\n[Paths]\n0=/music\n\n"
        "[Special]\n0=# Various\n");
    file.close();
    // Leaving Formats rewrites one list in a file that holds three. The other two must come
    // through unchanged, and so must the formats, which nobody edited.
    Open(1910);
    SelectPage("Covers");
    SelectPage("General");
    QCOMPARE(ToList(store_->ReadList(SettingsList::kFormats)),
             QStringList({QStringLiteral("*.mp3"), QStringLiteral("*.flac")}));
    QCOMPARE(store_->ReadList(SettingsList::kPaths),
             std::vector<std::string>{"/music"});
    QCOMPARE(store_->ReadList(SettingsList::kSpecial),
             std::vector<std::string>{"# Various"});
  }

  void EmptyFormatsListDeletesTheList() {
    store_->ReplaceList(SettingsList::kFormats, {"*.mp3", "*.ogg"});
    Open(1910);
    auto* chosen = Page<QListWidget>(502);
    // The first item is removed until none is left. Each removal clears the selection, so the new
    // first item has to be selected again.
    while (chosen->count() > 0) {
      chosen->item(0)->setSelected(true);
      Click(504);
    }
    // Cancel does not bring the old list back: the page still writes, and an empty list leaves no
    // entries in the store.
    dialog_->done(static_cast<int>(DialogResult::kCancel));
    QVERIFY(store_->ReadList(SettingsList::kFormats).empty());
  }

  void PathsPageStoresChosenFolders() {
    // The byte \xff is not valid UTF-8. Such a folder name has to come back from the page byte for
    // byte, though it cannot be shown as it is.
    store_->ReplaceList(SettingsList::kPaths, {"/old/music", "/mnt/\xff"});
    last_browse_folder_ = "/start";
    // The answers are used in order, one for each time the folder browser opens; nullopt stands
    // for a cancelled browser.
    prompter_.folder_answers = {std::string("/media/disk/Music/"), std::nullopt,
                                std::string("/")};
    Open(1911);
    auto* list = Page<QListWidget>(501);
    QCOMPARE(list->count(), 2);
    Click(502);
    // The browser starts at the last folder used. After the first answer that is the folder just
    // chosen, with its final slash still on.
    QCOMPARE(prompter_.prompts.at(0).text, std::string("/start"));
    Click(502);  // cancelled: nothing changes
    QCOMPARE(prompter_.prompts.at(1).text, std::string("/media/disk/Music/"));
    Click(502);
    // Two stored folders and two chosen ones; the cancelled browser in between added none.
    QCOMPARE(list->count(), 4);
    list->item(0)->setSelected(true);
    Click(503);
    SelectPage("Tray");
    const std::vector<std::string> paths =
        store_->ReadList(SettingsList::kPaths);
    // The final slash is taken off /media/disk/Music/, but the root stays "/", since nothing would
    // be left of it otherwise.
    QCOMPARE(paths,
             (std::vector<std::string>{"/mnt/\xff", "/media/disk/Music", "/"}));
  }

  // The keypad's Enter is a key of its own in Qt and comes with KeypadModifier, so it needs its
  // own row.
  void EnterPressesTheFocusedPageButton_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("return")
        << static_cast<int>(Qt::Key_Return) << static_cast<int>(Qt::NoModifier);
    QTest::newRow("keypad enter") << static_cast<int>(Qt::Key_Enter)
                                  << static_cast<int>(Qt::KeypadModifier);
  }
  void EnterPressesTheFocusedPageButton() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Open(1911);
    // Qt gives a widget the keyboard focus only in the active window, so the check of
    // focusWidget() below has to wait for that.
    dialog_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog_.get()));
    QPushButton* add = Page<QPushButton>(502);
    add->setFocus();
    QCOMPARE(QApplication::focusWidget(), add);
    QTest::keyClick(add, static_cast<Qt::Key>(key),
                    static_cast<Qt::KeyboardModifiers>(modifiers));
    QCOMPARE(prompter_.prompts.size(), size_t{1});  // the folder browser
    // Enter on a focused page button must press that button alone and not reach the dialog's OK as
    // well.
    QVERIFY(dialog_->isVisible());
    // Elsewhere Enter still ends the dialog with OK.
    dialog_->page_tree()->setFocus();
    QTest::keyClick(dialog_->page_tree(), static_cast<Qt::Key>(key),
                    static_cast<Qt::KeyboardModifiers>(modifiers));
    QVERIFY(!dialog_->isVisible());
    QCOMPARE(dialog_->result(), static_cast<int>(DialogResult::kOk));
  }

  void SpecialPageStoresNamesOnly() {
    prompter_.folder_answers = {std::string("/music/# Various")};
    Open(1912);
    QVERIFY(
        Label("Add folder names you want to separate at the top of the "
              "tree.  eg '# Various', '# OST'"));
    Click(502);
    dialog_->done(static_cast<int>(DialogResult::kOk));
    // Of the chosen folder the list keeps only the last part, "# Various", while
    // last_browse_folder_ keeps the whole path.
    QCOMPARE(store_->ReadList(SettingsList::kSpecial),
             std::vector<std::string>{"# Various"});
    QCOMPARE(last_browse_folder_, std::string("/music/# Various"));
  }

  void SchemePages_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("setting");
    QTest::newRow("albums") << 1913 << QStringLiteral("SchemeAlbum");
    QTest::newRow("tracks") << 1914 << QStringLiteral("SchemeTrack");
  }
  void SchemePages() {
    QFETCH(int, page);
    QFETCH(QString, setting);
    Open(page);
    // With default settings the scheme is 0, which is the first button. The second button stands
    // for 1.
    QVERIFY(Page<QRadioButton>(502)->isChecked());
    Page<QRadioButton>(503)->click();
    SelectPage("Covers");
    const QByteArray name = setting.toLatin1();
    // The choice goes to the store and to the settings in memory, each page to its own pair:
    // SchemeAlbum with scheme_album, SchemeTrack with scheme_track.
    QCOMPARE(Number(*store_, name.constData()), 1);
    QCOMPARE(page == 1913 ? settings_.scheme_album : settings_.scheme_track, 1);
    // Coming back to the page shows that it takes up the new value and not the one it was first
    // opened with.
    SelectPage(page == 1913 ? "Albums" : "Tracks");
    QVERIFY(Page<QRadioButton>(503)->isChecked());
    QVERIFY(!Page<QRadioButton>(502)->isChecked());
  }

  void CoversPage() {
    // Set before the page is opened, as the page takes its first state from the settings: with
    // thumbnails off, the size field and its label are disabled.
    settings_.thumb_show = 0;
    settings_.pic_name = "cover.jpg";
    Open(1915);
    QVERIFY(!Page<QSpinBox>(504)->isEnabled());
    QVERIFY(!Page<QLabel>(503)->isEnabled());
    QCOMPARE(Page<QComboBox>(510)->currentText(), QStringLiteral("cover.jpg"));
    QCOMPARE(Page<QComboBox>(510)->count(), 4);
    QVERIFY(Page<QRadioButton>(507)->isChecked());
    Page<QCheckBox>(501)->click();  // acts at once
    // This box changes the settings and calls the context's function on the click itself. The
    // store follows only when the page is left, which is why its 0 is checked after SelectPage.
    QCOMPARE(settings_.pic_show, 0);
    QCOMPARE(pic_show_clicks_, 1);
    QCOMPARE(Number(*store_, "PicShow"), -999);
    // Clicked twice, so the size field is seen both enabled and disabled again, and ThumbShow ends
    // at the 0 it started with.
    Page<QCheckBox>(502)->click();
    QVERIFY(Page<QSpinBox>(504)->isEnabled());
    Page<QCheckBox>(502)->click();
    QVERIFY(!Page<QSpinBox>(504)->isEnabled());
    // Out of range or not a number: the last valid position stays.
    auto* size = Page<QSpinBox>(504);
    // 333 is the last valid value. Neither the typed digits nor the text "abc" may replace it, so
    // 333 is what gets stored.
    size->setValue(333);
    auto* size_edit = size->findChild<QLineEdit*>();
    QTest::keyClicks(size_edit, QStringLiteral("9999"));
    size_edit->setText(QStringLiteral("abc"));
    // Of these 60 characters 49 are kept, in the store and in memory alike.
    Page<QComboBox>(510)->setEditText(QString(60, QLatin1Char('n')));
    Page<QRadioButton>(508)->click();
    Page<QLineEdit>(512)->setText(QStringLiteral("abc123def456ghi789jk"));
    SelectPage("General");
    QCOMPARE(Number(*store_, "PicShow"), 0);
    QCOMPARE(Number(*store_, "ThumbShow"), 0);
    QCOMPARE(Number(*store_, "ThumbSize"), 333);
    QCOMPARE(Number(*store_, "ThumbClick"), 0);
    QCOMPARE(settings_.thumb_size, 333);
    std::string text;
    QVERIFY(store_->SettingAccess(Access::kRead, "PicName", &text));
    QCOMPARE(text, std::string(49, 'n'));
    QCOMPARE(settings_.pic_name, std::string(49, 'n'));
    QVERIFY(store_->SettingAccess(Access::kRead, "SubscriptionId", &text));
    // The id is stored in upper case, with all of its 20 characters.
    QCOMPARE(text, std::string("ABC123DEF456GHI789JK"));
    SelectPage("Covers");
    QCOMPARE(Page<QSpinBox>(504)->value(), 333);
    QVERIFY(Page<QRadioButton>(508)->isChecked());
    QCOMPARE(Page<QLineEdit>(512)->text(),
             QStringLiteral("ABC123DEF456GHI789JK"));
    Page<QLineEdit>(512)->clear();
    dialog_->done(0);
    // An emptied field removes the setting instead of storing an empty text, so reading it fails.
    QVERIFY(!store_->SettingAccess(Access::kRead, "SubscriptionId", &text));
  }

  void GeneralPage() {
    // The store holds 0 for SavePos before the page opens. The page has to take this box from the
    // store, while the box for the cache comes from the settings in memory.
    int32_t save_position = 0;
    store_->SettingAccess(Access::kWrite, "SavePos", &save_position);
    settings_.cache = 1;
    Open(1916);
    QVERIFY(!Page<QCheckBox>(503)->isChecked());  // read from the store
    QVERIFY(Page<QCheckBox>(506)->isChecked());   // the in-memory copy
    QVERIFY(Page<QCheckBox>(504)->isChecked());
    // Each click turns a box over: Enqueue, RemoveThe and SavePos go from 0 to 1, MinTray and
    // Cache from 1 to 0.
    Page<QCheckBox>(501)->click();
    Page<QCheckBox>(502)->click();
    Page<QCheckBox>(503)->click();
    Page<QCheckBox>(504)->click();
    Page<QCheckBox>(506)->click();
    // Ended with Cancel on purpose: the values are written all the same.
    dialog_->done(static_cast<int>(DialogResult::kCancel));
    QCOMPARE(Number(*store_, "Enqueue"), 1);
    QCOMPARE(Number(*store_, "RemoveThe"), 1);
    QCOMPARE(Number(*store_, "MinTray"), 0);
    QCOMPARE(Number(*store_, "SavePos"), 1);
    QCOMPARE(Number(*store_, "Cache"), 0);
    QCOMPARE(settings_.enqueue, 1);
    QCOMPARE(settings_.min_tray, 0);
    QCOMPARE(settings_.cache, 1);  // the store only, for the next start
  }

  // Buttons 501, 502 and 503 stand for the values 0, 1 and 2. A stored value that is neither 0 nor
  // 1, such as 7, shows as the third button.
  void TrayPage_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("checked");
    QTest::addColumn<int>("click");
    QTest::addColumn<int>("written");
    QTest::newRow("menu") << 0 << 501 << 502 << 1;
    QTest::newRow("album") << 1 << 502 << 503 << 2;
    QTest::newRow("other value") << 7 << 503 << 501 << 0;
  }
  void TrayPage() {
    QFETCH(int, stored);
    QFETCH(int, checked);
    QFETCH(int, click);
    QFETCH(int, written);
    // The page picks its checked button when it is opened, so the stored value has to be in place
    // before Open.
    settings_.tray_action = stored;
    Open(1917);
    QVERIFY(Page<QRadioButton>(checked)->isChecked());
    Page<QRadioButton>(click)->click();
    dialog_->done(0);
    QCOMPARE(Number(*store_, "TrayAction"), written);
    QCOMPARE(settings_.tray_action, written);
  }

  // The results are 0 for OK, 1 for Cancel and 2 for Uninstall. Enter and the close box count as
  // OK, and Escape counts as Cancel.
  void Results_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("ok") << QStringLiteral("ok") << 0;
    QTest::newRow("enter") << QStringLiteral("enter") << 0;
    QTest::newRow("close box") << QStringLiteral("close") << 0;
    QTest::newRow("cancel") << QStringLiteral("cancel") << 1;
    QTest::newRow("escape") << QStringLiteral("escape") << 1;
    QTest::newRow("uninstall") << QStringLiteral("uninstall") << 2;
  }
  void Results() {
    QFETCH(QString, how);
    QFETCH(int, result);
    // Has to be set up before RunConfigurationDialog, which does not return until the dialog has
    // ended. The function then works the dialog from inside that call.
    testing::WhenModal([how](QWidget* modal) {
      auto* dialog = qobject_cast<ConfigurationDialog*>(modal);
      if (dialog == nullptr) return;
      // Chooses the third button first, so that each way of ending the dialog has a changed value
      // to write.
      dialog->current_page()
          ->findChild<QRadioButton*>(QStringLiteral("503"))
          ->click();
      if (how == QStringLiteral("ok")) {
        dialog->findChild<QPushButton*>(QStringLiteral("1"))->click();
      } else if (how == QStringLiteral("cancel")) {
        dialog->findChild<QPushButton*>(QStringLiteral("2"))->click();
      } else if (how == QStringLiteral("uninstall")) {
        dialog->findChild<QPushButton*>(QStringLiteral("501"))->click();
      } else if (how == QStringLiteral("enter")) {
        QTest::keyClick(dialog, Qt::Key_Return);
      } else if (how == QStringLiteral("escape")) {
        QTest::keyClick(dialog, Qt::Key_Escape);
      } else {
        dialog->close();
      }
    });
    const DialogResult answer =
        RunConfigurationDialog(nullptr, 1917, Context());
    QCOMPARE(static_cast<int>(answer), result);
    // The page wrote its value whatever ended the dialog.
    QCOMPARE(Number(*store_, "TrayAction"), 2);
  }

 private:
  // The dialog gets pointers into this fixture and a function that captures it, so no dialog may
  // outlive the test object. The values must stay in the order of the context's fields.
  ConfigurationContext Context() {
    return {store_.get(), &settings_, &prompter_, &last_browse_folder_,
            [this] { ++pic_show_clicks_; }};
  }

  void Open(int page) {
    dialog_ = std::make_unique<ConfigurationDialog>(nullptr, page, Context());
    dialog_->show();
    QCoreApplication::processEvents();  // a group hands on by a posted call
  }

  // Selecting another item is also what makes the page being left write its values, so tests use
  // this to save. The search is recursive because most pages sit below a group.
  void SelectPage(const char* caption) {
    const auto found = dialog_->page_tree()->findItems(
        QString::fromUtf8(caption), Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY(!found.isEmpty());
    dialog_->page_tree()->setCurrentItem(found.front());
    QCoreApplication::processEvents();
  }

  // Gives null when no page is shown, or when the page has no child with this number and this
  // type. The pointer belongs to the page and should be fetched again after changing pages.
  template <typename Widget>
  Widget* Page(int id) {
    if (dialog_->current_page() == nullptr) return nullptr;
    return dialog_->current_page()->findChild<Widget*>(QString::number(id));
  }

  QLabel* Label(const char* text) {
    for (QLabel* label : dialog_->current_page()->findChildren<QLabel*>()) {
      if (label->text() == QString::fromUtf8(text)) return label;
    }
    return nullptr;
  }

  // Searches the whole dialog, pages included. The number 501 is also used on pages, for lists,
  // check boxes and radio buttons, so the type QPushButton is what singles out the dialog's own
  // button.
  QPushButton* Button(int id) {
    return dialog_->findChild<QPushButton*>(QString::number(id));
  }

  // Reaches push buttons on the current page only; OK, Cancel and Uninstall are found through
  // Button.
  void Click(int id) {
    auto* button = Page<QPushButton>(id);
    QVERIFY(button != nullptr);
    button->click();
  }

  std::unique_ptr<testing::TestHome> home_;
  std::unique_ptr<SettingsStore> store_;
  Settings settings_;
  testing::FakePrompter prompter_;
  std::string last_browse_folder_;
  // Counts the calls of the function in Context, which runs when the box for showing the picture
  // is clicked.
  int pic_show_clicks_ = 0;
  // Declared last, so it is destroyed before the members it was given pointers to.
  std::unique_ptr<ConfigurationDialog> dialog_;
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::ConfigurationDialogTest)
#include "configuration_dialog_test.moc"
