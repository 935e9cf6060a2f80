// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/configuration_dialog.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "dialogs/dialog_units.h"

namespace vellumix {
namespace {

// Shows a tree of captions beside one settings page at a time. Selecting a leaf runs
// OnCurrentItemChanged, which saves and deletes the open page through ClosePage and then creates
// the one whose id the item carries. OK, Cancel, Uninstall and closing the window all end in
// done(), so the open page is saved on each of these ways out and only the result differs.
// RunConfigurationDialog runs the dialog and returns that result.
constexpr int kPageIdRole = Qt::UserRole;

struct TreeEntry {
  const char* caption;
  ConfigurationPageId page;
  bool child;
};

// A child goes under the nearest entry above it that is not a child, so the first entry must not
// be one: "Formats", "Paths" and "Special Folders" land under "Music". A group repeats its first
// child's page id. The captions are only marked here; tr() translates them when the tree is
// filled.
constexpr TreeEntry kTreeEntries[] = {
    {QT_TRANSLATE_NOOP("vellumix::ConfigurationDialog", "Music"),
     ConfigurationPageId::kFormats, false},
    {QT_TRANSLATE_NOOP("vellumix::ConfigurationDialog", "Formats"),
     ConfigurationPageId::kFormats, true},
    {QT_TRANSLATE_NOOP("vellumix::ConfigurationDialog", "Paths"),
     ConfigurationPageId::kPaths, true},
    {QT_TRANSLATE_NOOP("vellumix::ConfigurationDialog", "Special Folders"),
     ConfigurationPageId::kSpecial, true},
    {QT_TRANSLATE_NOOP("vellumix::ConfigurationDialog", "Naming Scheme"),
     ConfigurationPageId::kAlbums, false},
    {QT_TRANSLATE_NOOP("vellumix::ConfigurationDialog", "Albums"),
     ConfigurationPageId::kAlbums, true},
    {QT_TRANSLATE_NOOP("vellumix::ConfigurationDialog", "Tracks"),
     ConfigurationPageId::kTracks, true},
    {QT_TRANSLATE_NOOP("vellumix::ConfigurationDialog", "Covers"),
     ConfigurationPageId::kCovers, false},
    {QT_TRANSLATE_NOOP("vellumix::ConfigurationDialog", "Tray"),
     ConfigurationPageId::kTray, false},
    {QT_TRANSLATE_NOOP("vellumix::ConfigurationDialog", "General"),
     ConfigurationPageId::kGeneral, false},
};

QPushButton* AddButton(QWidget* parent, const DialogUnits& units,
                       const QString& text, int id, int x, int y, int width,
                       int height) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::number(id));
  // QDialog makes its push buttons auto-default, so a focused Cancel or Uninstall would take
  // Enter; this leaves Enter to OK.
  button->setAutoDefault(false);
  units.Place(button, x, y, width, height);
  return button;
}

}  // namespace

ConfigurationPage::ConfigurationPage(QWidget* parent, ConfigurationPageId id)
    : QWidget(parent), id_(id) {
  setObjectName(QString::number(static_cast<int>(id)));
}

ConfigurationDialog::ConfigurationDialog(QWidget* owner, int first_page,
                                         ConfigurationContext context)
    : QDialog(owner), context_(std::move(context)) {
  setWindowTitle(tr("Configuration"));
  const DialogUnits units(font());
  setFixedSize(units.Size(300, 195));

  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("1001"));
  tree_->setHeaderHidden(true);
  tree_->setRootIsDecorated(true);
  tree_->setFrameShadow(QFrame::Sunken);
  tree_->setAccessibleName(tr("Pages"));
  units.Place(tree_, 6, 5, 90, 150);

  auto* frame = new QGroupBox(this);
  units.Place(frame, 103, 2, 190, 153);
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  units.Place(line, 0, 165, 300, 1);

  QPushButton* uninstall = AddButton(this, units, tr("Uninstall"),
                                     kUninstallButton, 45, 175, 34, 12);
  auto* icon = new QLabel(this);
  icon->setGeometry(QRect(units.Rect(6, 170, 0, 0).topLeft(), QSize(32, 32)));
  icon->setPixmap(windowIcon().pixmap(32, 32));
  icon->setAccessibleName(tr("Vellumix"));
  QPushButton* ok =
      AddButton(this, units, tr("OK"), kOkButton, 250, 173, 40, 14);
  ok->setDefault(true);
  QPushButton* cancel =
      AddButton(this, units, tr("Cancel"), kCancelButton, 208, 173, 40, 14);
  connect(ok, &QPushButton::clicked, this, &ConfigurationDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &ConfigurationDialog::reject);
  connect(uninstall, &QPushButton::clicked, this,
          [this] { done(static_cast<int>(DialogResult::kUninstall)); });

  QTreeWidgetItem* group = nullptr;
  for (const TreeEntry& entry : kTreeEntries) {
    auto* item =
        entry.child ? new QTreeWidgetItem(group) : new QTreeWidgetItem(tree_);
    item->setText(0, tr(entry.caption));
    item->setData(0, kPageIdRole, static_cast<int>(entry.page));
    if (!entry.child) group = item;
  }
  tree_->expandItem(tree_->topLevelItem(0));  // "Music"
  tree_->expandItem(tree_->topLevelItem(1));  // "Naming Scheme"
  connect(tree_, &QTreeWidget::currentItemChanged, this,
          &ConfigurationDialog::OnCurrentItemChanged);

  // The walk meets parents first, so a group is found before the child with the same id: kFormats
  // selects "Music", which then hands on to "Formats". The signal is already connected, so the
  // selection opens the page.
  for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
    if ((*it)->data(0, kPageIdRole).toInt() == first_page) {
      tree_->setCurrentItem(*it);
      return;
    }
  }
  // No page has that id: nothing is selected, and a focused tree would
  // select its first item by itself.
  ok->setFocus();
}

// Saves a page still open when done() never ran; as a child widget it would otherwise be deleted
// without Save().
ConfigurationDialog::~ConfigurationDialog() { ClosePage(); }

void ConfigurationDialog::OnCurrentItemChanged(QTreeWidgetItem* item) {
  if (item == nullptr) return;
  if (item->childCount() > 0) {
    // A group is never a page of its own: it hands on to its first child.
    QTreeWidgetItem* first = item->child(0);
    // Deferred until the tree has finished its own change of current item; the old page stays open
    // meanwhile. With `this` as context, the call is dropped if the dialog goes first.
    QTimer::singleShot(0, this,
                       [this, first] { tree_->setCurrentItem(first); });
    return;
  }
  ClosePage();
  page_ = CreateConfigurationPage(item->data(0, kPageIdRole).toInt(), this,
                                  context_);
  if (page_ == nullptr) return;
  // These are the dialog's coordinates, not the frame's: units 105 to 290 across lie within the
  // frame's 103 to 293.
  page_->setGeometry(DialogUnits(font()).Rect(105, 15, 185, 138));
  page_->show();
}

// Clearing page_ makes a second call do nothing, so done() followed by the destructor saves once.
void ConfigurationDialog::ClosePage() {
  if (page_ == nullptr) return;
  page_->Save();
  delete page_;
  page_ = nullptr;
}

void ConfigurationDialog::done(int result) {
  ClosePage();
  QDialog::done(result);
}

// Closing the window counts as OK; QDialog's own handler would reject instead.
void ConfigurationDialog::closeEvent(QCloseEvent* event) {
  event->accept();
  done(static_cast<int>(DialogResult::kOk));
}

// OK and Cancel end with QDialog's Accepted (1) and Rejected (0), so the cast relies on
// DialogResult using the same values.
DialogResult RunConfigurationDialog(QWidget* owner, int first_page,
                                    ConfigurationContext context) {
  ConfigurationDialog dialog(owner, first_page, std::move(context));
  return static_cast<DialogResult>(dialog.exec());
}

}  // namespace vellumix
