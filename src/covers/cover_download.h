// SPDX-License-Identifier: GPL-3.0-or-later
// One cover download: a search at one source, the picture of the best fit,
// and saving it into the album folder. It reports what happens; a dialog
// shows it.
#ifndef VELLUMIX_COVERS_COVER_DOWNLOAD_H_
#define VELLUMIX_COVERS_COVER_DOWNLOAD_H_

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <memory>
#include <string>

#include "covers/cover_sources.h"
#include "library/temp_folder.h"

namespace vellumix {

// A saved cover is at least this large on each side.
inline constexpr int kMinSavedCoverSide = 100;

class CoverDownload : public QObject {
  Q_OBJECT

 public:
  // `temp_file` is the CoverTempFile that keeps the last answer.
  CoverDownload(std::unique_ptr<CoverSource> source, std::string temp_file,
                QObject* parent = nullptr);
  ~CoverDownload() override;

  // Asks nothing while the CoverTempFile's folder is not ours alone:
  // tempFolderRefused then follows.
  void Start(const CoverQuery& query);
  // Ends every transfer; nothing is reported afterwards.
  void Stop();

  // Whether the picture download has begun.
  bool downloading() const { return downloading_; }
  // The picture shown, null until one arrived.
  const QImage& picture() const { return picture_; }
  // The address the "Wrong Cover?" link opens: the album's page, else the
  // service's site; only http or https, else empty.
  QString page_address() const;

  // Writes the picture's bytes as `pic_name` into `folder`, replacing the
  // old file atomically. False, and nothing changed, without a picture of
  // at least kMinSavedCoverSide on each side, for a name that is not a
  // plain file name, or when the write failed.
  bool Save(const std::string& folder, const std::string& pic_name) const;

 Q_SIGNALS:
  void searching();
  void downloadStarted();
  void progressed(qint64 received, qint64 total);
  // Nothing fits: the link to the service's site.
  void noMatch(const QString& link_text, const QString& address);
  // The picture is the service's placeholder, or no picture.
  void noImage(const QString& link_text, const QString& address);
  void pictureShown(int width, int height);
  void failed();
  // The folder of the CoverTempFile is not one the program uses (see
  // CheckTempFolder); nothing was written there.
  void tempFolderRefused(vellumix::TempFolderState state);

 private:
  void OnPicture(const QByteArray& bytes);

  std::unique_ptr<CoverSource> source_;
  std::string temp_file_;
  bool downloading_ = false;
  bool stopped_ = false;
  QString page_address_;
  QByteArray bytes_;
  QImage picture_;
};

}  // namespace vellumix

#endif  // VELLUMIX_COVERS_COVER_DOWNLOAD_H_
