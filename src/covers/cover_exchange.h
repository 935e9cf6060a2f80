// SPDX-License-Identifier: GPL-3.0-or-later
// The transfers of the cover download. Both kinds report by signals on the
// calling thread and never block it, name resolution included; each is
// bounded in size, ends after a time without progress and after a time in
// all.
#ifndef VELLUMIX_COVERS_COVER_EXCHANGE_H_
#define VELLUMIX_COVERS_COVER_EXCHANGE_H_

#include <QByteArray>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <cstdint>
#include <memory>
#include <string>

#include "covers/http_answer.h"

class QNetworkReply;
class QTcpSocket;

namespace vellumix {

inline constexpr uint64_t kSearchAnswerLimit = 4 << 20;
inline constexpr uint64_t kPictureAnswerLimit = 32 << 20;
inline constexpr int kIdleTimeoutMs = 15000;
// Covers are a few hundred kilobytes: a minute leaves room for a slow line
// and still ends a server that sends a byte now and then.
inline constexpr int kTransferDeadlineMs = 60000;

// How long one transfer may take, its redirects included: `idle_ms` without
// progress, `deadline_ms` in all.
struct TransferLimits {
  int idle_ms = kIdleTimeoutMs;
  int deadline_ms = kTransferDeadlineMs;
};

struct FetchResult {
  bool ok = false;  // false: no connection, cut short, too big, too slow
  int status = 0;   // the HTTP status code, 0 when none came
  QByteArray body;
};

// "name" or "name:port"; port 80 when none is given. False for a port that
// is no number from 1 to 65535.
bool SplitHostPort(const std::string& text, std::string* host, uint16_t* port);

// One plain HTTP exchange on a TCP connection: the request is sent as given,
// the answer read until the server closes.
class RawHttpGet : public QObject {
  Q_OBJECT

 public:
  explicit RawHttpGet(TransferLimits limits = {}, QObject* parent = nullptr);
  ~RawHttpGet() override;

  // `host` as SplitHostPort reads it.
  void Start(const std::string& host, const QByteArray& request,
             uint64_t body_limit);
  // Ends the exchange; no signal follows.
  void Stop();

 Q_SIGNALS:
  void connected();
  // `total` is -1 while the length is not known.
  void progressed(qint64 received, qint64 total);
  void finished(const vellumix::FetchResult& result);

 private:
  void OnReadyRead();
  void Finish(bool ok);

  TransferLimits limits_;
  QTcpSocket* socket_ = nullptr;
  QTimer idle_;
  QTimer deadline_;
  std::unique_ptr<HttpAnswerReader> reader_;
  bool connected_ = false;
  bool done_ = false;
};

// The one network manager of the cover download, set up in one place: its
// user agent, redirects, the idle bound, and the pace of requests to
// MusicBrainz.
class CoverNetwork : public QObject {
  Q_OBJECT

 public:
  explicit CoverNetwork(QObject* parent = nullptr);

  QNetworkAccessManager* manager() { return &manager_; }
  static QByteArray UserAgent();

  // How long to wait before the next MusicBrainz request may go, which is
  // then booked: at most one a second.
  int BookMusicBrainzRequest();

 private:
  QNetworkAccessManager manager_;
  QElapsedTimer clock_;
  qint64 next_musicbrainz_ms_ = 0;
};

// One GET through the manager, redirects followed. The limits are kept here
// rather than by Qt, whose transfer timeout does not carry over to a
// redirect; a header past kHttpHeaderLimit is refused.
class WebFetch : public QObject {
  Q_OBJECT

 public:
  WebFetch(CoverNetwork* network, TransferLimits limits,
           QObject* parent = nullptr);
  ~WebFetch() override;

  void Start(const QUrl& url, uint64_t body_limit, const QByteArray& accept);
  void Stop();

 Q_SIGNALS:
  void connected();
  void progressed(qint64 received, qint64 total);
  void finished(const vellumix::FetchResult& result);

 private:
  void OnReadyRead();
  void OnMetaData();
  void OnFinished();
  void GiveUp();

  CoverNetwork* network_;
  TransferLimits limits_;
  QTimer idle_;
  QTimer deadline_;
  QPointer<QNetworkReply> reply_;
  QByteArray body_;
  uint64_t limit_ = 0;
  bool too_big_ = false;
};

}  // namespace vellumix

#endif  // VELLUMIX_COVERS_COVER_EXCHANGE_H_
