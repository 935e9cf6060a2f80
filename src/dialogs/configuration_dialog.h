// SPDX-License-Identifier: GPL-3.0-or-later
// The Configuration dialog: a tree of eight pages. Each page reads its
// settings when it is created and writes them when it is closed, which
// happens on a move to another page and whenever the dialog ends.
#ifndef VELLUMIX_DIALOGS_CONFIGURATION_DIALOG_H_
#define VELLUMIX_DIALOGS_CONFIGURATION_DIALOG_H_

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "settings/settings.h"
#include "settings/settings_load.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace vellumix {

class Prompter;

// Page ids, as the Options command and the scan name them.
enum class ConfigurationPageId : int {
  kFormats = 1910,
  kPaths = 1911,
  kSpecial = 1912,
  kAlbums = 1913,
  kTracks = 1914,
  kCovers = 1915,
  kGeneral = 1916,
  kTray = 1917,
};

// What the pages read and write. The dialog does not own any of it.
struct ConfigurationContext {
  const SettingsStore* store = nullptr;
  Settings* settings = nullptr;
  Prompter* prompter = nullptr;
  std::string* last_browse_folder = nullptr;
  // Called when "Show album covers" is clicked, after PicShow has changed.
  std::function<void()> pic_show_clicked;
};

class ConfigurationPage : public QWidget {
  Q_OBJECT

 public:
  ConfigurationPage(QWidget* parent, ConfigurationPageId id);

  ConfigurationPageId id() const { return id_; }

  // Writes the page's settings; called once, when the page closes.
  virtual void Save() = 0;

 private:
  ConfigurationPageId id_;
};

class ConfigurationDialog : public QDialog {
  Q_OBJECT

 public:
  // Control ids of the dialog's buttons double as its results.
  enum Button { kOkButton = 1, kCancelButton = 2, kUninstallButton = 501 };

  ConfigurationDialog(QWidget* owner, int first_page,
                      ConfigurationContext context);
  ~ConfigurationDialog() override;

  // The page shown, or null before the first selection.
  ConfigurationPage* current_page() const { return page_; }
  QTreeWidget* page_tree() const { return tree_; }

  // Closes the page, so that it writes its settings, then ends the dialog.
  void done(int result) override;
  void accept() override { done(static_cast<int>(DialogResult::kOk)); }
  void reject() override { done(static_cast<int>(DialogResult::kCancel)); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void OnCurrentItemChanged(QTreeWidgetItem* item);
  void ClosePage();

  ConfigurationContext context_;
  QTreeWidget* tree_;
  ConfigurationPage* page_ = nullptr;
};

// Creates the page with `id`, or null for an id that names no page.
ConfigurationPage* CreateConfigurationPage(int id, QWidget* parent,
                                           const ConfigurationContext& context);

// Shows the dialog modally at `first_page` and returns how it ended.
DialogResult RunConfigurationDialog(QWidget* owner, int first_page,
                                    ConfigurationContext context);

}  // namespace vellumix

#endif  // VELLUMIX_DIALOGS_CONFIGURATION_DIALOG_H_
