// SPDX-License-Identifier: GPL-3.0-or-later
// Every exchange of the cover download against servers on 127.0.0.1.
#include "covers/cover_exchange.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <memory>

#include "covers/cover_download.h"
#include "covers/cover_sources.h"
#include "support/local_http_server.h"
#include "support/test_home.h"
#include "support/window_fixture.h"

namespace vellumix {
namespace {

using testing::Answer;
using testing::HttpReply;
using testing::LocalHttpServer;

// The overall limit of every transfer here; the idle limit is 500 ms.
constexpr int kDeadlineMs = 2000;

// How a download ended.
struct Outcome {
  // kRunning doubles as the answer for a run that went wrong: Run returns a fresh Outcome on a
  // timeout or on a second, different ending, and no test expects that kind.
  enum Kind { kRunning, kPicture, kNoMatch, kNoImage, kFailed };
  Kind kind = kRunning;
  int width = 0;
  int height = 0;
  QString link_text;
  QString link_address;
  bool searching = false;
  bool downloading = false;
  // Overwritten by each progress report, so after a run they hold the last one.
  qint64 received = 0;
  qint64 total = 0;
  qint64 ms = 0;  // from the start to the end
};

const char kGif1x1[] =
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04\x01"
    "\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;";

// Builds an answer with one album. The image address goes in as it is, without any escaping, which
// lets a test put line ends into it. The page address is fixed, and tests compare the link against
// it.
std::string StorefrontXml(const std::string& image) {
  return "<?xml version=\"1.0\"?><ItemSearchResponse><Items><Item><ASIN>B0"
         "</ASIN><DetailPageURL>http://www.shop.example/dp/B0</DetailPageURL>"
         "<LargeImage><URL>" +
         image +
         "</URL><Height Units=\"pixels\">500</Height></LargeImage></Item>"
         "</Items></ItemSearchResponse>";
}

}  // namespace

// Plays each cover service from one local server. A test routes the answers, calls Run with a
// source and an album folder's name, and checks the Outcome together with the requests the server
// recorded. The source picks the exchange: the server's own host stands for the storefront with
// its raw HTTP, while "MusicBrainz" and "Deezer" go through Qt. The service addresses set in init
// all lead back to the local server.
class CoverExchangeTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Qt Test calls this before every test and every row, so no request, temporary file or waiting
  // time in network_ carries over. The home and the server come first, because the paths and
  // addresses below are taken from them.
  void init() {
    home_ = std::make_unique<testing::TestHome>();
    server_ = std::make_unique<LocalHttpServer>();
    network_ = std::make_unique<CoverNetwork>();
    temp_file_ = home_->Path("cache/temp.dat");
    home_->MakeFolder("cache");
    servers_.musicbrainz = server_->address();
    servers_.cover_art = server_->address() + "/caa";
    servers_.deezer = server_->address() + "/deezer";
    servers_.image_server = server_->host();
    servers_.subscription_id = "ABCDEFGHIJ0123456789";
    servers_.limits = {500, kDeadlineMs};
    // Tests check the width of 500 and height of 400 and compare the files written against these
    // very bytes.
    picture_ = testing::EncodedPicture(QSize(500, 400), Qt::red, "JPEG");
  }
  // Runs after every row, even a failed one. The download goes first: its source was given a bare
  // pointer to network_, which therefore has to outlive it.
  void cleanup() {
    download_.reset();
    network_.reset();
    server_.reset();
    home_.reset();
  }

  void StorefrontRequestIsTheServicesOwn() {
    server_->Route("/onca/xml",
                   Answer(200, "text/xml", StorefrontXml("/images/L/B0.jpg")));
    server_->Route("/images/L/B0.jpg", Answer(200, "image/jpeg", picture_));
    // The year in the folder's name does not reach the search: the keywords below are the artist
    // and the album only.
    const Outcome outcome = Run(server_->host(), "Nirvana - 1991 - Nevermind");
    QCOMPARE(outcome.kind, Outcome::kPicture);
    QCOMPARE(outcome.width, 500);
    QCOMPARE(outcome.height, 400);
    QVERIFY(outcome.searching);
    QVERIFY(outcome.downloading);
    QCOMPARE(outcome.received, static_cast<qint64>(picture_.size()));
    QCOMPARE(outcome.total, static_cast<qint64>(picture_.size()));
    QCOMPARE(server_->requests().size(), size_t{2});
    const std::string host = server_->host();
    // Compared byte for byte, so the order of the parameters and headers, HTTP/1.0 and the %20 for
    // a space are all fixed by this test.
    QCOMPARE(server_->requests()[0].raw,
             "GET /onca/xml?Service=AWSECommerceService&SubscriptionId="
             "ABCDEFGHIJ0123456789&Operation=ItemSearch&SearchIndex=Music&"
             "Keywords=Nirvana%20Nevermind&ResponseGroup=Small,Images "
             "HTTP/1.0\r\nUser-Agent: Vellumix\r\nHost: " +
                 host +
                 "\r\nConnection: Close\r\nAccept: text/*,image/*,*/*\r\n\r\n");
    // The answer gave the picture's address as a path only, and it is asked for on the host that
    // was searched.
    QCOMPARE(server_->requests()[1].raw,
             "GET /images/L/B0.jpg HTTP/1.0\r\nUser-Agent: Vellumix\r\nHost: " +
                 host +
                 "\r\nConnection: Close\r\nAccept: text/*,image/*,*/*\r\n\r\n");
    QCOMPARE(download_->page_address(),
             QStringLiteral("http://www.shop.example/dp/B0"));
    QCOMPARE(testing::ReadFile(temp_file_), picture_);
    // Saved whole, and only as a plain name inside the folder.
    const std::string album = home_->MakeFolder("music/Nevermind");
    QVERIFY(download_->Save(album, "folder.jpg"));
    QCOMPARE(testing::ReadFile(album + "/folder.jpg"), picture_);
    // From music/Nevermind this name would lead to music/escaped.jpg. The call must say no, and
    // the check after it makes sure that nothing was written there.
    QVERIFY(!download_->Save(album, "../escaped.jpg"));
    QVERIFY(!QFile::exists(
        QString::fromStdString(home_->Path("music/escaped.jpg"))));
  }

  // The first two columns are indexes into the arrays bodies and pictures of the test below, so
  // rows and arrays must keep the same order. Search 3 is garbage and 4 has line ends in the image
  // address.
  void StorefrontAnswers_data() {
    QTest::addColumn<int>("search");   // 0 match, 1 none, 2 PageURL open
    QTest::addColumn<int>("picture");  // 0 picture, 1 GIF 1x1, 2 garbage
    QTest::addColumn<int>("expected");
    QTest::newRow("no match") << 1 << 0 << int{Outcome::kNoMatch};
    // The text ends inside the element, so the search for its closing tag has to stop at the end
    // of the answer.
    QTest::newRow("PageURL without <") << 2 << 0 << int{Outcome::kNoMatch};
    // The album was found and only its picture is of no use, which is a different ending from no
    // match: the link then leads to the album and not to the shop.
    QTest::newRow("the placeholder") << 0 << 1 << int{Outcome::kNoImage};
    QTest::newRow("no picture") << 0 << 2 << int{Outcome::kNoImage};
    QTest::newRow("garbage answer") << 3 << 0 << int{Outcome::kNoMatch};
    QTest::newRow("a line end in the address")
        << 4 << 0 << int{Outcome::kNoMatch};
  }
  void StorefrontAnswers() {
    QFETCH(int, search);
    QFETCH(int, picture);
    // The garbage starts with a zero byte, so its length of 13 is given; without it the text would
    // be empty. The last entry would put a header and a second request into the raw exchange if
    // the address were used as it is.
    const std::string bodies[] = {
        StorefrontXml("/p.jpg"),
        "<ItemSearchResponse><Items><Request><Errors><Error><Code>AWS.ECommerce"
        "Service.NoExactMatches</Code></Error></Errors></Request></Items>"
        "</ItemSearchResponse>",
        "<Item><DetailPageURL>http://www.shop.example/dp/B0 and no more",
        std::string("\x00\xff\x13garbage<<<", 13) + std::string(5000, '\x7f'),
        StorefrontXml("/p.jpg HTTP/1.0\r\nX-Injected: 1\r\n\r\nGET /p.jpg")};
    // The GIF contains zero bytes, so it too needs an explicit length. Both it and the HTML text
    // are sent as image/jpeg, so the announced type cannot tell them from a picture.
    const std::string pictures[] = {picture_, std::string(kGif1x1, 43),
                                    "<html>Not Found</html>"};
    server_->Route("/onca/xml", Answer(200, "text/xml", bodies[search]));
    server_->Route("/p.jpg", Answer(200, "image/jpeg", pictures[picture]));
    const Outcome outcome = Run(server_->host(), "Nirvana - Nevermind");
    QTEST(int{outcome.kind}, "expected");
    if (outcome.kind == Outcome::kNoMatch) {
      // No album page is known here, so the link falls back to the shop's own address.
      QCOMPARE(outcome.link_text, QString::fromStdString(server_->host()));
      QCOMPARE(outcome.link_address,
               QString::fromStdString("http://" + server_->host()));
      // Only the search went out. For the address with line ends this shows that it was dropped
      // before any request was made from it.
      QCOMPARE(server_->requests().size(), size_t{1});
    }
    if (outcome.kind == Outcome::kNoImage) {
      // The link opens the album's page.
      QCOMPARE(outcome.link_address,
               QStringLiteral("http://www.shop.example/dp/B0"));
      QVERIFY(download_->picture().isNull());
      // Without a picture there is nothing to save, and the call says so even for a folder and
      // name that are fine.
      QVERIFY(!download_->Save(home_->MakeFolder("music/A"), "folder.jpg"));
    }
  }

  void HeaderInSeveralChunks() {
    server_->Route("/onca/xml",
                   Answer(200, "text/xml", StorefrontXml("/p.jpg")));
    HttpReply picture = Answer(200, "image/jpeg", picture_);
    // The offset of the end marker's first byte; the picture itself begins at body + 4. Splits at
    // body + 2 and body + 3 therefore cut the marker in two places, so it never arrives in one
    // piece, and body + 100 falls 96 bytes into the picture.
    const size_t body = picture.raw.find("\r\n\r\n");
    // Inside the status line, inside the length, inside the end marker.
    picture.splits = {4, 40, body + 2, body + 3, body + 100};
    server_->Route("/p.jpg", picture);
    const Outcome outcome = Run(server_->host(), "Nirvana - Nevermind");
    QCOMPARE(outcome.kind, Outcome::kPicture);
    QCOMPARE(testing::ReadFile(temp_file_), picture_);
  }

  void BrokenTransfersFail_data() {
    QTest::addColumn<int>("fault");
    QTest::newRow("cut half-way") << 0;
    QTest::newRow("never answers") << 1;
    QTest::newRow("100 MB announced") << 2;
    QTest::newRow("100 MB unannounced") << 3;
    QTest::newRow("refused") << 4;
    QTest::newRow("no such port") << 5;
  }
  void BrokenTransfersFail() {
    QFETCH(int, fault);
    server_->Route("/onca/xml",
                   Answer(200, "text/xml", StorefrontXml("/p.jpg")));
    HttpReply reply = Answer(200, "image/jpeg", picture_);
    // Stays the local server for the faults in the picture transfer. The last two cases replace
    // it, so there the search itself already fails.
    std::string host = server_->host();
    switch (fault) {
      case 0:
        reply.kind = HttpReply::Kind::kCut;
        // Half of the whole reply, with the header counted in.
        reply.cut_at = reply.raw.size() / 2;
        break;
      case 1:
        reply.kind = HttpReply::Kind::kSilent;
        break;
      case 2:
      case 3:
        reply.kind = HttpReply::Kind::kEndless;
        // 100 << 20 is 104857600 bytes. The two cases differ only in whether the reply states that
        // length, so the size must be limited both by what is announced and by what arrives.
        reply.endless_total = 100 << 20;
        reply.endless_length = fault == 2;
        break;
      case 4:
        host = "127.0.0.1:" + std::to_string(LocalHttpServer::RefusingPort());
        break;
      case 5:
        // Ports end at 65535, so this one must lead to an ordinary failure although no connection
        // can be tried.
        host = "127.0.0.1:99999";
        break;
    }
    server_->Route("/p.jpg", reply);
    const Outcome outcome = Run(host, "Nirvana - Nevermind");
    QCOMPARE(outcome.kind, Outcome::kFailed);
    QVERIFY(download_->picture().isNull());
    // The bound ends the transfer before the server has sent it all.
    QVERIFY2(server_->endless_sent() < (100u << 20),
             std::to_string(server_->endless_sent()).c_str());
  }

  void SlowOrHostileServersEndInTime_data() {
    QTest::addColumn<bool>("storefront");  // the raw exchange, else Qt's
    QTest::addColumn<int>("fault");
    // 0 a redirect to a server that never answers, 1 the picture one byte
    // at a time, 2-4 a whole header of 100 KiB in short lines, in ten long
    // ones, in one, 5 a header without end.
    const char* faults[] = {
        "redirect to a silent server",   "dripped picture",
        "100 KiB header in short lines", "100 KiB header in long lines",
        "100 KiB header in one line",    "header without end"};
    // Gives eleven rows, six through Qt and five raw. The place of a name in faults is the number
    // that the switch in the test goes by, so the two have to change together.
    for (int fault = 0; fault < 6; ++fault) {
      QTest::addRow("Qt: %s", faults[fault]) << false << fault;
      // The raw exchange follows no redirect.
      if (fault > 0) QTest::addRow("raw: %s", faults[fault]) << true << fault;
    }
  }
  void SlowOrHostileServersEndInTime() {
    QFETCH(bool, storefront);
    QFETCH(int, fault);
    // A second server, so that the redirect leads to another address than the one that sent it.
    LocalHttpServer silent_server;
    HttpReply silent;
    silent.kind = HttpReply::Kind::kSilent;
    silent_server.Route("/p.jpg", silent);
    HttpReply reply;
    switch (fault) {
      case 0:
        reply = testing::Redirect(silent_server.address() + "/p.jpg");
        break;
      case 1:
        // Often enough for the idle limit, never done before the deadline.
        reply = testing::Dripped(Answer(200, "image/jpeg", picture_), 100);
        break;
      case 2:
        // 4000 * 26 is 104000 bytes, a little over the 102400 of 100 KiB, without one line that is
        // long by itself.
        reply = testing::WithFillerHeader(Answer(200, "image/jpeg", picture_),
                                          4000, 26);
        break;
      case 3:
        reply = testing::WithFillerHeader(Answer(200, "image/jpeg", picture_),
                                          10, 20 * 1024);
        break;
      case 4:
        // As much filler as the ten lines of the case before, 204800 bytes, now in a single line:
        // a limit that is applied only at line ends would come too late.
        reply = testing::WithFillerHeader(Answer(200, "image/jpeg", picture_),
                                          1, 200 * 1024);
        break;
      case 5:
        reply.kind = HttpReply::Kind::kEndlessHeader;
        // 1 GiB, far more than may be sent before the transfer is ended; the last check of the
        // test compares against the same number.
        reply.endless_total = uint64_t{1} << 30;
        break;
    }
    server_->Route("/p.jpg", reply);
    server_->Route("/onca/xml",
                   Answer(200, "text/xml", StorefrontXml("/p.jpg")));
    // Both services are routed in every row and name the same /p.jpg, so the raw exchange and Qt's
    // meet the same fault.
    server_->Route(
        "/deezer/search/album",
        Answer(200, "application/json",
               "{\"data\":[{\"id\":2,\"title\":\"Discovery\",\"cover_xl\":\"" +
                   server_->address() +
                   "/p.jpg\",\"artist\":{\"name\":\"Daft Punk\"}}]}"));
    const Outcome outcome =
        Run(storefront ? server_->host() : "Deezer", "Daft Punk - Discovery");
    QCOMPARE(outcome.kind, Outcome::kFailed);
    // The search went well and the picture was under way, so the failure comes from the fault and
    // not from a mistake in the routes.
    QVERIFY(outcome.downloading);
    // Room for a loaded machine; without a limit it runs on for good.
    QVERIFY2(outcome.ms < 2 * kDeadlineMs + 1000,
             std::to_string(outcome.ms).c_str());
    // Only the deadline ends a drip (coarse timers may fire 5 % early).
    if (fault == 1) {
      // The picture keeps arriving, so an end well before 2000 ms would mean that the idle limit
      // struck. The 200 ms leave more than the 100 ms that a timer 5 % early would take.
      QVERIFY2(outcome.ms >= kDeadlineMs - 200,
               std::to_string(outcome.ms).c_str());
    }
    QVERIFY(download_->picture().isNull());
    QVERIFY(server_->endless_sent() < (uint64_t{1} << 30));
  }

  void MusicBrainzAndTheCoverArtArchive() {
    const std::string id = "6b0d549b-6f03-475a-9600-a35a099950d8";
    const std::string other = "d23f0824-128b-4f33-8c5c-7fd0a6a3a450";
    // The group with the longer title is listed first. Taking the first hit, or one that merely
    // begins with "Nevermind", would ask the archive for the wrong id, for which there is no
    // route.
    server_->Route(
        "/ws/2/release-group/",
        Answer(200, "application/json",
               "{\"release-groups\":[{\"id\":\"" + other +
                   "\",\"title\":\"Nevermind It's an "
                   "Interview\",\"first-release-date\":\"1992\","
                   "\"artist-credit\":[{\"name\":\"Nirvana\"}]},{\"id\":\"" +
                   id +
                   "\",\"title\":\"Nevermind\",\"first-release-date\":\"1991-"
                   "09-24\","
                   "\"artist-credit\":[{\"name\":\"Nirvana\",\"joinphrase\":"
                   "\"\"}]}]}"));
    // The archive answers with a redirect, so the exchange has to follow it. This makes the three
    // requests counted below: the search, the archive's address and the picture.
    server_->Route(
        "/caa/release-group/" + id + "/front-500",
        testing::Redirect(server_->address() + "/archive/front.jpg"));
    server_->Route("/archive/front.jpg", Answer(200, "image/jpeg", picture_));
    const Outcome outcome = Run("MusicBrainz", "Nirvana - 1991 - Nevermind");
    QCOMPARE(outcome.kind, Outcome::kPicture);
    QVERIFY(outcome.searching);
    QCOMPARE(outcome.width, 500);
    QCOMPARE(
        download_->page_address(),
        QString::fromStdString(server_->address() + "/release-group/" + id));
    QCOMPARE(server_->requests().size(), size_t{3});
    // MusicBrainz asks its clients to name themselves and a contact in the User-Agent, so this
    // header differs from the plain one sent to the storefront.
    const std::string& search = server_->requests()[0].raw;
    QVERIFY2(search.find("\r\nUser-Agent: Vellumix/1.17 ( https://") !=
                 std::string::npos,
             search.c_str());
    // The target is only a path with a query; the made-up host in front makes it a complete
    // address that QUrl can take apart.
    const QUrl url(
        QString::fromStdString("http://x" + server_->requests()[0].target));
    QCOMPARE(
        QUrlQuery(url).queryItemValue(QStringLiteral("query"),
                                      QUrl::FullyDecoded),
        QStringLiteral("releasegroup:\"Nevermind\" AND artist:\"Nirvana\""));
    QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("fmt")),
             QStringLiteral("json"));
  }

  void MusicBrainzIsAskedOnceASecond() {
    server_->Route("/ws/2/release-group/",
                   Answer(200, "application/json", "{\"release-groups\":[]}"));
    QCOMPARE(Run("MusicBrainz", "Nirvana - Nevermind").kind, Outcome::kNoMatch);
    // This second Run builds a new download and a new source, so the time of the last request has
    // to be remembered somewhere that outlives both; network_ stays the same for the two.
    QCOMPARE(Run("MusicBrainz", "AC-DC - Back in Black").kind,
             Outcome::kNoMatch);
    QCOMPARE(server_->requests().size(), size_t{2});
    // The times are taken as the server saw the requests; 50 ms are allowed for delays on the way.
    QVERIFY(server_->requests()[1].at_ms - server_->requests()[0].at_ms >= 950);
    const QUrl url(
        QString::fromStdString("http://x" + server_->requests()[1].target));
    // The hyphen arrives behind a backslash, since it has a meaning of its own in the Lucene
    // syntax of these queries.
    QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("query"),
                                           QUrl::FullyDecoded),
             QStringLiteral(
                 "releasegroup:\"Back in Black\" AND artist:\"AC\\-DC\""));
  }

  void MusicBrainzFailures_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("expected");
    // The body is valid JSON, so the failure has to come from the status. Read as an answer it
    // would look like a search without a match.
    QTest::newRow("busy") << 503 << QByteArray("{}") << int{Outcome::kFailed};
    QTest::newRow("garbage")
        << 200 << QByteArray("\xff<html>") << int{Outcome::kNoMatch};
    // The album is found here, and only the request to the archive comes back empty, which makes
    // this kNoImage and not kNoMatch.
    QTest::newRow("no art")
        << 200
        << QByteArray(
               "{\"release-groups\":[{\"id\":\"6b0d549b-6f03-475a-9600-"
               "a35a099950d8\",\"title\":\"Nevermind\",\"artist-credit\":[{"
               "\"name\":\"Nirvana\"}]}]}")
        << int{Outcome::kNoImage};
  }
  void MusicBrainzFailures() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    server_->Route("/ws/2/release-group/",
                   Answer(status, "application/json", body.toStdString()));
    // The archive answers 404 for a release group without art.
    QTEST(int{Run("MusicBrainz", "Nirvana - Nevermind").kind}, "expected");
  }

  void Deezer() {
    const std::string cover = server_->address() + "/dz/1000x1000.jpg";
    // The wrong album comes first and its cover points away from this server. Only a choice by
    // title leads to the second entry, whose picture and page are checked below.
    server_->Route(
        "/deezer/search/album",
        Answer(200, "application/json",
               "{\"data\":[{\"id\":1,\"title\":\"Alive "
               "2007\",\"link\":\"https://www.deezer.com/album/1\","
               "\"cover_xl\":\"http://127.0.0.1:1/"
               "x.jpg\",\"artist\":{\"name\":\"Daft Punk\"}},"
               "{\"id\":2,\"title\":\"Discovery\",\"link\":\"https://"
               "www.deezer.com/album/2\","
               "\"cover_xl\":\"" +
                   cover +
                   "\",\"artist\":{\"name\":\"Daft Punk\"}}],\"total\":2}"));
    server_->Route("/dz/1000x1000.jpg", Answer(200, "image/jpeg", picture_));
    // The bracketed part of the folder's name must be gone from the query, which asks for
    // "Discovery" alone.
    const Outcome outcome = Run("Deezer", "Daft Punk - Discovery [FLAC]");
    QCOMPARE(outcome.kind, Outcome::kPicture);
    QCOMPARE(download_->page_address(),
             QStringLiteral("https://www.deezer.com/album/2"));
    const QUrl url(
        QString::fromStdString("http://x" + server_->requests()[0].target));
    QCOMPARE(
        QUrlQuery(url).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded),
        QStringLiteral("artist:\"Daft Punk\" album:\"Discovery\""));
  }

  void DeezerPictureBounds_data() {
    QTest::addColumn<bool>("announced");
    QTest::newRow("100 MB announced") << true;
    QTest::newRow("100 MB unannounced") << false;
  }
  // Repeats the size limits of the raw exchange for a picture that comes through Qt, again with
  // and without a stated length.
  void DeezerPictureBounds() {
    QFETCH(bool, announced);
    server_->Route(
        "/deezer/search/album",
        Answer(200, "application/json",
               "{\"data\":[{\"id\":2,\"title\":\"Discovery\",\"cover_xl\":\"" +
                   server_->address() +
                   "/big.jpg\",\"artist\":{\"name\":\"Daft Punk\"}}]}"));
    HttpReply endless;
    endless.kind = HttpReply::Kind::kEndless;
    endless.endless_total = 100 << 20;
    endless.endless_length = announced;
    server_->Route("/big.jpg", endless);
    QCOMPARE(Run("Deezer", "Daft Punk - Discovery").kind, Outcome::kFailed);
    QVERIFY2(server_->endless_sent() < (100u << 20),
             std::to_string(server_->endless_sent()).c_str());
  }

 private:
  // Starts one download and runs the event loop until it ends. The download stays in download_
  // afterwards, so that a test can still ask for its page and picture or save it.
  Outcome Run(const std::string& source, const std::string& folder_name) {
    // The old download is gone before the new one is built. With the assignment alone both would
    // exist for a moment, over the same temporary file.
    download_.reset();
    download_ = std::make_unique<CoverDownload>(
        MakeCoverSource(source, servers_, network_.get(), temp_file_),
        temp_file_);
    // Shared with the handlers, because Run may return on a timeout while the download lives on; a
    // late signal then still writes into valid memory.
    auto outcome = std::make_shared<Outcome>();
    CoverDownload* download = download_.get();
    // The download is also the context of each connection, so the handlers and their share of the
    // outcome go away with it.
    connect(download, &CoverDownload::searching, download,
            [outcome] { outcome->searching = true; });
    connect(download, &CoverDownload::downloadStarted, download,
            [outcome] { outcome->downloading = true; });
    connect(download, &CoverDownload::progressed, download,
            [outcome](qint64 received, qint64 total) {
              outcome->received = received;
              outcome->total = total;
            });
    connect(download, &CoverDownload::pictureShown, download,
            [outcome](int width, int height) {
              outcome->kind = Outcome::kPicture;
              outcome->width = width;
              outcome->height = height;
            });
    // Makes the handler for the two endings that come with a link; they differ only in the kind
    // they record.
    const auto link = [outcome](Outcome::Kind kind) {
      return [outcome, kind](const QString& text, const QString& address) {
        outcome->kind = kind;
        outcome->link_text = text;
        outcome->link_address = address;
      };
    };
    connect(download, &CoverDownload::noMatch, download,
            link(Outcome::kNoMatch));
    connect(download, &CoverDownload::noImage, download,
            link(Outcome::kNoImage));
    connect(download, &CoverDownload::failed, download,
            [outcome] { outcome->kind = Outcome::kFailed; });
    QElapsedTimer clock;
    clock.start();
    // Comes after the connections, so that even a signal sent during this call is seen. The album
    // is read from a made-up path, which needs no folder on the disk.
    download->Start({folder_name, ParseAlbumName("/m/" + folder_name, 0)});
    // Waits for the first ending, at most 20 seconds. That is ten times the limit of one transfer,
    // so only a download that hangs gets there.
    if (!QTest::qWaitFor([&] { return outcome->kind != Outcome::kRunning; },
                         20000)) {
      return {};
    }
    outcome->ms = clock.elapsed();
    // Nothing more is reported once it has ended.
    const Outcome ended = *outcome;
    // Lets signals that are still queued arrive. If one of them changes the kind, the run counts
    // as unfinished and the test fails; otherwise the copy taken at the first ending is returned.
    QTest::qWait(20);
    if (outcome->kind != ended.kind) return {};
    return ended;
  }

  // Members are destroyed from the last to the first, so even without cleanup the download would
  // go before the network, and both before the server and the home.
  std::unique_ptr<testing::TestHome> home_;
  std::unique_ptr<LocalHttpServer> server_;
  std::unique_ptr<CoverNetwork> network_;
  std::unique_ptr<CoverDownload> download_;
  CoverServers servers_;
  std::string temp_file_;
  std::string picture_;
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::CoverExchangeTest)
#include "cover_exchange_test.moc"
