// SPDX-License-Identifier: GPL-3.0-or-later
// The view the left pane shows: the Tree, the List or the Jukebox, the
// default view kept in the settings, and the Go commands that move the
// tree to a root. It knows the models, not the panes: what they must do in
// answer goes out as a signal.
#ifndef VELLUMIX_APP_VIEW_SWITCHER_H_
#define VELLUMIX_APP_VIEW_SWITCHER_H_

#include <QModelIndex>
#include <QObject>
#include <QSize>
#include <functional>

#include "library/album_tree_model.h"
#include "library/contents.h"
#include "settings/settings.h"

namespace vellumix {

class BrowseController;
class CommandTable;

class ViewSwitcher : public QObject {
  Q_OBJECT

 public:
  struct Context {
    const SettingsStore* settings_store = nullptr;
    Settings* settings = nullptr;
    const AlbumTreeModel* tree = nullptr;
    ContentsModel* contents = nullptr;
    BrowseController* browse = nullptr;
    // The screen's size, which a stored splitter position is fitted to.
    std::function<QSize()> screen_size = [] { return QSize(); };
  };

  explicit ViewSwitcher(Context context, QObject* parent = nullptr);

  // The default view, the one shown.
  View view() const {
    return static_cast<View>(context_.settings->default_view);
  }

  void ShowTreeOrList(View view);
  void ShowJukebox();
  // The default view, as a library that is ready shows it.
  void ShowDefaultView();

  // Shows the album of store row `row` in the left pane, without selecting
  // it.
  void RevealAlbum(int row);

  // The three views and the Go menu's Back, Favorites, Latest and Music.
  void RegisterCommands(CommandTable* table);

 Q_SIGNALS:
  // The List view comes empty: no cover and no selected row of what it
  // showed.
  void listEmptied();
  // The List view (`list`) or the Tree view is to be the left pane.
  void paneWanted(bool list);
  // The splitter position changed: the panes are to be laid out.
  void layoutWanted();
  // The view shown is now `view`, for its check mark.
  void viewChanged(View view);
  // The Tree view is to scroll to `album`, its artist at the top; the List
  // view to store row `row`.
  void treeAlbumRevealed(const QModelIndex& album);
  void storeRowRevealed(int row);
  // The tree is to select `item` (none: no item).
  void treeItemWanted(const QModelIndex& item);

 private:
  // Keeps `view` as the default view, written to the settings when it
  // changes.
  void SetDefaultView(View view);

  Context context_;
};

}  // namespace vellumix

#endif  // VELLUMIX_APP_VIEW_SWITCHER_H_
