// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/local_http_server.h"

#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace vellumix::testing {

// Builds scripted HTTP replies and plays them to clients over loopback TCP. The free functions
// assemble or alter a reply's raw bytes, and Route() files it under a path. Once a connection has
// delivered a full request header, OnConnection() records it and passes the target to Serve(),
// which writes the reply or hands it to SendChunks(), SendEndless() or Drip() to continue from
// timers and socket signals. All of this needs a running Qt event loop.
HttpReply Answer(int status, const std::string& content_type,
                 const std::string& body) {
  HttpReply reply;
  reply.raw = "HTTP/1.0 " + std::to_string(status) +
              (status == 200 ? " OK" : " Error") +
              "\r\nContent-Type: " + content_type +
              "\r\nContent-Length: " + std::to_string(body.size()) +
              "\r\nConnection: close\r\n\r\n" + body;
  return reply;
}

HttpReply Redirect(const std::string& location) {
  HttpReply reply;
  reply.raw = "HTTP/1.1 307 Temporary Redirect\r\nLocation: " + location +
              "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
  return reply;
}

HttpReply WithFillerHeader(HttpReply reply, int lines, size_t length) {
  std::string filler;
  for (int i = 0; i < lines; ++i) {
    std::string line = "X-Filler-" + std::to_string(i) + ": ";
    // The length leaves out the CRLF and never cuts the name: the prefix for i = 0 has 12
    // characters, so length 20 adds eight 'a's and length 5 still adds one.
    line.resize(std::max(length, line.size() + 1), 'a');
    filler += line + "\r\n";
  }
  // Offsets in splits and cut_at are not shifted by this, so choose them after adding filler.
  reply.raw.insert(reply.raw.find("\r\n") + 2, filler);
  return reply;
}

HttpReply Dripped(HttpReply reply, int interval_ms) {
  reply.kind = HttpReply::Kind::kDrip;
  reply.drip_ms = interval_ms;
  return reply;
}

LocalHttpServer::LocalHttpServer() {
  server_.listen(QHostAddress::LocalHost);
  clock_.start();
  connect(&server_, &QTcpServer::newConnection, this,
          &LocalHttpServer::OnConnection);
}

std::string LocalHttpServer::host() const {
  return "127.0.0.1:" + std::to_string(port());
}

std::string LocalHttpServer::address() const { return "http://" + host(); }

void LocalHttpServer::Route(const std::string& path, HttpReply reply) {
  routes_[path] = std::move(reply);
}

// Lets the system pick a free port and releases it again; it refuses connections as long as
// nothing else listens there.
uint16_t LocalHttpServer::RefusingPort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost);
  const uint16_t port = probe.serverPort();
  probe.close();
  return port;
}

void LocalHttpServer::OnConnection() {
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    // Shared with the lambda so that a header arriving in pieces adds up across readyRead calls.
    auto buffer = std::make_shared<std::string>();
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
      // Once answered, the buffer is empty and "served" is set, so later bytes on this connection
      // are ignored.
      if (buffer->empty() && socket->property("served").toBool()) return;
      buffer->append(socket->readAll().toStdString());
      const size_t end = buffer->find("\r\n\r\n");
      if (end == std::string::npos) return;
      Request request;
      request.raw = buffer->substr(0, end + 4);
      request.at_ms = clock_.elapsed();
      // For "GET /a HTTP/1.0" the spaces are at 3 and 6, which leaves "/a". Without two spaces the
      // target stays empty, but the request is still recorded and answered.
      const size_t first = request.raw.find(' ');
      const size_t second = request.raw.find(' ', first + 1);
      if (first != std::string::npos && second != std::string::npos) {
        request.target = request.raw.substr(first + 1, second - first - 1);
      }
      requests_.push_back(request);
      buffer->clear();
      socket->setProperty("served", true);
      Serve(socket, request.target);
    });
  }
}

void LocalHttpServer::Serve(QTcpSocket* socket, const std::string& target) {
  std::string path = target;
  const size_t scheme = path.find("://");
  if (scheme != std::string::npos) {
    const size_t slash = path.find('/', scheme + 3);
    path = slash == std::string::npos ? "/" : path.substr(slash);
  }
  path = path.substr(0, path.find('?'));
  const auto route = routes_.find(path);
  const HttpReply reply = route == routes_.end()
                              ? Answer(404, "text/plain", "not found")
                              : route->second;
  switch (reply.kind) {
    case HttpReply::Kind::kWhole:
      SendChunks(socket, reply, 0);
      break;
    case HttpReply::Kind::kSilent:
      break;
    case HttpReply::Kind::kCut:
      socket->write(
          reply.raw.substr(0, reply.cut_at).c_str(),
          static_cast<qint64>(std::min(reply.cut_at, reply.raw.size())));
      socket->flush();
      // abort() discards unsent data, so the bytes are flushed and given 50 ms to leave first.
      QTimer::singleShot(50, socket, [socket] { socket->abort(); });
      break;
    case HttpReply::Kind::kEndless: {
      std::string header = "HTTP/1.0 200 OK\r\nContent-Type: image/jpeg\r\n";
      if (reply.endless_length) {
        header +=
            "Content-Length: " + std::to_string(reply.endless_total) + "\r\n";
      }
      header += "\r\n";
      socket->write(header.c_str(), static_cast<qint64>(header.size()));
      // Static because SendEndless() keeps a reference to the block in a lambda that runs after
      // Serve() has returned.
      static const std::string block(1024 * 1024, 'x');
      SendEndless(socket, reply.endless_total, block, &endless_sent_);
      break;
    }
    case HttpReply::Kind::kDrip: {
      const size_t end = reply.raw.find("\r\n\r\n");
      const size_t body = end == std::string::npos ? 0 : end + 4;
      socket->write(reply.raw.data(), static_cast<qint64>(body));
      Drip(socket, reply.raw, body, reply.drip_ms);
      break;
    }
    case HttpReply::Kind::kEndlessHeader: {
      socket->write("HTTP/1.0 200 OK\r\n");
      // Short lines: a reader that bounds single lines only still grows.
      static const std::string lines = [] {
        std::string text;
        while (text.size() < 1024 * 1024) text += "X-Filler: abcdefgh\r\n";
        return text;
      }();
      SendEndless(socket, reply.endless_total, lines, &endless_sent_);
      break;
    }
  }
}

// Sends one piece and schedules the next. With 100 bytes and splits {10, 40} the pieces are 0-10,
// 10-40 and 40-100. Splits must ascend and stay within raw, or the unsigned end - begin wraps.
void LocalHttpServer::SendChunks(QTcpSocket* socket, const HttpReply& reply,
                                 size_t index) {
  const size_t begin = index == 0 ? 0 : reply.splits[index - 1];
  const size_t end =
      index < reply.splits.size() ? reply.splits[index] : reply.raw.size();
  socket->write(reply.raw.data() + begin, static_cast<qint64>(end - begin));
  socket->flush();
  if (index < reply.splits.size()) {
    // The lambda holds its own copy of the reply, and the call is dropped if the socket is deleted
    // first.
    QTimer::singleShot(50, socket, [this, socket, reply, index] {
      SendChunks(socket, reply, index + 1);
    });
    return;
  }
  socket->disconnectFromHost();
}

void LocalHttpServer::SendEndless(QTcpSocket* socket, uint64_t total,
                                  const std::string& block, uint64_t* sent) {
  const auto pump = [socket, total, &block, sent] {
    // Stops queueing at about 4 MiB and resumes on bytesWritten, so a slow reader does not make
    // the whole total pile up in memory.
    while (*sent < total && socket->bytesToWrite() < 4 * 1024 * 1024 &&
           socket->state() == QAbstractSocket::ConnectedState) {
      const uint64_t size = std::min<uint64_t>(block.size(), total - *sent);
      socket->write(block.data(), static_cast<qint64>(size));
      *sent += size;
    }
    if (*sent >= total) socket->disconnectFromHost();
  };
  connect(socket, &QTcpSocket::bytesWritten, socket, pump);
  pump();
}

// Writes one byte per call and re-arms itself with a copy of raw. One more interval passes after
// the last byte before the connection closes; an empty body closes at once.
void LocalHttpServer::Drip(QTcpSocket* socket, const std::string& raw,
                           size_t index, int interval_ms) {
  if (index >= raw.size()) {
    socket->disconnectFromHost();
    return;
  }
  socket->write(raw.data() + index, 1);
  socket->flush();
  QTimer::singleShot(interval_ms, socket,
                     [this, socket, raw, index, interval_ms] {
                       Drip(socket, raw, index + 1, interval_ms);
                     });
}

}  // namespace vellumix::testing
