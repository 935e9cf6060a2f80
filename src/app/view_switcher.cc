// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view_switcher.h"

#include "app/browse_controller.h"
#include "app/command_table.h"
#include "app/commands.h"
#include "settings/settings_load.h"

namespace vellumix {

ViewSwitcher::ViewSwitcher(Context context, QObject* parent)
    : QObject(parent), context_(std::move(context)) {}

void ViewSwitcher::ShowTreeOrList(View view) {
  Settings& settings = *context_.settings;
  if (this->view() == View::kJukebox) {
    // Back from jukebox: the splitter position saved at the last exit,
    // fitted to the screen as at a start.
    int32_t position = 0;
    context_.settings_store->SettingAccess(Access::kRead, "xSep", &position);
    settings.splitter_position =
        FitSplitterPosition(position, context_.screen_size());
    Q_EMIT treeItemWanted(QModelIndex());
  }
  const bool list = view == View::kList;
  if (list) {
    // The list empties: no cover, count or selected row of what it showed.
    Q_EMIT listEmptied();
    context_.contents->Reset(context_.contents->form());
    context_.browse->ListEmptied();
  }
  SetDefaultView(view);
  Q_EMIT paneWanted(list);
  Q_EMIT layoutWanted();
  Q_EMIT viewChanged(view);
}

void ViewSwitcher::ShowJukebox() {
  SetDefaultView(View::kJukebox);
  context_.settings->splitter_position = 0;
  Q_EMIT layoutWanted();
  Q_EMIT viewChanged(View::kJukebox);
  Q_EMIT treeItemWanted(context_.tree->MusicRoot());
}

void ViewSwitcher::ShowDefaultView() {
  switch (view()) {
    case View::kList:
      ShowTreeOrList(View::kList);
      break;
    case View::kJukebox:
      ShowJukebox();
      Q_EMIT treeItemWanted(context_.tree->MusicRoot());
      break;
    default:
      ShowTreeOrList(View::kTree);
      break;
  }
}

void ViewSwitcher::RevealAlbum(int row) {
  switch (view()) {
    case View::kTree:
      Q_EMIT treeAlbumRevealed(context_.tree->AlbumIndex(row));
      break;
    case View::kList:
      Q_EMIT storeRowRevealed(row);
      break;
    default:
      break;  // the Jukebox has no pane to show it in
  }
}

void ViewSwitcher::RegisterCommands(CommandTable* table) {
  table->Register(kTreeView, [this] { ShowTreeOrList(View::kTree); });
  table->Register(kListView, [this] { ShowTreeOrList(View::kList); });
  table->Register(kJukeboxView, [this] { ShowJukebox(); });
  table->Register(kBack, [this] {
    // One node deep: the last node whose thumbnails were shown.
    Q_EMIT treeItemWanted(context_.browse->back_item());
  });
  table->Register(kFavorites, [this] {
    Q_EMIT treeItemWanted(context_.tree->FavoritesRoot());
  });
  table->Register(
      kLatest, [this] { Q_EMIT treeItemWanted(context_.tree->LatestRoot()); });
  table->Register(kMusic, [this] {
    Q_EMIT treeItemWanted(QModelIndex());  // so that Music lists anew
    Q_EMIT treeItemWanted(context_.tree->MusicRoot());
  });
}

void ViewSwitcher::SetDefaultView(View view) {
  // A synced write, which can wait behind a track index going to disk: the
  // view that library-ready shows is already the one on file.
  const int32_t number = static_cast<int32_t>(view);
  if (context_.settings->default_view != number) {
    context_.settings_store->WriteNumber("DefaultView", number);
  }
  context_.settings->default_view = number;
}

}  // namespace vellumix
