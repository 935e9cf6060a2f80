// SPDX-License-Identifier: GPL-3.0-or-later
// An HTTP server on 127.0.0.1 for tests: answers each request path from a
// script, in chunks, cut short, never, without end, byte by byte, or with a
// header that never ends.
#ifndef VELLUMIX_TESTS_SUPPORT_LOCAL_HTTP_SERVER_H_
#define VELLUMIX_TESTS_SUPPORT_LOCAL_HTTP_SERVER_H_

#include <QElapsedTimer>
#include <QObject>
#include <QTcpServer>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class QTcpSocket;

namespace vellumix::testing {

struct HttpReply {
  enum class Kind {
    kWhole,    // `raw`, in the chunks that `splits` cut it into
    kSilent,   // reads the request, never answers
    kCut,      // the first `cut_at` bytes of `raw`, then the connection ends
    kEndless,  // a 200 header, then bytes until `endless_total` or the end
    kDrip,     // `raw`'s header, then its body one byte every `drip_ms`
    kEndlessHeader,  // a 200 status line, then header lines without end
  };
  Kind kind = Kind::kWhole;
  std::string raw;
  std::vector<size_t> splits;  // offsets into `raw`, sent ~50 ms apart
  size_t cut_at = 0;
  uint64_t endless_total = 0;
  bool endless_length = true;  // whether the header announces the total
  int drip_ms = 0;
};

// A whole answer with a Content-Length.
HttpReply Answer(int status, const std::string& content_type,
                 const std::string& body);
// A 307 answer to `location`.
HttpReply Redirect(const std::string& location);
// `reply` with `lines` more header lines of `length` bytes each.
HttpReply WithFillerHeader(HttpReply reply, int lines, size_t length);
// `reply` sent as kDrip, a byte every `interval_ms`.
HttpReply Dripped(HttpReply reply, int interval_ms);

class LocalHttpServer : public QObject {
  Q_OBJECT

 public:
  struct Request {
    std::string raw;     // the request as it came, header only
    std::string target;  // the request line's target
    qint64 at_ms = 0;    // since the server started
  };

  LocalHttpServer();

  uint16_t port() const { return server_.serverPort(); }
  // "127.0.0.1:port" and "http://127.0.0.1:port".
  std::string host() const;
  std::string address() const;

  // Answers requests for `path` (the target up to '?', scheme and host of
  // an absolute target dropped); unknown paths get a 404.
  void Route(const std::string& path, HttpReply reply);

  const std::vector<Request>& requests() const { return requests_; }
  // Bytes sent by kEndless and kEndlessHeader answers so far.
  uint64_t endless_sent() const { return endless_sent_; }

  // A port on 127.0.0.1 that refuses connections.
  static uint16_t RefusingPort();

 private:
  void OnConnection();
  void Serve(QTcpSocket* socket, const std::string& target);
  void SendChunks(QTcpSocket* socket, const HttpReply& reply, size_t index);
  void SendEndless(QTcpSocket* socket, uint64_t total, const std::string& block,
                   uint64_t* sent);
  void Drip(QTcpSocket* socket, const std::string& raw, size_t index,
            int interval_ms);

  QTcpServer server_;
  QElapsedTimer clock_;
  std::map<std::string, HttpReply> routes_;
  std::vector<Request> requests_;
  uint64_t endless_sent_ = 0;
};

}  // namespace vellumix::testing

#endif  // VELLUMIX_TESTS_SUPPORT_LOCAL_HTTP_SERVER_H_
