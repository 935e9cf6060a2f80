// SPDX-License-Identifier: GPL-3.0-or-later
#include "covers/cover_download.h"

#include <QTimer>

#include "common/atomic_file.h"
#include "common/path.h"
#include "covers/cover_answers.h"
#include "covers/picture.h"

namespace vellumix {

// Runs one cover download from query to saved file, driven by the signals of its source. Start
// checks the temp folder and hands the query on; a picture that arrives goes to OnPicture, which
// writes it to the temp file, decodes it from there and keeps bytes and image for Save. Stop
// destroys the source, so Start must not follow it, while Save still works from what was kept.
CoverDownload::CoverDownload(std::unique_ptr<CoverSource> source,
                             std::string temp_file, QObject* parent)
    : QObject(parent),
      source_(std::move(source)),
      temp_file_(std::move(temp_file)) {
  connect(source_.get(), &CoverSource::searching, this,
          &CoverDownload::searching);
  connect(source_.get(), &CoverSource::downloading, this,
          [this](const QString& page_address) {
            downloading_ = true;
            page_address_ = page_address;
            Q_EMIT downloadStarted();
          });
  connect(source_.get(), &CoverSource::progressed, this,
          &CoverDownload::progressed);
  // source_ needs no null check here: Stop cuts these connections before it drops the source.
  connect(source_.get(), &CoverSource::noMatch, this, [this] {
    Q_EMIT noMatch(source_->SiteName(), source_->SiteAddress());
  });
  connect(source_.get(), &CoverSource::pictureArrived, this,
          &CoverDownload::OnPicture);
  connect(source_.get(), &CoverSource::failed, this, &CoverDownload::failed);
}

CoverDownload::~CoverDownload() { Stop(); }

void CoverDownload::Start(const CoverQuery& query) {
  const TempFolderState folder = CheckTempFolder(FolderOfPath(temp_file_));
  if (folder != TempFolderState::kUsable) {
    // Deferred to the event loop, so the signal comes after Start has returned. Stop may run in
    // between, hence the test of stopped_.
    QTimer::singleShot(0, this, [this, folder] {
      if (!stopped_) Q_EMIT tempFolderRefused(folder);
    });
    return;
  }
  source_->Start(query);
}

void CoverDownload::Stop() {
  if (stopped_) return;
  stopped_ = true;
  // Cut first, so that nothing the source emits while being destroyed is passed on.
  source_->disconnect(this);
  source_.reset();
}

QString CoverDownload::page_address() const {
  if (IsWebAddress(page_address_.toStdString())) return page_address_;
  // After Stop there is no source to ask for its site, and only the album's page can still be
  // given.
  if (source_ && IsWebAddress(source_->SiteAddress().toStdString())) {
    return source_->SiteAddress();
  }
  return {};
}

void CoverDownload::OnPicture(const QByteArray& bytes) {
  // Checked again: the folder may have been swapped while the answers came.
  const TempFolderState folder = CheckTempFolder(FolderOfPath(temp_file_));
  if (folder != TempFolderState::kUsable) {
    Q_EMIT tempFolderRefused(folder);
    return;
  }
  // Loaded back from the CoverTempFile, as every picture is loaded.
  PictureSize size;
  QImage image;
  if (!bytes.isEmpty() &&
      WriteFileAtomically(temp_file_, bytes.toStdString(), kPrivateFileMode)) {
    image = LoadPictureBitmap(temp_file_, PictureMode::kNatural, 0, &size);
  }
  // A picture one pixel wide is the service's way of saying it has none.
  if (image.isNull() || image.width() == 1) {
    Q_EMIT noImage(source_->SiteName(), page_address());
    return;
  }
  // Set together and only once the picture has decoded, so a refused answer leaves an earlier
  // picture and its bytes as a matching pair.
  bytes_ = bytes;
  picture_ = image;
  Q_EMIT pictureShown(image.width(), image.height());
}

bool CoverDownload::Save(const std::string& folder,
                         const std::string& pic_name) const {
  if (picture_.isNull() || picture_.width() < kMinSavedCoverSide ||
      picture_.height() < kMinSavedCoverSide) {
    return false;
  }
  if (folder.empty() || pic_name.empty() || pic_name == "." ||
      pic_name == ".." || pic_name.find('/') != std::string::npos) {
    return false;
  }
  // Writes the bytes as they arrived; the picture is not encoded again.
  return WriteFileAtomically(folder + "/" + pic_name, bytes_.toStdString());
}

}  // namespace vellumix
