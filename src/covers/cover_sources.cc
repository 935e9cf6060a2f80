// SPDX-License-Identifier: GPL-3.0-or-later
#include "covers/cover_sources.h"

#include <QTimer>
#include <QUrlQuery>

#include "common/atomic_file.h"
#include "common/path.h"
#include "covers/cover_answers.h"
#include "covers/cover_ranking.h"
#include "library/temp_folder.h"

namespace vellumix {
namespace {

// MusicBrainz knows of release groups without art; a few more are tried.
constexpr size_t kMaxPictureTries = 3;

// Both strings go in as they stand, so `target` must hold no blank or line break: the storefront
// source checks the picture's address first, and StorefrontSearchRequest encodes the identifier.
// The empty line at the end completes the request.
QByteArray HttpRequest(const std::string& target, const std::string& host) {
  return QByteArray("GET ") + QByteArray::fromStdString(target) +
         " HTTP/1.0\r\nUser-Agent: Vellumix\r\nHost: " +
         QByteArray::fromStdString(host) +
         "\r\nConnection: Close\r\nAccept: text/*,image/*,*/*\r\n\r\n";
}

bool StartsWithWww(const std::string& host) {
  return host.size() > 4 && host.compare(0, 4, "www.") == 0;
}

// "www.shop.example" gives the service host "webservices.shop.example"; a
// host of another form (a mirror, a test server) serves both itself.
std::string ServiceHost(const std::string& storefront) {
  return StartsWithWww(storefront) ? "webservices." + storefront.substr(4)
                                   : storefront;
}

// Encodes everything except ASCII letters, digits and "-._~". An "&" in a title therefore cannot
// start a new query item, and a "+" is not read as a blank.
std::string QueryValue(const std::string& text) {
  return QString::fromUtf8(
             QUrl::toPercentEncoding(QString::fromStdString(text)))
      .toStdString();
}

// Runs two transfers in turn over one connection object: the search, then the picture.
// `downloading_` says which of them a signal belongs to. The search answer is parsed for a picture
// address, which the image server is then asked for.
class StorefrontSource : public CoverSource {
 public:
  StorefrontSource(std::string host, const CoverServers& servers,
                   std::string temp_file)
      : host_(std::move(host)),
        servers_(servers),
        temp_file_(std::move(temp_file)),
        exchange_(servers.limits, this) {
    connect(&exchange_, &RawHttpGet::connected, this, [this] {
      // The picture's connection raises the same signal, but by then downloading() has been
      // announced.
      if (!downloading_) Q_EMIT searching();
    });
    connect(&exchange_, &RawHttpGet::progressed, this,
            [this](qint64 received, qint64 total) {
              // Progress is passed on for the picture only; the search answer's bytes are not
              // reported.
              if (downloading_) Q_EMIT progressed(received, total);
            });
    connect(&exchange_, &RawHttpGet::finished, this,
            &StorefrontSource::OnFinished);
  }

  QString SiteName() const override { return QString::fromStdString(host_); }
  QString SiteAddress() const override {
    return QStringLiteral("http://") + QString::fromStdString(host_);
  }

  // Each object serves one search: `downloading_` is not set back, so the answer to a second
  // search would be taken for a picture.
  void Start(const CoverQuery& query) override {
    exchange_.Start(ServiceHost(host_),
                    StorefrontSearchRequest(host_, servers_.subscription_id,
                                            EncodeKeywords(query.folder_name)),
                    kSearchAnswerLimit);
  }

 private:
  // Called once for the search and, if that gave a usable address, again for the picture. Each
  // path either emits one of the closing signals or starts the second transfer.
  void OnFinished(const FetchResult& result) {
    if (!result.ok) {
      Q_EMIT failed();
      return;
    }
    if (downloading_) {
      // Passed on unexamined; an empty body tells the receiver that there is no picture.
      Q_EMIT pictureArrived(result.body);
      return;
    }
    // Kept only where the program keeps its files; the picture's turn
    // reports a folder that is not.
    if (CheckTempFolder(FolderOfPath(temp_file_)) == TempFolderState::kUsable) {
      // The file is only a copy. The answer is parsed from memory below, so the search goes on
      // whether or not the copy was written.
      WriteFileAtomically(temp_file_, result.body.toStdString(),
                          kPrivateFileMode);
    }
    const StorefrontAnswer answer = ReadStorefrontAnswer(std::string_view(
        result.body.constData(), static_cast<size_t>(result.body.size())));
    // The address goes into a request line as it stands: only plain
    // printable bytes may.
    if (!answer.found || !IsRequestTarget(answer.image_address)) {
      Q_EMIT noMatch();
      return;
    }
    // Must be set before the second Start, so that all signals of that transfer count as the
    // picture's.
    downloading_ = true;
    Q_EMIT downloading(QString::fromStdString(answer.page_address));
    exchange_.Start(servers_.image_server,
                    HttpRequest(answer.image_address, servers_.image_server),
                    kPictureAnswerLimit);
  }

  std::string host_;
  CoverServers servers_;
  std::string temp_file_;
  RawHttpGet exchange_;
  bool downloading_ = false;
};

// Searches that answer with a list of albums as JSON, and pictures fetched
// from the best ones.
class ListSource : public CoverSource {
 public:
  // Search and picture have a WebFetch each, so every signal reaches its own handler and no flag
  // is needed to tell them apart. The picture's connected signal is left unconnected, which keeps
  // searching() to the first step.
  ListSource(CoverNetwork* network, const CoverServers& servers)
      : servers_(servers),
        search_(network, servers.limits, this),
        picture_(network, servers.limits, this) {
    connect(&search_, &WebFetch::connected, this, &CoverSource::searching);
    connect(&search_, &WebFetch::finished, this, &ListSource::OnSearched);
    connect(&picture_, &WebFetch::progressed, this, &CoverSource::progressed);
    connect(&picture_, &WebFetch::finished, this, &ListSource::OnPicture);
  }

 protected:
  // Turns the body of a search answer into candidates. It is called only for status 200, and the
  // order it returns breaks ties in the ranking.
  virtual std::vector<CoverCandidate> ReadAnswer(
      const QByteArray& body) const = 0;
  // Whether a picture answer of `status` means: try the next album.
  virtual bool TryNextOn(int status) const = 0;

  // The last step of a subclass's Start. The album is kept because the ranking needs it when the
  // answer arrives.
  void Search(const QUrl& url, const AlbumName& album) {
    album_ = album;
    search_.Start(url, kSearchAnswerLimit, "application/json");
  }

  // A copy, from which the subclasses build their addresses.
  const CoverServers servers_;

 private:
  void OnSearched(const FetchResult& result) {
    // A transfer can succeed and still carry an error status such as 503; both cases count as a
    // failed search.
    if (!result.ok || result.status != 200) {
      Q_EMIT failed();
      return;
    }
    ranked_ = RankCandidates(album_, ReadAnswer(result.body));
    // Erasing after the ranking keeps the order. The list ends up empty when no album was offered,
    // none was close enough, or none had a web address for its picture; all three are reported as
    // no match.
    std::erase_if(ranked_, [](const CoverCandidate& candidate) {
      return !IsWebAddress(candidate.picture_address);
    });
    if (ranked_.empty()) {
      Q_EMIT noMatch();
      return;
    }
    FetchPicture(0);
  }

  // `index` must lie within `ranked_`. It is stored so that OnPicture knows which album to try
  // next.
  void FetchPicture(size_t index) {
    tried_ = index;
    // Announced once: when a later album supplies the picture, the page shown remains that of the
    // best fit.
    if (index == 0) {
      Q_EMIT downloading(QString::fromStdString(ranked_[index].page_address));
    }
    picture_.Start(QUrl(QString::fromStdString(ranked_[index].picture_address)),
                   kPictureAnswerLimit, "image/*");
  }

  void OnPicture(const FetchResult& result) {
    if (!result.ok) {
      Q_EMIT failed();
      return;
    }
    // With a limit of three, a miss at index 0 or 1 moves on and one at index 2 ends the attempts;
    // with two albums, index 1 is the last.
    if (result.status != 200 && TryNextOn(result.status) &&
        tried_ + 1 < std::min(ranked_.size(), kMaxPictureTries)) {
      FetchPicture(tried_ + 1);
      return;
    }
    // Any other status becomes an empty picture, meaning the service has none, while failed() is
    // kept for transfers that broke off.
    Q_EMIT pictureArrived(result.status == 200 ? result.body : QByteArray());
  }

  WebFetch search_;
  WebFetch picture_;
  AlbumName album_;
  std::vector<CoverCandidate> ranked_;
  size_t tried_ = 0;
};

// Asks for release groups by title and, if known, artist. The search goes to one server and the
// pictures come from the cover art server, which may have none for a group; hence the further
// tries.
class MusicBrainzSource : public ListSource {
 public:
  MusicBrainzSource(CoverNetwork* network, const CoverServers& servers)
      : ListSource(network, servers), network_(network) {}

  QString SiteName() const override {
    return QStringLiteral("musicbrainz.org");
  }
  QString SiteAddress() const override {
    return QString::fromStdString(servers_.musicbrainz);
  }

  void Start(const CoverQuery& query) override {
    if (query.album.album.empty()) {
      // Sent from the event loop, so the caller gets noMatch only after Start has returned. With
      // `this` as context, nothing is sent if the source is gone by then.
      QTimer::singleShot(0, this, &CoverSource::noMatch);
      return;
    }
    // Two layers of escaping follow, and their order matters: first for the Lucene phrase, then
    // for the URL. "AC/DC" becomes "AC\/DC" and finally "AC%5C%2FDC".
    std::string lucene =
        "releasegroup:\"" + EscapeLucene(query.album.album) + "\"";
    if (!query.album.artist.empty()) {
      lucene += " AND artist:\"" + EscapeLucene(query.album.artist) + "\"";
    }
    QUrl url(QString::fromStdString(servers_.musicbrainz) +
             QStringLiteral("/ws/2/release-group/"));
    QUrlQuery items;
    items.addQueryItem(QStringLiteral("query"),
                       QString::fromStdString(QueryValue(lucene)));
    items.addQueryItem(QStringLiteral("fmt"), QStringLiteral("json"));
    items.addQueryItem(QStringLiteral("limit"), QStringLiteral("10"));
    url.setQuery(items);
    const AlbumName album = query.album;
    // Waits for the delay in milliseconds that the network object returns. The URL and album are
    // captured by value because `query` is only a reference and may be gone when the timer fires.
    QTimer::singleShot(network_->BookMusicBrainzRequest(), this,
                       [this, url, album] { Search(url, album); });
  }

 private:
  std::vector<CoverCandidate> ReadAnswer(
      const QByteArray& body) const override {
    return ReadMusicBrainzAnswer(
        std::string_view(body.constData(), static_cast<size_t>(body.size())),
        servers_.musicbrainz, servers_.cover_art);
  }
  // A 404 means that this release group has no art; another error status would not improve with
  // the next album.
  bool TryNextOn(int status) const override { return status == 404; }

  // Not owned; Start needs it to book the request.
  CoverNetwork* network_;
};

class DeezerSource : public ListSource {
 public:
  using ListSource::ListSource;

  QString SiteName() const override { return QStringLiteral("www.deezer.com"); }
  QString SiteAddress() const override {
    return QStringLiteral("https://www.deezer.com");
  }

  void Start(const CoverQuery& query) override {
    if (query.album.album.empty()) {
      QTimer::singleShot(0, this, &CoverSource::noMatch);
      return;
    }
    // The value is wrapped in quotes, so a quote inside would end it early: 12" Mixes is sent as
    // "12 Mixes".
    const auto quoted = [](std::string text) {
      std::erase(text, '"');
      return "\"" + text + "\"";
    };
    std::string q = "album:" + quoted(query.album.album);
    if (!query.album.artist.empty()) {
      q = "artist:" + quoted(query.album.artist) + " " + q;
    }
    QUrl url(QString::fromStdString(servers_.deezer) +
             QStringLiteral("/search/album"));
    QUrlQuery items;
    items.addQueryItem(QStringLiteral("q"),
                       QString::fromStdString(QueryValue(q)));
    items.addQueryItem(QStringLiteral("limit"), QStringLiteral("25"));
    url.setQuery(items);
    // Sent at once, without the booking that MusicBrainz requests go through.
    Search(url, query.album);
  }

 private:
  std::vector<CoverCandidate> ReadAnswer(
      const QByteArray& body) const override {
    return ReadDeezerAnswer(
        std::string_view(body.constData(), static_cast<size_t>(body.size())));
  }
  // The best fit's answer is final, whatever its status.
  bool TryNextOn(int) const override { return false; }
};

}  // namespace

std::vector<std::string> CoverSourceNames(
    const std::vector<std::string>& storefronts) {
  std::vector<std::string> names = {kMusicBrainzName, kDeezerName};
  for (const std::string& host : storefronts) {
    // A host spelled like a built-in name is skipped, since MakeCoverSource would return the
    // built-in service for it. Repeated hosts are kept.
    if (!host.empty() && host != kMusicBrainzName && host != kDeezerName) {
      names.push_back(host);
    }
  }
  return names;
}

// Any name other than the two built-in ones is taken as a storefront host, even one not in the
// list. `network` serves only the list sources, `temp_file` only the storefront.
std::unique_ptr<CoverSource> MakeCoverSource(const std::string& name,
                                             const CoverServers& servers,
                                             CoverNetwork* network,
                                             const std::string& temp_file) {
  if (name == kMusicBrainzName) {
    return std::make_unique<MusicBrainzSource>(network, servers);
  }
  if (name == kDeezerName) {
    return std::make_unique<DeezerSource>(network, servers);
  }
  return std::make_unique<StorefrontSource>(name, servers, temp_file);
}

// `keywords` is inserted unencoded and must already have the form that EncodeKeywords gives. The
// Host header names the same service host that StorefrontSource connects to.
QByteArray StorefrontSearchRequest(const std::string& storefront_host,
                                   const std::string& subscription_id,
                                   const std::string& keywords) {
  // The identifier comes from the settings file: nothing in it may end the
  // request line.
  const std::string id = QueryValue(subscription_id);
  return HttpRequest(
      "/onca/xml?Service=AWSECommerceService&SubscriptionId=" + id +
          "&Operation=ItemSearch&SearchIndex=Music"
          "&Keywords=" +
          keywords + "&ResponseGroup=Small,Images",
      ServiceHost(storefront_host));
}

}  // namespace vellumix
