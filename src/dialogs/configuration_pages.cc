// SPDX-License-Identifier: GPL-3.0-or-later
// The eight pages of the Configuration dialog. Controls are named by their
// ids, so that what the pages hold can be found by id.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>

#include "common/path.h"
#include "common/text.h"
#include "dialogs/configuration_dialog.h"
#include "dialogs/dialog_units.h"
#include "dialogs/prompter.h"

namespace vellumix {
namespace {

// Builds the controls of a settings page in code, fills them from the in-memory Settings or the
// store, and writes them back in Save. CreateConfigurationPage picks the class for an id, and its
// constructor lays out the controls through the Add helpers. List pages move their rows through
// AddEntry and Entries, while numbers go out through Store or StoreOnly. Edits stay in the widgets
// until Save, except that the album cover box changes the in-memory value at once. The objects
// that the context points to must outlive the page.
constexpr int kEntryRole = Qt::UserRole;  // the entry's exact bytes

// Returns the widget with its own type, so a caller can create, place and keep it in one
// expression. The coordinates are dialog units, scaled by the page's font as it is at this moment.
// A negative id leaves the widget without an object name, so it can't be found by id.
template <typename Widget>
Widget* Add(QWidget* page, Widget* widget, int id, int x, int y, int width,
            int height) {
  if (id >= 0) widget->setObjectName(QString::number(id));
  DialogUnits(page->font()).Place(widget, x, y, width, height);
  return widget;
}

// For text that must stay the same in every language, such as the image file names offered on the
// Covers page; captions go through Caption instead.
QString Text(const char* text) { return QString::fromUtf8(text); }

// The pages' own captions, marked for translation where they are written.
QString Caption(const char* text) {
  // The context string must match the one in the QT_TRANSLATE_NOOP marks below, or the lookup
  // finds no translation and the source text is shown.
  return QCoreApplication::translate("vellumix::ConfigurationPages", text);
}

QLabel* AddStatic(QWidget* page, int id, const char* text, int x, int y,
                  int width, int height) {
  auto* label =
      Add(page, new QLabel(Caption(text), page), id, x, y, width, height);
  // Without this QLabel guesses the format and could take a caption that looks like markup as rich
  // text.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  // QLabel centres its text vertically by default, which would move a short caption down within a
  // tall rectangle.
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

// The box is a sibling of the controls drawn inside it, not their parent. Create it before them:
// later siblings are stacked on top, and a box added last would cover the controls and take their
// mouse clicks.
QGroupBox* AddGroup(QWidget* page, int id, const char* text, int x, int y,
                    int width, int height) {
  return Add(page, new QGroupBox(Caption(text), page), id, x, y, width, height);
}

QPushButton* AddButton(QWidget* page, int id, const char* text, int x, int y,
                       int width, int height) {
  auto* button =
      Add(page, new QPushButton(Caption(text), page), id, x, y, width, height);
  // Enter presses the page button that has the focus instead of ending the
  // dialog.
  button->setAutoDefault(true);
  return button;
}

// Takes the stored number as it is. Exactly 1 shows as checked; 0 or a stray value such as 2 shows
// as unchecked, and the page's Save then writes 0.
QCheckBox* AddCheck(QWidget* page, int id, const char* text, int x, int y,
                    int width, int height, int32_t checked) {
  auto* box =
      Add(page, new QCheckBox(Caption(text), page), id, x, y, width, height);
  box->setChecked(checked == 1);
  return box;
}

// Radio buttons with the same parent exclude one another, and here that parent is the page, not
// the group box. A page can therefore hold one question; a second would need a QButtonGroup to
// keep the answers apart.
QRadioButton* AddRadio(QWidget* page, int id, const char* text, int x, int y,
                       int width, int height, bool checked) {
  auto* radio =
      Add(page, new QRadioButton(Caption(text), page), id, x, y, width, height);
  radio->setChecked(checked);
  return radio;
}

QListWidget* AddList(QWidget* page, int id, int x, int y, int width,
                     int height) {
  auto* list = Add(page, new QListWidget(page), id, x, y, width, height);
  // With at most one row selected, the handlers can take the first selected item as the whole
  // selection.
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  return list;
}

// Appends a row without comparing it with the others, so the same entry can be listed twice. A
// file name need not be valid text in the locale's encoding, and decoding it for display may lose
// bytes. The original bytes are kept in the item's data for that reason, and Entries reads those.
void AddEntry(QListWidget* list, const std::string& entry) {
  const QByteArray bytes = QByteArray::fromStdString(entry);
  // Passing the list to the constructor appends the item and gives the list ownership of it.
  auto* item = new QListWidgetItem(QFile::decodeName(bytes), list);
  item->setData(kEntryRole, bytes);
}

// Collects the exact bytes in row order, so a saved list keeps the order in which it is shown. An
// empty list gives an empty vector.
std::vector<std::string> Entries(const QListWidget* list) {
  std::vector<std::string> entries;
  for (int row = 0; row < list->count(); ++row) {
    entries.push_back(
        list->item(row)->data(kEntryRole).toByteArray().toStdString());
  }
  return entries;
}

void DeleteSelected(QListWidget* list) {
  const QList<QListWidgetItem*> selected = list->selectedItems();
  // Deleting an item also takes it out of its list widget.
  if (!selected.isEmpty()) delete selected.front();
  // When the current row goes, a single-selection view can select a neighbour. Clearing that makes
  // a second press of the button do nothing until the user picks another row.
  list->clearSelection();
}

// Takes the common base class so that it serves check boxes and radio buttons alike. The result
// matches what AddCheck tests for when the page is made again.
int32_t Checked(const QAbstractButton* button) {
  return button->isChecked() ? 1 : 0;
}

// Writes a number both to the store and to its in-memory copy.
void Store(const ConfigurationContext& context, const char* name,
           int32_t Settings::*member, int32_t value) {
  // The member pointer and the name must mean the same setting; nothing checks that they do, and a
  // mismatch would make memory and store disagree.
  context.settings->*member = value;
  context.store->SettingAccess(Access::kWrite, name, &value);
}

// Leaves the Settings struct alone, so code that reads the in-memory copy goes on seeing the value
// it had before.
void StoreOnly(const ConfigurationContext& context, const char* name,
               int32_t value) {
  context.store->SettingAccess(Access::kWrite, name, &value);
}

// Edits the list of file types to search for. The store holds masks such as "*.mp3" while the
// lists show bare extensions, so the constructor takes off the first two characters and Save puts
// them back.
class FormatsPage : public ConfigurationPage {
 public:
  FormatsPage(QWidget* parent, const ConfigurationContext& context)
      : ConfigurationPage(parent, ConfigurationPageId::kFormats),
        context_(context) {
    AddGroup(this, -1,
             QT_TRANSLATE_NOOP("vellumix::ConfigurationPages",
                               "Choose the music types to search for:"),
             12, 1, 161, 90);
    built_in_ = AddList(this, 501, 28, 20, 40, 62);
    built_in_->setAccessibleName(Caption(
        QT_TRANSLATE_NOOP("vellumix::ConfigurationPages", "Known formats")));
    chosen_ = AddList(this, 502, 117, 20, 40, 62);
    chosen_->setAccessibleName(Caption(QT_TRANSLATE_NOOP(
        "vellumix::ConfigurationPages", "Formats searched for")));
    QPushButton* add = AddButton(this, 503, ">>", 75, 30, 35, 12);
    // The arrows alone say nothing when read out.
    add->setAccessibleName(Caption(
        QT_TRANSLATE_NOOP("vellumix::ConfigurationPages", "Add format")));
    QPushButton* remove = AddButton(this, 504, "<<", 75, 45, 35, 12);
    remove->setAccessibleName(Caption(
        QT_TRANSLATE_NOOP("vellumix::ConfigurationPages", "Remove format")));
    AddGroup(this, -1,
             QT_TRANSLATE_NOOP("vellumix::ConfigurationPages",
                               "Enter your own file extension:"),
             12, 95, 161, 32);
    own_ = Add(this, new QLineEdit(this), 505, 28, 108, 40, 12);
    own_->setAccessibleName(Caption(QT_TRANSLATE_NOOP(
        "vellumix::ConfigurationPages", "Your own file extension")));
    own_->setAccessibleDescription(Caption(QT_TRANSLATE_NOOP(
        "vellumix::ConfigurationPages", "Up to four letters, eg. m4a")));
    QPushButton* add_own = AddButton(
        this, 506, QT_TRANSLATE_NOOP("vellumix::ConfigurationPages", "Add"), 75,
        108, 35, 12);

    // These rows are fixed choices to copy from. They are never saved, as Save reads the chosen
    // list alone.
    for (const char* extension : {"ape", "flac", "mp3", "mpc", "ogg", "wma"}) {
      AddEntry(built_in_, extension);
    }
    for (const std::string& mask :
         context_.store->ReadList(SettingsList::kFormats)) {
      AddEntry(chosen_, MidText(mask, 2, mask.size()));  // "*.mp3" -> "mp3"
    }
    // Copies the entry and leaves it in the list of known formats. The selection is then cleared,
    // so pressing the button again adds nothing until a format is picked.
    connect(add, &QPushButton::clicked, this, [this] {
      const QList<QListWidgetItem*> selected = built_in_->selectedItems();
      if (selected.isEmpty()) return;
      AddEntry(chosen_,
               selected.front()->data(kEntryRole).toByteArray().toStdString());
      built_in_->clearSelection();
    });
    connect(remove, &QPushButton::clicked, this,
            [this] { DeleteSelected(chosen_); });
    // Keeps the first four characters, so "flac5" is added as "flac", and ignores an empty field.
    // The field keeps its text after the entry is added.
    connect(add_own, &QPushButton::clicked, this, [this] {
      const QString extension = own_->text().left(4);
      if (!extension.isEmpty()) AddEntry(chosen_, extension.toStdString());
    });
  }

  // Writes the whole list anew, which is how removed rows leave the store. With "mp3" and "ogg"
  // chosen the list becomes "*.mp3" and "*.ogg".
  void Save() override {
    std::vector<std::string> masks;
    for (const std::string& extension : Entries(chosen_)) {
      masks.push_back("*." + extension);
    }
    context_.store->ReplaceList(SettingsList::kFormats, masks);
  }

 private:
  // Copying the context copies its pointers, not the settings behind them, so this page and the
  // rest of the program work on the same Settings.
  ConfigurationContext context_;
  QListWidget* built_in_;
  QListWidget* chosen_;
  QLineEdit* own_;
};

// The Paths and Special Folders pages differ in their text, their list and
// what of a chosen folder they keep.
class FolderListPage : public ConfigurationPage {
 public:
  FolderListPage(QWidget* parent, const ConfigurationContext& context,
                 ConfigurationPageId id)
      : ConfigurationPage(parent, id), context_(context) {
    // One flag chooses the text and the list, and the Add handler captures it to decide how much
    // of a folder to keep.
    const bool paths = id == ConfigurationPageId::kPaths;
    list_kind_ = paths ? SettingsList::kPaths : SettingsList::kSpecial;
    AddStatic(this, -1,
              paths ? QT_TRANSLATE_NOOP(
                          "vellumix::ConfigurationPages",
                          "Add your root music directories or drives to start "
                          "search(s) from:")
                    : QT_TRANSLATE_NOOP(
                          "vellumix::ConfigurationPages",
                          "Add folder names you want to separate at the top of "
                          "the tree.  eg '# Various', '# OST'"),
              12, 8, 170, 24);
    // Shorter than the layout's 70 units, which ran under the buttons at 98
    // where the list's border and scroll arrow could not show.
    list_ = AddList(this, 501, 12, 32, 160, 64);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list_->setAccessibleName(
        paths ? Caption(QT_TRANSLATE_NOOP("vellumix::ConfigurationPages",
                                          "Root music folders"))
              : Caption(QT_TRANSLATE_NOOP("vellumix::ConfigurationPages",
                                          "Special folders")));
    QPushButton* add = AddButton(
        this, 502, QT_TRANSLATE_NOOP("vellumix::ConfigurationPages", "Add"), 99,
        98, 35, 12);
    QPushButton* remove = AddButton(
        this, 503, QT_TRANSLATE_NOOP("vellumix::ConfigurationPages", "Remove"),
        137, 98, 35, 12);
    // Stored entries are shown as they stand; trailing slashes are dealt with when the page is
    // saved.
    for (const std::string& entry : context_.store->ReadList(list_kind_)) {
      AddEntry(list_, entry);
    }
    // The prompter hands back its choice through the shared last folder, so the row is made from
    // there. When it returns false the list stays as it was. For "/music/Various/" the Paths page
    // adds "/music/Various", while the Special Folders page passes that on to NameOfPath to keep
    // just the folder's name.
    connect(add, &QPushButton::clicked, this, [this, paths] {
      if (!context_.prompter->BrowseForFolder(this,
                                              context_.last_browse_folder)) {
        return;
      }
      const std::string& folder = *context_.last_browse_folder;
      AddEntry(list_, paths ? WithoutTrailingSlash(folder)
                            : NameOfPath(WithoutTrailingSlash(folder)));
    });
    connect(remove, &QPushButton::clicked, this,
            [this] { DeleteSelected(list_); });
  }

  // Root folders are trimmed again here because entries read from the store have not been through
  // the Add handler. Special folder names are written back unchanged. Trimming does not merge
  // entries, so rows that become equal are both kept.
  void Save() override {
    std::vector<std::string> entries = Entries(list_);
    if (list_kind_ == SettingsList::kPaths) {
      for (std::string& entry : entries) entry = WithoutTrailingSlash(entry);
    }
    context_.store->ReplaceList(list_kind_, entries);
  }

 private:
  // A root folder is kept without a trailing '/', except "/" itself.
  static std::string WithoutTrailingSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // "/music//" comes out as "/music" and "//" as "/". An empty string stays empty, since the
    // size is tested before the last character is read.
    return folder;
  }

  ConfigurationContext context_;
  // Chosen once in the constructor and used again by Save, so a page writes to the list it was
  // read from.
  SettingsList list_kind_;
  QListWidget* list_;
};

// The Albums and Tracks pages: one question, two answers, one number.
class SchemePage : public ConfigurationPage {
 public:
  // Picks the setting from the page id, then shows its value as two radio buttons. The first
  // answer stands for 0 and the second for 1. With any other value neither button starts out
  // checked.
  SchemePage(QWidget* parent, const ConfigurationContext& context,
             ConfigurationPageId id)
      : ConfigurationPage(parent, id), context_(context) {
    const bool albums = id == ConfigurationPageId::kAlbums;
    // The field and the store name are chosen as a pair under the same condition, so Save needs no
    // knowledge of which page it is on.
    member_ = albums ? &Settings::scheme_album : &Settings::scheme_track;
    name_ = albums ? "SchemeAlbum" : "SchemeTrack";
    const int32_t value = context_.settings->*member_;
    if (albums) {
      AddStatic(
          this, -1,
          QT_TRANSLATE_NOOP("vellumix::ConfigurationPages",
                            "Do all your albums contain the artist name\n"
                            "  eg. Nirvana - 1991 - Nevermind\n\n\t\tOR\n\n"
                            "Do you have albums in an Artist directory\n"
                            "  eg. Nirvana \\ 1991 - Nevermind"),
          10, 1, 170, 60);
      AddGroup(this, 501,
               QT_TRANSLATE_NOOP("vellumix::ConfigurationPages",
                                 "What format are your album directories?"),
               12, 70, 161, 45);
      // This button needs no member: Save looks at the second answer and takes 0 when that one is
      // not checked.
      AddRadio(this, 502,
               QT_TRANSLATE_NOOP("vellumix::ConfigurationPages",
                                 "  Album title contains artist"),
               30, 84, 104, 12, value == 0);
      second_ = AddRadio(this, 503,
                         QT_TRANSLATE_NOOP("vellumix::ConfigurationPages",
                                           "  Albums nested under artist"),
                         30, 98, 104, 12, value == 1);
    } else {
      AddStatic(
          this, -1,
          QT_TRANSLATE_NOOP("vellumix::ConfigurationPages",
                            "Do your music files contain the Artist name?\n"
                            "  eg. Nirvana - 01 - Smells Like Teen Spirit.mp3"),
          10, 1, 150, 24);
      AddStatic(this, -1,
                QT_TRANSLATE_NOOP(
                    "vellumix::ConfigurationPages",
                    "If not, Vellumix will extract the Artist name from the "
                    "Album to display track titles."),
                8, 30, 150, 24);
      AddGroup(this, 501,
               QT_TRANSLATE_NOOP("vellumix::ConfigurationPages",
                                 "What format are your music tracks?"),
               12, 70, 161, 45);
      AddRadio(
          this, 502,
          QT_TRANSLATE_NOOP("vellumix::ConfigurationPages", "  Track# - Title"),
          30, 84, 104, 12, value == 0);
      second_ = AddRadio(this, 503,
                         QT_TRANSLATE_NOOP("vellumix::ConfigurationPages",
                                           "  Artist - Track# - Title"),
                         30, 98, 104, 12, value == 1);
    }
  }

  // Writes 1 when the second answer is checked and 0 otherwise, so the setting leaves this page as
  // one of those two numbers.
  void Save() override { Store(context_, name_, member_, Checked(second_)); }

 private:
  ConfigurationContext context_;
  // Points to scheme_album or scheme_track, and must stay in step with the store name beside it.
  int32_t Settings::*member_;
  const char* name_;
  QRadioButton* second_;
};

// Gathers settings kept in different ways: the numbers and the image name live in Settings and the
// store, the subscription identifier is read from and written to the store directly. The thumbnail
// size follows its check box, and the cover switch takes effect while the page is still open.
class CoversPage : public ConfigurationPage {
 public:
  CoversPage(QWidget* parent, const ConfigurationContext& context)
      : ConfigurationPage(parent, ConfigurationPageId::kCovers),
        context_(context) {
    const Settings& settings = *context_.settings;
    pic_show_ = AddCheck(
        this, 501,
        QT_TRANSLATE_NOOP("vellumix::ConfigurationPages", "Show album covers"),
        30, 2, 200, 12, settings.pic_show);
    thumb_show_ =
        AddCheck(this, 502,
                 QT_TRANSLATE_NOOP("vellumix::ConfigurationPages",
                                   "Show thumbnails when artist selected"),
                 30, 14, 130, 12, settings.thumb_show);
    size_label_ = AddStatic(
        this, 503,
        QT_TRANSLATE_NOOP("vellumix::ConfigurationPages", "Thumbnail size"), 55,
        30, 54, 12);
    // The edit field and its up-down control are one spin box here.
    thumb_size_ = Add(this, new QSpinBox(this), 504, 110, 28, 46, 12);
    // The range has to come before the value. A new spin box allows 0 to 99 and would cut a larger
    // stored size to 99.
    thumb_size_->setRange(kThumbSizeMin, kThumbSizeMax);
    thumb_size_->setValue(settings.thumb_size);
    thumb_size_->setGroupSeparatorShown(false);
    thumb_size_->setAccessibleName(size_label_->text());
    AddGroup(this, 506,
             QT_TRANSLATE_NOOP("vellumix::ConfigurationPages",
                               "When clicking on thumbnails"),
             12, 76, 161, 45);
    // Single click is stored as 1 and double click as 0. Save reads this button alone, so the
    // other one isn't kept.
    single_click_ = AddRadio(this, 507,
                             QT_TRANSLATE_NOOP("vellumix::ConfigurationPages",
                                               "Single click to open album"),
                             30, 88, 130, 12, settings.thumb_click == 1);
    AddRadio(this, 508,
             QT_TRANSLATE_NOOP("vellumix::ConfigurationPages",
                               "Double click to play"),
             30, 102, 130, 12, settings.thumb_click == 0);
    AddStatic(this, 509,
              QT_TRANSLATE_NOOP("vellumix::ConfigurationPages",
                                "Default name of images :"),
              30, 54, 80, 12);
    pic_name_ = Add(this, new QComboBox(this), 510, 110, 52, 60, 12);
    pic_name_->setEditable(true);
    // A typed name is used for this setting without joining the drop-down list when Enter is
    // pressed.
    pic_name_->setInsertPolicy(QComboBox::NoInsert);
    // The field counts characters while the limit is in bytes, so this is just a first bound: "é"
    // is one character here but two bytes in UTF-8. Save cuts the text again by bytes.
    pic_name_->lineEdit()->setMaxLength(static_cast<int>(kPicNameMaxBytes));
    for (const char* name :
         {"folder.jpg", "cover.jpg", "image.jpg", "front.jpg"}) {
      pic_name_->addItem(Text(name));
    }
    // Must follow the loop, because adding the first item to an empty box makes it current and
    // puts its text in the field. The stored name may be one that the list does not offer.
    pic_name_->setEditText(QString::fromStdString(settings.pic_name));
    pic_name_->setAccessibleName(Caption(QT_TRANSLATE_NOOP(
        "vellumix::ConfigurationPages", "Default name of images")));
    // Its edit field and drop-down list are read on their own.
    pic_name_->lineEdit()->setAccessibleName(pic_name_->accessibleName());
    pic_name_->view()->setAccessibleName(pic_name_->accessibleName());

    // The cover web service's access identifier: 20 letters and digits.
    AddStatic(
        this, 511,
        QT_TRANSLATE_NOOP("vellumix::ConfigurationPages", "Subscription ID :"),
        30, 124, 80, 12);
    subscription_ = Add(this, new QLineEdit(this), 512, 110, 122, 60, 12);
    subscription_->setMaxLength(20);
    subscription_->setAccessibleName(Caption(
        QT_TRANSLATE_NOOP("vellumix::ConfigurationPages", "Subscription ID")));
    subscription_->setAccessibleDescription(Caption(QT_TRANSLATE_NOOP(
        "vellumix::ConfigurationPages",
        "The cover service's access identifier: 20 letters and digits")));
    // Refuses other characters as they are typed. The pattern also matches nothing at all, so the
    // field can be cleared, and it does not demand the full length. The line edit doesn't take
    // ownership of a validator, so it is made the validator's parent.
    subscription_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[A-Za-z0-9]*")), subscription_));
    std::string subscription;
    // Settings isn't consulted for this value. If the read fails the field stays empty.
    if (context_.store->SettingAccess(Access::kRead, "SubscriptionId",
                                      &subscription)) {
      subscription_->setText(QString::fromStdString(subscription));
    }

    // Setting the check box above ran before any handler was connected, so the first state has to
    // be applied by hand.
    EnableSize(settings.thumb_show == 1);
    // The clicked signal comes from the user's action and not from setChecked, so filling the page
    // doesn't set this off. Memory changes before the callback runs, so the callback sees the new
    // state; the store follows in Save.
    connect(pic_show_, &QCheckBox::clicked, this, [this] {
      context_.settings->pic_show = Checked(pic_show_);
      // The callback is optional, and calling an empty std::function would throw.
      if (context_.pic_show_clicked) context_.pic_show_clicked();
    });
    connect(thumb_show_, &QCheckBox::clicked, this,
            [this] { EnableSize(thumb_show_->isChecked()); });
  }

  // Writes all the fields whether or not they were edited. The thumbnail size is saved even while
  // its control is disabled, so switching thumbnails off does not lose it.
  void Save() override {
    Store(context_, "PicShow", &Settings::pic_show, Checked(pic_show_));
    Store(context_, "ThumbShow", &Settings::thumb_show, Checked(thumb_show_));
    Store(context_, "ThumbSize", &Settings::thumb_size, thumb_size_->value());
    // The same shortened name goes to memory and to the store, so both agree when the text is over
    // the byte limit.
    std::string pic_name =
        CutText(pic_name_->currentText().toStdString(), kPicNameMaxBytes);
    context_.settings->pic_name = pic_name;
    context_.store->SettingAccess(Access::kWrite, "PicName", &pic_name);
    Store(context_, "ThumbClick", &Settings::thumb_click,
          Checked(single_click_));
    // Typed letters are stored in upper case, so "ab12" is written as "AB12".
    std::string subscription = subscription_->text().toUpper().toStdString();
    // Clearing the field removes the key instead of storing an empty string.
    if (subscription.empty()) {
      context_.store->RemoveValue("SubscriptionId");
    } else {
      context_.store->SettingAccess(Access::kWrite, "SubscriptionId",
                                    &subscription);
    }
  }

 private:
  // Disables the caption together with the spin box, so that both look unavailable.
  void EnableSize(bool enabled) {
    size_label_->setEnabled(enabled);
    thumb_size_->setEnabled(enabled);
  }

  ConfigurationContext context_;
  QCheckBox* pic_show_;
  QCheckBox* thumb_show_;
  QLabel* size_label_;
  QSpinBox* thumb_size_;
  QRadioButton* single_click_;
  QComboBox* pic_name_;
  QLineEdit* subscription_;
};

// Shows a set of independent switches. Some take effect in memory when the page is saved, the
// others are written to the store alone, so adding a switch means choosing between Store and
// StoreOnly.
class GeneralPage : public ConfigurationPage {
 public:
  GeneralPage(QWidget* parent, const ConfigurationContext& context)
      : ConfigurationPage(parent, ConfigurationPageId::kGeneral),
        context_(context) {
    const Settings& settings = *context_.settings;
    int32_t save_position = 0;
    // Read from the store because Save writes this value there and not to memory. Starting from 0
    // gives the box a defined state, unchecked, if there is nothing to read.
    context_.store->SettingAccess(Access::kRead, "SavePos", &save_position);
    enqueue_ = AddCheck(
        this, 501,
        QT_TRANSLATE_NOOP("vellumix::ConfigurationPages", "Enqueue by default"),
        30, 2, 124, 12, settings.enqueue);
    remove_the_ = AddCheck(this, 502,
                           QT_TRANSLATE_NOOP("vellumix::ConfigurationPages",
                                             "Remove 'The'  from artist name"),
                           30, 14, 200, 12, settings.remove_the);
    save_position_ = AddCheck(this, 503,
                              QT_TRANSLATE_NOOP("vellumix::ConfigurationPages",
                                                "Remember screen position"),
                              30, 26, 124, 12, save_position);
    min_tray_ = AddCheck(
        this, 504,
        QT_TRANSLATE_NOOP("vellumix::ConfigurationPages", "Minimize to tray"),
        30, 38, 124, 12, settings.min_tray);
    AddGroup(
        this, -1,
        QT_TRANSLATE_NOOP("vellumix::ConfigurationPages", "Cache information"),
        12, 60, 161, 68);
    AddStatic(this, -1,
              QT_TRANSLATE_NOOP(
                  "vellumix::ConfigurationPages",
                  "Vellumix can cache album data to speed up loading time. You "
                  "can hit Refresh (F5) later if you add more music."),
              30, 75, 130, 24);
    cache_ = AddCheck(
        this, 506,
        QT_TRANSLATE_NOOP("vellumix::ConfigurationPages", "Cache album list"),
        30, 108, 124, 12, settings.cache);
  }

  // The choice of helper matters for each line here: Store changes how the running program
  // behaves, StoreOnly doesn't.
  void Save() override {
    Store(context_, "Enqueue", &Settings::enqueue, Checked(enqueue_));
    Store(context_, "RemoveThe", &Settings::remove_the, Checked(remove_the_));
    Store(context_, "MinTray", &Settings::min_tray, Checked(min_tray_));
    // These two act at the next start only, so memory keeps its copy.
    StoreOnly(context_, "SavePos", Checked(save_position_));
    StoreOnly(context_, "Cache", Checked(cache_));
  }

 private:
  ConfigurationContext context_;
  QCheckBox* enqueue_;
  QCheckBox* remove_the_;
  QCheckBox* save_position_;
  QCheckBox* min_tray_;
  QCheckBox* cache_;
};

// Shows one number as three exclusive answers and writes it back through TrayAction. The
// constructor compares with plain 0 and 1, so those must stay in agreement with the enumerators
// that Save uses.
class TrayPage : public ConfigurationPage {
 public:
  TrayPage(QWidget* parent, const ConfigurationContext& context)
      : ConfigurationPage(parent, ConfigurationPageId::kTray),
        context_(context) {
    const int32_t action = context_.settings->tray_action;
    AddGroup(this, -1,
             QT_TRANSLATE_NOOP("vellumix::ConfigurationPages",
                               "Right clicking on tray icon should..."),
             12, 2, 161, 60);
    menu_ = AddRadio(
        this, 501,
        QT_TRANSLATE_NOOP("vellumix::ConfigurationPages", "Show popup menu"),
        30, 14, 140, 12, action == 0);
    album_ = AddRadio(this, 502,
                      QT_TRANSLATE_NOOP("vellumix::ConfigurationPages",
                                        "Play a random album"),
                      30, 26, 140, 12, action == 1);
    // Takes every value other than 0 and 1, so one answer is checked whatever was stored. A stored
    // 7, for instance, shows as random tracks and is saved as kRandomTracks.
    tracks_ = AddRadio(
        this, 503,
        QT_TRANSLATE_NOOP("vellumix::ConfigurationPages", "Play random tracks"),
        30, 38, 140, 12, action != 0 && action != 1);
  }

  void Save() override {
    // Starting from the present value means that the setting would be kept if no button were
    // checked. The buttons exclude one another, so at most one of the tests below replaces it.
    int32_t action = context_.settings->tray_action;
    if (menu_->isChecked())
      action = static_cast<int32_t>(TrayAction::kPopupMenu);
    if (album_->isChecked()) {
      action = static_cast<int32_t>(TrayAction::kRandomAlbum);
    }
    if (tracks_->isChecked()) {
      action = static_cast<int32_t>(TrayAction::kRandomTracks);
    }
    Store(context_, "TrayAction", &Settings::tray_action, action);
  }

 private:
  ConfigurationContext context_;
  QRadioButton* menu_;
  QRadioButton* album_;
  QRadioButton* tracks_;
};

}  // namespace

// Casting any int is well defined, because the enum has a fixed underlying type; an unknown id
// simply matches no case. The switch has no default, which lets a compiler warn when a new page id
// is left out.
ConfigurationPage* CreateConfigurationPage(
    int id, QWidget* parent, const ConfigurationContext& context) {
  switch (static_cast<ConfigurationPageId>(id)) {
    case ConfigurationPageId::kFormats:
      return new FormatsPage(parent, context);
    case ConfigurationPageId::kPaths:
    // These two ids share a class, so the id is passed on for the constructor to choose the list
    // and the texts.
    case ConfigurationPageId::kSpecial:
      return new FolderListPage(parent, context,
                                static_cast<ConfigurationPageId>(id));
    case ConfigurationPageId::kAlbums:
    case ConfigurationPageId::kTracks:
      return new SchemePage(parent, context,
                            static_cast<ConfigurationPageId>(id));
    case ConfigurationPageId::kCovers:
      return new CoversPage(parent, context);
    case ConfigurationPageId::kGeneral:
      return new GeneralPage(parent, context);
    case ConfigurationPageId::kTray:
      return new TrayPage(parent, context);
  }
  // Reached for ids outside the enum, such as 0; the caller has to test for null before using the
  // page.
  return nullptr;
}

}  // namespace vellumix
