// SPDX-License-Identifier: GPL-3.0-or-later
// The services a cover can come from, behind one small interface: each
// searches for the album, picks the best fit and fetches its picture.
#ifndef VELLUMIX_COVERS_COVER_SOURCES_H_
#define VELLUMIX_COVERS_COVER_SOURCES_H_

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "covers/cover_exchange.h"
#include "covers/cover_keywords.h"

namespace vellumix {

inline constexpr char kMusicBrainzName[] = "MusicBrainz";
inline constexpr char kDeezerName[] = "Deezer";

// Where the services are; each base address may point at a mirror.
struct CoverServers {
  std::string musicbrainz = "https://musicbrainz.org";    // "MusicBrainzServer"
  std::string cover_art = "https://coverartarchive.org";  // "CoverArtServer"
  std::string deezer = "https://api.deezer.com";          // "DeezerServer"
  std::string image_server = "images.amazon.com";         // "ImageServer"
  std::string subscription_id;                            // SubscriptionId
  TransferLimits limits;  // no setting: the program's own, shorter in tests
};

struct CoverQuery {
  std::string folder_name;  // the album folder's own name
  AlbumName album;
};

class CoverSource : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // The service's own site: the link offered when nothing fits.
  virtual QString SiteName() const = 0;
  virtual QString SiteAddress() const = 0;

  // Starts the search; one of noMatch, pictureArrived and failed ends it.
  virtual void Start(const CoverQuery& query) = 0;

 Q_SIGNALS:
  void searching();
  // The picture of the best fit is on its way; `page_address` is the
  // album's page at the service (may be empty).
  void downloading(const QString& page_address);
  void progressed(qint64 received, qint64 total);
  void noMatch();
  // The picture answer; empty when the service has no picture.
  void pictureArrived(const QByteArray& bytes);
  void failed();
};

// The entries of the source list: MusicBrainz, Deezer, then the storefront
// hosts.
std::vector<std::string> CoverSourceNames(
    const std::vector<std::string>& storefronts);

// The source that `name` (an entry of CoverSourceNames) stands for.
// `temp_file` keeps the storefront's search answer.
std::unique_ptr<CoverSource> MakeCoverSource(const std::string& name,
                                             const CoverServers& servers,
                                             CoverNetwork* network,
                                             const std::string& temp_file);

// The storefront exchange's search request for `storefront_host`.
QByteArray StorefrontSearchRequest(const std::string& storefront_host,
                                   const std::string& subscription_id,
                                   const std::string& keywords);

}  // namespace vellumix

#endif  // VELLUMIX_COVERS_COVER_SOURCES_H_
