// SPDX-License-Identifier: GPL-3.0-or-later
#include "covers/cover_exchange.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>

#include "common/program_info.h"

namespace vellumix {
namespace {

// Qt's own read buffer: without a bound the whole answer would be held
// before any of it is seen here.
constexpr qint64 kReadBufferBytes = 256 * 1024;

}  // namespace

bool SplitHostPort(const std::string& text, std::string* host, uint16_t* port) {
  // Splits at the last colon; without one, substr takes the whole text as the host. Both outputs
  // are written even when the result is false.
  const size_t colon = text.rfind(':');
  *host = text.substr(0, colon);
  *port = 80;
  if (colon == std::string::npos) return !host->empty();
  const std::string digits = text.substr(colon + 1);
  // At most five digits keep the value at 99999 or below, so the sum cannot overflow before the
  // range check.
  if (digits.empty() || digits.size() > 5) return false;
  uint32_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  if (value == 0 || value > 65535) return false;
  *port = static_cast<uint16_t>(value);
  return !host->empty();
}

RawHttpGet::RawHttpGet(TransferLimits limits, QObject* parent)
    : QObject(parent), limits_(limits) {
  idle_.setSingleShot(true);
  deadline_.setSingleShot(true);
  connect(&idle_, &QTimer::timeout, this, [this] { Finish(false); });
  connect(&deadline_, &QTimer::timeout, this, [this] { Finish(false); });
}

RawHttpGet::~RawHttpGet() { Stop(); }

void RawHttpGet::Start(const std::string& host_text, const QByteArray& request,
                       uint64_t body_limit) {
  Stop();
  done_ = false;
  connected_ = false;
  reader_ = std::make_unique<HttpAnswerReader>(body_limit);
  std::string host;
  uint16_t port = 80;
  if (!SplitHostPort(host_text, &host, &port)) {
    QTimer::singleShot(0, this, [this] { Finish(false); });
    return;
  }
  socket_ = new QTcpSocket(this);
  socket_->setReadBufferSize(kReadBufferBytes);
  connect(socket_, &QTcpSocket::connected, this, [this, request] {
    connected_ = true;
    idle_.start(limits_.idle_ms);
    Q_EMIT connected();
    socket_->write(request);
  });
  connect(socket_, &QTcpSocket::readyRead, this, &RawHttpGet::OnReadyRead);
  connect(socket_, &QTcpSocket::disconnected, this, [this] {
    OnReadyRead();
    Finish(connected_);
  });
  connect(
      socket_, &QTcpSocket::errorOccurred, this,
      [this](QAbstractSocket::SocketError error) {
        OnReadyRead();
        // The server ends a HTTP/1.0 answer by closing; anything else
        // before the answer is whole is a failure.
        Finish(connected_ && error == QAbstractSocket::RemoteHostClosedError);
      });
  idle_.start(limits_.idle_ms);
  deadline_.start(limits_.deadline_ms);
  // The name is looked up off this thread; the outcome comes as a signal.
  socket_->connectToHost(QString::fromStdString(host), port);
}

void RawHttpGet::Stop() {
  idle_.stop();
  deadline_.stop();
  if (socket_ != nullptr) {
    socket_->disconnect(this);
    socket_->abort();
    socket_->deleteLater();
    socket_ = nullptr;
  }
  done_ = true;
}

void RawHttpGet::OnReadyRead() {
  if (socket_ == nullptr || done_) return;
  const QByteArray chunk = socket_->readAll();
  if (chunk.isEmpty()) return;
  idle_.start(limits_.idle_ms);
  if (!reader_->Feed(std::string_view(chunk.constData(),
                                      static_cast<size_t>(chunk.size())))) {
    Finish(false);
    return;
  }
  if (reader_->header_complete()) {
    const auto length = reader_->content_length();
    Q_EMIT progressed(static_cast<qint64>(reader_->body().size()),
                      length ? static_cast<qint64>(*length) : -1);
  }
}

void RawHttpGet::Finish(bool ok) {
  // Timer, error and disconnect can each end the same exchange; the first one reports and the rest
  // stop here.
  if (done_) return;
  FetchResult result;
  // A connection cut before the announced length arrived is no answer.
  result.ok = ok && reader_ && reader_->complete();
  if (result.ok) {
    result.status = reader_->status_code();
    result.body = QByteArray::fromStdString(reader_->body());
  }
  // The result is already copied, and stopping before the signal lets a receiver start the next
  // exchange at once.
  Stop();
  Q_EMIT finished(result);
}

CoverNetwork::CoverNetwork(QObject* parent) : QObject(parent) {
  // Redirects from https to http are not followed.
  manager_.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
  // WebFetch deletes its replies itself.
  manager_.setAutoDeleteReplies(false);
  clock_.start();
}

QByteArray CoverNetwork::UserAgent() {
  // MusicBrainz asks every client to name itself, its version and a contact.
  return QByteArray("Vellumix/") + QByteArray(kProgramVersion) + " ( " +
         QByteArray(kMakerWebAddress) + " )";
}

int CoverNetwork::BookMusicBrainzRequest() {
  const qint64 now = clock_.elapsed();
  // With the first call at 5000 ms the wait is 0 and the next slot is 6000; a call at 5200 waits
  // 800 ms, and another at the same moment 1800 ms. The slot is taken at once, so the caller has
  // to keep to the wait.
  const qint64 at = std::max(now, next_musicbrainz_ms_);
  next_musicbrainz_ms_ = at + 1000;
  return static_cast<int>(at - now);
}

WebFetch::WebFetch(CoverNetwork* network, TransferLimits limits,
                   QObject* parent)
    : QObject(parent), network_(network), limits_(limits) {
  idle_.setSingleShot(true);
  deadline_.setSingleShot(true);
  connect(&idle_, &QTimer::timeout, this, &WebFetch::GiveUp);
  connect(&deadline_, &QTimer::timeout, this, &WebFetch::GiveUp);
}

WebFetch::~WebFetch() { Stop(); }

void WebFetch::Start(const QUrl& url, uint64_t body_limit,
                     const QByteArray& accept) {
  Stop();
  body_.clear();
  limit_ = body_limit;
  too_big_ = false;
  QNetworkRequest request(url);
  request.setHeader(QNetworkRequest::UserAgentHeader,
                    CoverNetwork::UserAgent());
  request.setRawHeader("Accept", accept);
  request.setMaximumRedirectsAllowed(5);
  reply_ = network_->manager()->get(request);
  reply_->setReadBufferSize(kReadBufferBytes);
  const auto progress = [this] { idle_.start(limits_.idle_ms); };
  connect(reply_, &QNetworkReply::requestSent, this, progress);
  connect(reply_, &QNetworkReply::requestSent, this, &WebFetch::connected);
  connect(reply_, &QNetworkReply::redirected, this, progress);
  connect(reply_, &QNetworkReply::downloadProgress, this, progress);
  connect(reply_, &QNetworkReply::metaDataChanged, this, &WebFetch::OnMetaData);
  connect(reply_, &QNetworkReply::readyRead, this, &WebFetch::OnReadyRead);
  connect(reply_, &QNetworkReply::finished, this, &WebFetch::OnFinished);
  idle_.start(limits_.idle_ms);
  deadline_.start(limits_.deadline_ms);
}

void WebFetch::Stop() {
  idle_.stop();
  deadline_.stop();
  if (reply_ != nullptr) {
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
  }
}

void WebFetch::GiveUp() {
  // Aborted, the reply finishes with an error: no answer.
  if (reply_ != nullptr) reply_->abort();
}

void WebFetch::OnMetaData() {
  if (reply_ == nullptr) return;
  idle_.start(limits_.idle_ms);
  // Qt reads the whole header before it shows any of it, so this bound
  // comes after the fact; the time limits end one that never ends. A header
  // Qt could not take (a hundred fields, or one of 100 KiB) it drops whole
  // and goes on with the body: an answer without any field is no answer.
  const QList<QNetworkReply::RawHeaderPair>& pairs = reply_->rawHeaderPairs();
  qsizetype header = 0;
  for (const auto& [name, value] : pairs) {
    header += name.size() + value.size() + 4;  // ": " and CR LF
  }
  const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
  if (pairs.isEmpty() || header > static_cast<qsizetype>(kHttpHeaderLimit) ||
      (length.isValid() && length.toULongLong() > limit_)) {
    too_big_ = true;
    reply_->abort();
  }
}

void WebFetch::OnReadyRead() {
  // An aborted reply is closed: nothing more to read.
  if (reply_ == nullptr || too_big_ || !reply_->isOpen()) return;
  body_ += reply_->readAll();
  if (static_cast<uint64_t>(body_.size()) > limit_) {
    too_big_ = true;
    body_.clear();
    reply_->abort();
    return;
  }
  const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
  const int status =
      reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (status < 300 || status >= 400) {
    Q_EMIT progressed(body_.size(),
                      length.isValid() ? length.toLongLong() : -1);
  }
}

void WebFetch::OnFinished() {
  if (reply_ == nullptr) return;
  idle_.stop();
  deadline_.stop();
  OnReadyRead();
  FetchResult result;
  result.status =
      reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const QNetworkReply::NetworkError error = reply_->error();
  // An error status still carries its answer; a broken transfer does not.
  const bool status_error = (error >= QNetworkReply::ContentAccessDenied &&
                             error <= QNetworkReply::UnknownContentError) ||
                            (error >= QNetworkReply::InternalServerError &&
                             error <= QNetworkReply::UnknownServerError);
  result.ok = !too_big_ && result.status != 0 &&
              (error == QNetworkReply::NoError || status_error);
  if (result.ok) result.body = body_;
  body_.clear();
  QNetworkReply* reply = reply_;
  reply_ = nullptr;
  reply->deleteLater();
  Q_EMIT finished(result);
}

}  // namespace vellumix
