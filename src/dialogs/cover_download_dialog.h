// SPDX-License-Identifier: GPL-3.0-or-later
// The "Get Album Cover" dialog: shows what a cover download reports, lets
// the user save the picture, follow the album's page or switch the source.
#ifndef VELLUMIX_DIALOGS_COVER_DOWNLOAD_DIALOG_H_
#define VELLUMIX_DIALOGS_COVER_DOWNLOAD_DIALOG_H_

#include <QDialog>
#include <QString>
#include <string>

#include "covers/cover_sources.h"
#include "dialogs/dialog_units.h"
#include "settings/settings.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace vellumix {

class CoverDownload;
class Hyperlink;
class Shell;

// The dialog's result. Stored nowhere; the window acts on it.
enum class DownloadPhase : int {
  kNothingSaved = 0,
  kPictureSaved = 1,  // or closed once the picture download had begun
  kSourceChanged = 2,
};

struct CoverDownloadContext {
  SettingsStore store;       // WWWServer, the Storefronts list, the servers
  std::string album_folder;  // the current album folder
  std::string pic_name;
  int scheme_album = 0;
  Shell* shell = nullptr;
  CoverNetwork* network = nullptr;
  std::string temp_file;  // the CoverTempFile
};

// The service addresses from the settings, each default where a value is
// missing or is no http or https address.
CoverServers ReadCoverServers(const SettingsStore& store);

class CoverDownloadDialog : public QDialog {
  Q_OBJECT

 public:
  enum Control {
    kSourceBox = 600,
    kStatusLine = 601,
    kProgressBar = 602,
    kLink = 603,
  };

  CoverDownloadDialog(QWidget* owner, const CoverDownloadContext& context,
                      const CoverServers& servers);
  ~CoverDownloadDialog() override;

  // The source searched, as its entry in the source list reads.
  const std::string& source_name() const { return source_name_; }
  Hyperlink* link() const { return link_; }

  // Save, and Enter.
  void accept() override;
  // Cancel, and Escape.
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnSourceActivated(int index);
  void OnProgress(qint64 received, qint64 total);
  // A link sized to its text, centred on `center_x`, its top at `y` (dialog
  // units); `font_height` in pixels of the layout's own font.
  void ShowLink(int center_x, int y, int font_height, const QString& text,
                const QString& address);
  void OpenLink();
  int Phase() const;
  void Finish(DownloadPhase result);

  CoverDownloadContext context_;
  DialogUnits units_;
  std::string source_name_;
  QLabel* status_ = nullptr;
  QLabel* picture_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QComboBox* sources_ = nullptr;
  QPushButton* save_ = nullptr;
  Hyperlink* link_ = nullptr;
  QString link_address_;
  CoverDownload* download_ = nullptr;
  bool finished_ = false;
};

// Opens the dialog for the album folder of `context`, again each time the
// source is switched. Returns the last result.
DownloadPhase RunCoverDownload(QWidget* owner,
                               const CoverDownloadContext& context);

}  // namespace vellumix

#endif  // VELLUMIX_DIALOGS_COVER_DOWNLOAD_DIALOG_H_
