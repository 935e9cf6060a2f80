// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pane_menus.h"

#include <QListView>
#include <QMenu>

#include "app/album_tree_view.h"
#include "app/browse_controller.h"
#include "app/command_table.h"
#include "app/contents_view.h"
#include "library/library_loader.h"

namespace vellumix {

// Routes the right clicks of four widgets to one handler, which first brings the tree selection or
// the current album in line with the click, then composes and pops up a menu. Each click builds a
// new menu, so it follows the list source and the enqueue setting of that moment. The four widgets
// must exist already, as they are used here at once.
PaneMenus::PaneMenus(Context context, QObject* parent)
    : QObject(parent), context_(context) {
  const auto wire = [this](QWidget* widget, MenuPane pane) {
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, this,
            [this, widget, pane](const QPoint& at) { Show(pane, widget, at); });
  };
  wire(context_.album_tree, MenuPane::kAlbumTree);
  wire(context_.album_list, MenuPane::kAlbumList);
  wire(context_.contents, MenuPane::kContentsList);
  wire(context_.status, MenuPane::kAlbumList);
}

QMenu* PaneMenus::Compose(MenuPane pane) const {
  // The items hold only the table's pointer, not this object, so the table must outlive the menu.
  const CommandTable* commands = context_.commands;
  return BuildContextMenu(
      pane, static_cast<int>(context_.browse->list_source()),
      context_.settings->enqueue, [commands](int id) { commands->Run(id); });
}

void PaneMenus::Show(MenuPane pane, QWidget* widget, const QPoint& at) {
  AlbumTreeView* tree = context_.album_tree;
  ContentsView* contents = context_.contents;
  if (pane == MenuPane::kAlbumTree) {
    if (context_.loader->LibraryBusy() > 0) return;  // no menu while scanning
    tree->SelectItem(tree->indexAt(at));
  } else if (pane == MenuPane::kContentsList && contents->ShowsThumbnails()) {
    const QModelIndex hit = contents->indexAt(at);
    if (!hit.isValid()) return;
    context_.browse->SetCurrentAlbum(
        contents->contents()->Item(hit.row()).record->folder_path);
  }
  QMenu* menu = Compose(pane);
  // popup() returns while the menu is still open, so the menu has to delete itself.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(widget->mapToGlobal(at));
}

}  // namespace vellumix
