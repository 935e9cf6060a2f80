// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/cover_download_dialog.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

#include "common/path.h"
#include "common/shell.h"
#include "covers/cover_answers.h"
#include "covers/cover_download.h"
#include "dialogs/dialog_units.h"
#include "dialogs/hyperlink.h"

namespace vellumix {
namespace {

// The character height of the font that the links' pixel sizes were made
// for: the links keep their size beside the dialog's own font.
constexpr int kLayoutFontHeight = 13;

// Gives the fallback when the value can't be read, is empty, or should be a web address and isn't
// one. Trailing slashes are removed from an address, so one that ends in two loses both. The empty
// test comes first, which is why looking at the last character is valid.
std::string ReadText(const SettingsStore& store, const char* name,
                     std::string fallback, bool web_address) {
  std::string value;
  if (!store.SettingAccess(Access::kRead, name, &value) || value.empty() ||
      (web_address && !IsWebAddress(value))) {
    return fallback;
  }
  while (web_address && value.back() == '/') value.pop_back();
  return value;
}

}  // namespace

// A new CoverServers already holds the default servers, and each is passed as the fallback for its
// own setting. A missing or unusable entry therefore leaves that default in place.
CoverServers ReadCoverServers(const SettingsStore& store) {
  CoverServers servers;
  servers.musicbrainz =
      ReadText(store, "MusicBrainzServer", servers.musicbrainz, true);
  servers.cover_art =
      ReadText(store, "CoverArtServer", servers.cover_art, true);
  servers.deezer = ReadText(store, "DeezerServer", servers.deezer, true);
  // Read as plain text: it is neither tested as a web address nor stripped of trailing slashes.
  servers.image_server =
      ReadText(store, "ImageServer", servers.image_server, false);
  // Has no default, so an empty string here means that no identifier is stored.
  servers.subscription_id = ReadText(store, "SubscriptionId", {}, false);
  return servers;
}

// Builds the controls, picks the source, connects the download's signals to them and starts the
// search. The signals then drive the status line, bar, picture and link until one of the ending
// paths calls Finish. The order matters: the handlers use widgets created earlier, and Start comes
// last so that no signal is missed.
CoverDownloadDialog::CoverDownloadDialog(QWidget* owner,
                                         const CoverDownloadContext& context,
                                         const CoverServers& servers)
    : QDialog(owner,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      context_(context),
      units_(font()) {
  const DialogUnits& units = units_;
  setFixedSize(units.Size(190, 220));
  const std::string folder_name = NameOfPath(context_.album_folder);
  setWindowTitle(folder_name.empty() ? tr("Get Album Cover")
                                     : QString::fromStdString(folder_name));

  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("status"));
  status_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  status_->setLineWidth(1);
  status_->setAccessibleName(tr("Search status"));
  units.Place(status_, 5, 5, 180, 10);
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("progress"));
  progress_->setTextVisible(false);
  progress_->setAccessibleName(tr("Download progress"));
  // A range of 0 to 1 at value 0 draws an empty bar. The range 0 to 0, used further down, makes Qt
  // show a busy indicator instead.
  progress_->setRange(0, 1);
  progress_->setValue(0);
  units.Place(progress_, 5, 18, 180, 6);
  auto* frame = new QGroupBox(this);
  units.Place(frame, 5, 26, 180, 160);
  // Puts the frame beneath its siblings, so it can't cover a control that shares its area.
  frame->lower();
  // The picture fills the frame, stretched, its aspect not kept.
  picture_ = new QLabel(frame);
  picture_->setObjectName(QStringLiteral("picture"));
  picture_->setScaledContents(true);
  picture_->setGeometry(frame->contentsRect());
  picture_->setAccessibleName(tr("Cover found"));

  const std::vector<std::string> names =
      CoverSourceNames(context_.store.ReadList(SettingsList::kStorefronts));
  sources_ = new QComboBox(this);
  sources_->setObjectName(QStringLiteral("sources"));
  sources_->setEditable(true);
  sources_->setInsertPolicy(QComboBox::NoInsert);
  sources_->setAccessibleName(tr("Cover source"));
  sources_->setAccessibleDescription(
      tr("Choose another source to search it for the cover"));
  // Its edit field and drop-down list are read on their own.
  sources_->lineEdit()->setAccessibleName(sources_->accessibleName());
  sources_->view()->setAccessibleName(sources_->accessibleName());
  for (const std::string& name : names) {
    sources_->addItem(QString::fromStdString(name));
  }
  std::string chosen;
  context_.store.SettingAccess(Access::kRead, "WWWServer", &chosen);
  const int index =
      sources_->findText(QString::fromStdString(chosen), Qt::MatchExactly);
  // findText gives -1 when the stored name is missing or no longer offered, and the first source
  // is then used.
  sources_->setCurrentIndex(index < 0 ? 0 : index);
  // Kept to build the source below and to tell a real switch from choosing the same entry again.
  source_name_ = sources_->currentText().toStdString();
  const QRect combo = units.Rect(56, 200, 78, 70);
  // Position and width come from the rectangle above, but the height is that of a 14-unit row, the
  // same as the buttons beside it.
  sources_->setGeometry(combo.x(), combo.y(), combo.width(),
                        units.Rect(0, 0, 0, 14).height());
  // Lets eventFilter see Enter before the edit field handles it.
  sources_->lineEdit()->installEventFilter(this);
  connect(sources_, &QComboBox::activated, this,
          &CoverDownloadDialog::OnSourceActivated);

  save_ = new QPushButton(tr("Save"), this);
  save_->setObjectName(QStringLiteral("save"));
  units.Place(save_, 8, 200, 40, 14);
  save_->setDefault(true);
  connect(save_, &QPushButton::clicked, this, &CoverDownloadDialog::accept);
  auto* cancel = new QPushButton(tr("Cancel"), this);
  cancel->setObjectName(QStringLiteral("cancel"));
  units.Place(cancel, 142, 200, 40, 14);
  connect(cancel, &QPushButton::clicked, this, &CoverDownloadDialog::reject);

  status_->setText(
      tr("Connecting to %1...").arg(QString::fromStdString(source_name_)));
  download_ =
      new CoverDownload(MakeCoverSource(source_name_, servers, context_.network,
                                        context_.temp_file),
                        context_.temp_file, this);
  connect(download_, &CoverDownload::searching, this,
          [this] { status_->setText(tr("Connected...searching for cover")); });
  // The size isn't known yet, so the bar shows as busy until OnProgress learns a total.
  connect(download_, &CoverDownload::downloadStarted, this, [this] {
    status_->setText(tr("Downloading cover..."));
    progress_->setRange(0, 0);
  });
  connect(download_, &CoverDownload::progressed, this,
          &CoverDownloadDialog::OnProgress);
  connect(download_, &CoverDownload::failed, this, [this] {
    status_->setText(tr("Connection failed"));
    progress_->setRange(0, 1);
    progress_->setValue(0);
  });
  connect(download_, &CoverDownload::tempFolderRefused, this,
          [this](TempFolderState state) {
            status_->setText(TempFolderProblem(state));
            progress_->setRange(0, 1);
            progress_->setValue(0);
          });
  connect(download_, &CoverDownload::noMatch, this,
          [this](const QString& text, const QString& address) {
            status_->setText(tr("No match found"));
            ShowLink(96, 101, 16, text, address);  // amid the frame
          });
  connect(download_, &CoverDownload::noImage, this,
          [this](const QString& text, const QString& address) {
            progress_->setRange(0, 1);
            progress_->setValue(0);
            status_->setText(tr("No Image Available!"));
            ShowLink(96, 105, 16, text, address);
          });
  connect(download_, &CoverDownload::pictureShown, this,
          [this](int width, int height) {
            progress_->setRange(0, 1);
            progress_->setValue(1);
            picture_->setPixmap(QPixmap::fromImage(download_->picture()));
            // Below the frame, above the buttons.
            ShowLink(97, 188, 8, tr("Wrong Cover?"), download_->page_address());
            status_->setText(tr("%1 x %2").arg(width).arg(height));
          });
  // The folder's full name and the parts parsed from it both go into the search; the album scheme
  // tells the parser how the name is laid out.
  download_->Start({folder_name, ParseAlbumName(context_.album_folder,
                                                context_.scheme_album)});
}

CoverDownloadDialog::~CoverDownloadDialog() = default;

// The callers cast this to DownloadPhase, so 0 and 1 must remain meaningful values there. It is
// evaluated before Finish stops the download, and so tells what was going on when the user ended
// the dialog.
int CoverDownloadDialog::Phase() const {
  return download_->downloading() ? 1 : 0;
}

// A total of zero or less means that the size is unknown, and the bar shows as busy. Otherwise 300
// of 1200 bytes fills a quarter of it.
void CoverDownloadDialog::OnProgress(qint64 received, qint64 total) {
  if (total <= 0) {
    progress_->setRange(0, 0);
    return;
  }
  // Answers are bounded well below the range of an int.
  progress_->setRange(0, static_cast<int>(std::min<qint64>(total, INT32_MAX)));
  // Capped at the total, as a value outside the range would be ignored by the bar.
  progress_->setValue(static_cast<int>(std::min(received, total)));
}

// Shows one link at a time: the previous one is deleted first, and its connection goes with it.
// The x position is the centre of the text, not its left edge, and the address is kept for
// OpenLink.
void CoverDownloadDialog::ShowLink(int center_x, int y, int font_height,
                                   const QString& text,
                                   const QString& address) {
  delete link_;
  link_address_ = address;
  // Scales the size by the height of 8 dialog units. If those are 13 pixels, a size of 16 stays
  // 16; at 26 pixels it becomes 32. It never falls below 1.
  const int pixels =
      std::max(1, font_height * units_.Size(0, 8).height() / kLayoutFontHeight);
  link_ = CreateHyperlink(this, 0, 0, 0, 0, pixels, kLink, text.toStdString());
  // As wide as its text, a long host name included.
  const QSize size = link_->sizeHint();
  const QRect at = units_.Rect(center_x, y, 0, 0);
  // Centres the link and keeps it inside the dialog: a text 120 wide centred at 150 starts at 90.
  // One wider than the dialog starts at 0, and the inner max keeps the upper bound from dropping
  // below the lower, which std::clamp requires.
  const int x = std::clamp(at.x() - size.width() / 2, 0,
                           std::max(0, width() - size.width()));
  link_->setGeometry(x, at.y(), size.width(), size.height());
  connect(link_, &Hyperlink::commandSent, this, &CoverDownloadDialog::OpenLink);
}

// Following the link also ends the dialog, even when there is no shell or the address is turned
// down.
void CoverDownloadDialog::OpenLink() {
  if (finished_) return;
  // The address came from a web answer: only a web page is ever opened.
  if (context_.shell != nullptr && IsWebAddress(link_address_.toStdString())) {
    context_.shell->OpenUri(link_address_.toStdString());
  }
  Finish(static_cast<DownloadPhase>(Phase()));
}

void CoverDownloadDialog::OnSourceActivated(int index) {
  if (finished_ || index < 0) return;
  std::string name = sources_->itemText(index).toStdString();
  // An editable box activates its entry again on Enter; that is no switch.
  if (name == source_name_) return;
  // Stored before the dialog ends, because the next dialog made by RunCoverDownload reads its
  // source from this setting.
  context_.store.SettingAccess(Access::kWrite, "WWWServer", &name);
  Finish(DownloadPhase::kSourceChanged);
}

// Reached from the Save button and from Enter in the source field. A picture is saved if one has
// arrived; without one the dialog just ends with the current phase.
void CoverDownloadDialog::accept() {
  if (finished_) return;
  if (!download_->picture().isNull()) {
    download_->Save(context_.album_folder, context_.pic_name);
  }
  Finish(static_cast<DownloadPhase>(Phase()));
}

// Cancel and the Escape key come here, and the result is the same whether or not a download is
// running.
void CoverDownloadDialog::reject() {
  if (finished_) return;
  Finish(DownloadPhase::kNothingSaved);
}

// The single way out of the dialog. The flag is set before anything else happens, so a signal or
// close event caused by stopping or by done finds it set and can't end the dialog twice. The
// download is stopped before the modal loop returns.
void CoverDownloadDialog::Finish(DownloadPhase result) {
  if (finished_) return;
  finished_ = true;
  download_->Stop();
  done(static_cast<int>(result));
}

// The event is not passed on to QDialog, whose own handler would call reject and so replace the
// phase with kNothingSaved.
void CoverDownloadDialog::closeEvent(QCloseEvent* event) {
  event->accept();
  Finish(static_cast<DownloadPhase>(Phase()));
}

bool CoverDownloadDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == sources_->lineEdit() && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Enter is Save, whichever control has the focus.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      accept();
      // Swallows the key, so that the combo box doesn't also activate its entry.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Runs a new dialog for each source the user switches to, reading the servers again every time.
// Any result other than kSourceChanged ends the loop and is returned, and the old dialog is
// destroyed before the next one is built.
DownloadPhase RunCoverDownload(QWidget* owner,
                               const CoverDownloadContext& context) {
  for (;;) {
    CoverDownloadDialog dialog(owner, context, ReadCoverServers(context.store));
    const auto result = static_cast<DownloadPhase>(dialog.exec());
    if (result != DownloadPhase::kSourceChanged) return result;
  }
}

}  // namespace vellumix
