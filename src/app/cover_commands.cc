// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cover_commands.h"

#include <QWidget>

#include "app/browse_controller.h"
#include "app/command_table.h"
#include "app/commands.h"
#include "app/contents_view.h"
#include "app/cover_display.h"
#include "covers/cover_exchange.h"
#include "dialogs/cover_download_dialog.h"
#include "library/temp_folder.h"

namespace vellumix {

// Starts the cover download for the current album and then brings the display up to date.
// GetAlbumCover goes on to CoverSaved only when the dialog reports a saved picture. CoverSaved
// reloads thumbnails through the ContentsView or, outside the grid, has the CoverDisplay load the
// file again.
CoverCommands::CoverCommands(Context context)
    : QObject(context.window), context_(context) {}

void CoverCommands::RegisterCommands(CommandTable* table) {
  table->Register(kGetAlbumCover, [this] { GetAlbumCover(); });
}

void CoverCommands::GetAlbumCover() {
  const std::string& folder = context_.browse->current_album_folder();
  // Without an album there is no folder to save into.
  if (folder.empty()) return;
  if (network_ == nullptr) network_ = new CoverNetwork(this);
  const SettingsStore& store = *context_.settings_store;
  const CoverDownloadContext context{
      store,
      folder,
      context_.settings->pic_name,
      context_.settings->scheme_album,
      context_.shell,
      network_,
      TempFolder(store.program_name()) + "/temp.dat"};
  // Any other phase skips the refresh, so the picture on show stays.
  if (RunCoverDownload(context_.window, context) ==
      DownloadPhase::kPictureSaved) {
    CoverSaved();
  }
}

void CoverCommands::CoverSaved() {
  const std::string& folder = context_.browse->current_album_folder();
  ContentsView* view = context_.contents;
  if (!view->ShowsThumbnails()) {
    context_.cover->ShowAlbumCover(folder);
    return;
  }
  // The picture went into the current album's folder, whichever thumbnails
  // are selected.
  const ContentsModel* contents = view->contents();
  // The scan goes on past a match, so each row with this folder is reloaded; without a match
  // nothing changes.
  for (int row = 0; row < contents->size(); ++row) {
    if (contents->Item(row).record->folder_path == folder) {
      view->ReloadPicture(row);
    }
  }
}

void CoverCommands::CoverSettingChanged() {
  ContentsView* view = context_.contents;
  // Only the cover of an album the list shows.
  if (!view->ShowsThumbnails() && view->contents()->size() > 0) {
    // One call serves both switch positions: ShowAlbumCover closes the present cover first, then
    // loads one only if pic_show is 1.
    context_.cover->ShowAlbumCover(context_.browse->current_album_folder());
  }
}

}  // namespace vellumix
