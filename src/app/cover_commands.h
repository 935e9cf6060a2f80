// SPDX-License-Identifier: GPL-3.0-or-later
// Get album cover and what follows a saved cover: the current album's
// thumbnails are loaded anew, or outside the thumbnails its cover is shown
// again. The download itself lives in the cover download dialog.
#ifndef VELLUMIX_APP_COVER_COMMANDS_H_
#define VELLUMIX_APP_COVER_COMMANDS_H_

#include <QObject>

#include "settings/settings.h"

class QWidget;

namespace vellumix {

class BrowseController;
class CommandTable;
class ContentsView;
class CoverDisplay;
class CoverNetwork;
class Shell;

class CoverCommands : public QObject {
  Q_OBJECT

 public:
  struct Context {
    QWidget* window = nullptr;  // the parent too
    const SettingsStore* settings_store = nullptr;
    const Settings* settings = nullptr;
    Shell* shell = nullptr;
    const BrowseController* browse = nullptr;
    ContentsView* contents = nullptr;
    CoverDisplay* cover = nullptr;
  };

  explicit CoverCommands(Context context);

  // The cover download for the current album; nothing without one.
  void GetAlbumCover();
  // A cover was saved into the current album's folder.
  void CoverSaved();
  // "Show album covers" was switched in the Options: it acts at once on
  // an album the list shows, outside the thumbnails.
  void CoverSettingChanged();

  void RegisterCommands(CommandTable* table);

 private:
  Context context_;
  CoverNetwork* network_ = nullptr;  // made at the first download
};

}  // namespace vellumix

#endif  // VELLUMIX_APP_COVER_COMMANDS_H_
