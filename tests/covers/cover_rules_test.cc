// SPDX-License-Identifier: GPL-3.0-or-later
// The cover download's rules without a network: keywords, folder names,
// the answer readers, the HTTP answer reader and the ranking.
#include <QFile>
#include <QTest>

#include "covers/cover_answers.h"
#include "covers/cover_keywords.h"
#include "covers/cover_ranking.h"
#include "covers/http_answer.h"
#include "support/test_home.h"

namespace vellumix {
namespace {

// Checks the cover lookup's rules on fixed inputs: folder paths go through ParseAlbumName,
// recorded service answers through the MusicBrainz or Deezer reader, and both meet in
// RankCandidates, whose first title is compared. The tables rest on Qt Test running a slot's _data
// partner first and then the slot once per row, fetching columns by name, so a column name must
// match in both. The slots share no state and can run alone or in any order. Recordings come from
// VELLUMIX_ANSWERS_DIR, and one that can't be opened reads as an empty string, which a caller has
// to tell apart from an answer without matches.
std::string Recorded(const char* name) {
  QFile file(QStringLiteral(VELLUMIX_ANSWERS_DIR "/") +
             QString::fromUtf8(name));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

// Keeps table text as raw bytes, so a row can hold bytes that are not valid UTF-8. The copy ends
// at the first zero byte, so a row cannot carry one inside its text.
QByteArray Utf8(const char* text) { return QByteArray(text); }

}  // namespace

class CoverRulesTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The expectations are exact bytes: a blank left over where something was removed counts as much
  // as a letter.
  void EncodesKeywords_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("keywords");
    // The year goes together with its dash, so one encoded blank remains between artist and album.
    QTest::newRow("year between")
        << Utf8("Nirvana - 1991 - Nevermind") << Utf8("Nirvana%20Nevermind");
    QTest::newRow("slash, brackets")
        << Utf8("AC/DC - Back in Black (Remastered)")
        << Utf8("AC%20DC%20Back%20in%20Black");
    QTest::newRow("apostrophe") << Utf8("Guns N' Roses - Appetite")
                                << Utf8("Guns%20N'%20Roses%20Appetite");
    // The blank after the removed year and dash stays, hence the leading %20; at the end of a
    // name, as after "(Remastered)" above, no blank is left.
    QTest::newRow("leading year")
        << Utf8("1991 - Nevermind") << Utf8("%20Nevermind");
    // Both blanks around the removed group survive, which gives two %20 in a row.
    QTest::newRow("square brackets")
        << Utf8("Album [Live] Tour") << Utf8("Album%20%20Tour");
    // Nothing searchable remains, so the result is empty and not a lone %20.
    QTest::newRow("digits only") << Utf8("1999 - 2001") << Utf8("");
    // A bracket that never closes takes the rest of the name with it, and the blank before it too.
    QTest::newRow("unclosed bracket")
        << Utf8("Abbey Road (Remaster") << Utf8("Abbey%20Road");
    // The two UTF-8 bytes of the accented letter come out as they went in; they are not
    // percent-encoded.
    QTest::newRow("non-ASCII passes")
        << Utf8("Sigur Rós - Takk") << Utf8("Sigur%20Rós%20Takk");
    // CR and LF together give one blank and the tab another. A raw line end would cut an HTTP
    // request line short.
    QTest::newRow("no line end survives")
        << Utf8("A\r\nB\tC") << Utf8("A%20B%20C");
  }
  void EncodesKeywords() {
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, keywords);
    QCOMPARE(QByteArray::fromStdString(EncodeKeywords(name.toStdString())),
             keywords);
  }

  // Scheme 0 takes artist and album from the album folder's own name, scheme 1 takes the artist
  // from the folder above it. A year of 0 means that the name gives none, and an empty artist
  // means the same.
  void ReadsFolderNames_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("scheme");
    QTest::addColumn<QByteArray>("artist");
    QTest::addColumn<QByteArray>("album");
    QTest::addColumn<int>("year");
    QTest::newRow("artist year album")
        << Utf8("/m/Nirvana - 1991 - Nevermind") << 0 << Utf8("Nirvana")
        << Utf8("Nevermind") << 1991;
    QTest::newRow("year album") << Utf8("/m/1991 - Nevermind") << 0 << Utf8("")
                                << Utf8("Nevermind") << 1991;
    // A trailing slash must not make the last path component empty.
    QTest::newRow("artist album") << Utf8("/m/Nirvana - Nevermind/") << 0
                                  << Utf8("Nirvana") << Utf8("Nevermind") << 0;
    QTest::newRow("album") << Utf8("/m/Nevermind") << 0 << Utf8("")
                           << Utf8("Nevermind") << 0;
    // A bracketed year still fills the year column, while the tag and the loose "320" behind it
    // are kept out of the album.
    QTest::newRow("tags and brackets")
        << Utf8("/m/Daft Punk - Discovery (2001) [WEB FLAC] 320") << 0
        << Utf8("Daft Punk") << Utf8("Discovery") << 2001;
    // "CD2" names just a disc, so the names are read one level higher, even in scheme 0.
    QTest::newRow("disc folder") << Utf8("/m/Pink Floyd - The Wall/CD2") << 0
                                 << Utf8("Pink Floyd") << Utf8("The Wall") << 0;
    QTest::newRow("disc in name")
        << Utf8("/m/Pink Floyd - The Wall CD 1") << 0 << Utf8("Pink Floyd")
        << Utf8("The Wall") << 0;
    QTest::newRow("parent is artist")
        << Utf8("/m/Radiohead/1997 - OK Computer") << 1 << Utf8("Radiohead")
        << Utf8("OK Computer") << 1997;
    // The artist is already known from the parent, so its repetition must not end up in the album.
    QTest::newRow("parent named twice")
        << Utf8("/m/Radiohead/Radiohead - Kid A") << 1 << Utf8("Radiohead")
        << Utf8("Kid A") << 0;
    QTest::newRow("various")
        << Utf8("/m/VA - Pulp Fiction") << 0 << Utf8("Various Artists")
        << Utf8("Pulp Fiction") << 0;
    // A dash separates fields when blanks surround it; the one inside "AC-DC" belongs to the name.
    QTest::newRow("dash inside a name")
        << Utf8("/m/AC-DC - Back in Black") << 0 << Utf8("AC-DC")
        << Utf8("Back in Black") << 0;
    // Once artist, year and album have begun, a further dash is part of the album: the title stays
    // "Kind of Blue - Legacy".
    QTest::newRow("album with dash")
        << Utf8("/m/Miles Davis - 1959 - Kind of Blue - Legacy") << 0
        << Utf8("Miles Davis") << Utf8("Kind of Blue - Legacy") << 1959;
    QTest::newRow("en dash") << Utf8("/m/Björk – Homogenic") << 0
                             << Utf8("Björk") << Utf8("Homogenic") << 0;
    QTest::newRow("unclosed bracket") << Utf8("/m/Björk - Post (Deluxe") << 0
                                      << Utf8("Björk") << Utf8("Post") << 0;
  }
  void ReadsFolderNames() {
    QFETCH(QByteArray, path);
    QFETCH(int, scheme);
    const AlbumName name = ParseAlbumName(path.toStdString(), scheme);
    // QTEST compares with the current row's column of the given name, so these columns need no
    // QFETCH.
    QTEST(QByteArray::fromStdString(name.artist), "artist");
    QTEST(QByteArray::fromStdString(name.album), "album");
    QTEST(name.year, "year");
  }

  // Additions are the bracket texts without their brackets, in order and joined by one blank:
  // "(Deluxe) [2CD]" gives "Deluxe 2CD". The ranking rows further down rely on such texts to tell
  // editions apart.
  void KeepsWhatBracketsAdd_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("additions");
    QTest::newRow("edition and discs")
        << Utf8("/m/Nirvana - In Utero (Deluxe) [2CD]") << Utf8("Deluxe 2CD");
    // The double blank inside the bracket also shrinks to one.
    QTest::newRow("a year is no addition")
        << Utf8("/m/Daft Punk - Discovery (2001) [WEB  FLAC]")
        << Utf8("WEB FLAC");
    QTest::newRow("unclosed")
        << Utf8("/m/Björk - Post (Deluxe") << Utf8("Deluxe");
    // As with the names, the additions come from the album folder and not from the disc folder
    // below it.
    QTest::newRow("above a disc folder")
        << Utf8("/m/Pink Floyd - The Wall (Live)/CD2") << Utf8("Live");
    QTest::newRow("none") << Utf8("/m/Nirvana - Nevermind") << Utf8("");
  }
  void KeepsWhatBracketsAdd() {
    QFETCH(QByteArray, path);
    QTEST(QByteArray::fromStdString(
              ParseAlbumName(path.toStdString(), 0).additions),
          "additions");
  }

  // These characters are operators in Lucene's query syntax, so a bare one in a title would change
  // the query's meaning. Blanks stay as they are. The C++ literal doubles the backslashes: "\\/"
  // is one backslash and a slash.
  void EscapesLucene() {
    QCOMPARE(EscapeLucene("AC/DC: \"Live\" (1992) +-!"),
             std::string("AC\\/DC\\: \\\"Live\\\" \\(1992\\) \\+\\-\\!"));
  }

  // In these rows found is true exactly where an image address could be read; a page address is
  // optional. A field that is cut off yields an empty address, not a partial one.
  void ReadsStorefrontAnswers_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QByteArray>("image");
    // Two items are offered and the first one's addresses are expected; "/second.jpg" must not
    // replace them.
    QTest::newRow("a match")
        << Utf8(
               "\n<ItemSearchResponse><Items><Item><DetailPageURL>"
               "http://www.shop.example/dp/B01</DetailPageURL><LargeImage>"
               "<URL>http://img.example/L/B01.jpg</URL><Height>500</Height>"
               "</LargeImage></Item><Item><LargeImage><URL>/second.jpg</URL>"
               "</LargeImage></Item></Items></ItemSearchResponse>")
        << true << Utf8("http://www.shop.example/dp/B01")
        << Utf8("http://img.example/L/B01.jpg");
    QTest::newRow("no match")
        << Utf8(
               "\n<ItemSearchResponse><Items><TotalResults>0</TotalResults>"
               "</Items></ItemSearchResponse>")
        << false << Utf8("") << Utf8("");
    // A relative image address is handed on unchanged, without a host put in front.
    QTest::newRow("no page, an image")
        << Utf8("\n<Item><LargeImage><URL>/a.jpg</URL></LargeImage></Item>")
        << true << Utf8("") << Utf8("/a.jpg");
    // No "<" ends the page address, so it is dropped whole instead of running on to the end of the
    // body.
    QTest::newRow("PageURL without <")
        << Utf8("\n<DetailPageURL>http://shop.example/x LargeImage") << false
        << Utf8("") << Utf8("");
    QTest::newRow("PageURL without <, image after")
        << Utf8("\n<DetailPageURL>x") << false << Utf8("") << Utf8("");
    QTest::newRow("LargeImage without /URL")
        << Utf8("\n<LargeImage><URL>http://img.example/L.jpg") << false
        << Utf8("") << Utf8("");
    // The marker ends with the body, so the search for the address has to stop there and not step
    // past the end.
    QTest::newRow("LargeImage at the very end")
        << Utf8("\nLargeImage") << false << Utf8("") << Utf8("");
    // Here the marker starts at offset 0 and goes unnoticed although the rest is well formed. That
    // is why the rows with real markers begin with a line feed.
    QTest::newRow("the first byte is not read")
        << Utf8("LargeImage><URL>/a.jpg</URL>") << false << Utf8("")
        << Utf8("");
    QTest::newRow("garbage")
        << Utf8("\x01\xff<<</URL PageURL<") << false << Utf8("") << Utf8("");
    QTest::newRow("empty") << Utf8("") << false << Utf8("") << Utf8("");
  }
  void ReadsStorefrontAnswers() {
    QFETCH(QByteArray, body);
    // The length is passed along, so the reader gets exactly the row's bytes and needs no
    // terminating zero.
    const StorefrontAnswer answer = ReadStorefrontAnswer(
        std::string_view(body.constData(), static_cast<size_t>(body.size())));
    QTEST(answer.found, "found");
    QTEST(QByteArray::fromStdString(answer.page_address), "page");
    QTEST(QByteArray::fromStdString(answer.image_address), "image");
  }

  // An address needs http or https in either case, something after the slashes, and no blank.
  void OnlyWebAddressesPass() {
    QVERIFY(IsWebAddress("https://musicbrainz.org/release-group/x"));
    QVERIFY(IsWebAddress("HTTP://shop.example/"));
    QVERIFY(!IsWebAddress("file:///etc/passwd"));
    QVERIFY(!IsWebAddress("javascript:alert(1)"));
    QVERIFY(!IsWebAddress("www.shop.example"));
    QVERIFY(!IsWebAddress("http://"));
    QVERIFY(!IsWebAddress("http://a b"));
    // A blank or line end in a request target would end it early and let the rest pass as further
    // header lines, here "X: y".
    QVERIFY(!IsRequestTarget("/a.jpg HTTP/1.0\r\nX: y"));
    QVERIFY(IsRequestTarget("/a.jpg"));
  }

  void ReadsServiceAnswers() {
    const std::vector<CoverCandidate> groups = ReadMusicBrainzAnswer(
        Recorded("mb_abbey_road.json"), "http://mb.test/", "http://caa.test");
    // A failed QCOMPARE leaves the test function, so the size check also guards the indexing below
    // it.
    QCOMPARE(groups.size(), size_t{3});
    QCOMPARE(groups[0].title, std::string("Abbey Road"));
    QCOMPARE(groups[0].artist, std::string("The Beatles"));
    QCOMPARE(groups[0].year, 1969);
    // The first base address was passed with a trailing slash and the second without; both results
    // have a single slash before "release-group".
    QCOMPARE(groups[0].page_address,
             "http://mb.test/release-group/" + groups[0].id);
    QCOMPARE(groups[0].picture_address,
             "http://caa.test/release-group/" + groups[0].id + "/front-500");
    // An id that is no MBID never reaches an address.
    QVERIFY(ReadMusicBrainzAnswer(
                "{\"release-groups\":[{\"id\":\"../../x\",\"title\":\"A\"}]}",
                "a", "b")
                .empty());
    // Nor one that ends in a line feed after a well-formed MBID.
    QVERIFY(
        ReadMusicBrainzAnswer(
            "{\"release-groups\":[{\"id\":"
            "\"ec66a787-95e7-41d1-b731-af15006bf2ef\\n\",\"title\":\"A\"}]}",
            "a", "b")
            .empty());
    const std::vector<CoverCandidate> albums =
        ReadDeezerAnswer(Recorded("deezer_discovery.json"));
    QCOMPARE(albums.size(), size_t{2});
    QCOMPARE(albums[1].title, std::string("Discovery"));
    QCOMPARE(albums[1].artist, std::string("Daft Punk"));
    QVERIFY(albums[1].picture_address.starts_with("https://"));
    QVERIFY(albums[1].page_address.starts_with("https://www.deezer.com/"));
    // A Deezer entry with unusable addresses stays in the list with those fields blank, whereas a
    // MusicBrainz entry with a malformed id is dropped entirely.
    const std::vector<CoverCandidate> unsafe = ReadDeezerAnswer(
        "{\"data\":[{\"title\":\"A\",\"link\":\"file:///"
        "x\",\"cover_xl\":\"ftp://x\"}]}");
    QCOMPARE(unsafe.size(), size_t{1});
    QVERIFY(unsafe[0].page_address.empty());
    QVERIFY(unsafe[0].picture_address.empty());
    // Besides broken JSON this feeds valid JSON of the wrong shape: an array or null at the top,
    // and a number or a string where a list belongs.
    for (const char* garbage : {"", "{", "[1,2]", "\xff\xfe", "null",
                                "{\"release-groups\":5,\"data\":\"x\"}"}) {
      QVERIFY(ReadMusicBrainzAnswer(garbage, "a", "b").empty());
      QVERIFY(ReadDeezerAnswer(garbage).empty());
    }
  }

  void ReadsAnswersInAnyChunks() {
    // The header is 56 bytes long, with a lower-case field name and two blanks before the number,
    // so name matching has to ignore case and the value has to be trimmed.
    const std::string answer =
        "HTTP/1.0 200 OK\r\nServer: x\r\ncontent-length:  1234567\r\n\r\n" +
        std::string(1234567, 'p');
    // Every split of the header, and a body in odd pieces.
    for (size_t split = 1; split < 70; ++split) {
      // The limit is 4194304 bytes, well above the 1234567 of the body, so it plays no part here.
      HttpAnswerReader reader(4 << 20);
      QVERIFY(reader.Feed(std::string_view(answer).substr(0, split)));
      // After the first piece 13 more follow, the last one shorter because substr stops at the
      // end. Splits from 56 on put the whole header, and then some body, into the first piece.
      for (size_t at = split; at < answer.size(); at += 100003) {
        QVERIFY(reader.Feed(std::string_view(answer).substr(at, 100003)));
      }
      QVERIFY(reader.header_complete());
      QCOMPARE(reader.status_code(), 200);
      // value_or turns a missing length into 0, which fails the comparison instead of throwing.
      QCOMPARE(reader.content_length().value_or(0), uint64_t{1234567});
      QCOMPARE(reader.body().size(), size_t{1234567});
      QVERIFY(reader.complete());
    }
    // Ten bytes are announced and two arrive: Feed has nothing to refuse, yet the answer does not
    // count as complete.
    HttpAnswerReader short_answer(100);
    QVERIFY(
        short_answer.Feed("HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\n12"));
    QVERIFY(!short_answer.complete());
    // The number does not fit 64 bits. It has to be refused as too large and must not wrap round
    // to a small value that passes the limit.
    HttpAnswerReader stated_too_big(100);
    QVERIFY(!stated_too_big.Feed(
        "HTTP/1.0 200 OK\r\nContent-Length: 99999999999999999999999\r\n\r\n"));
    // Without a stated length the limit can apply only as the body arrives, so the header passes
    // and byte 101 is what gets refused.
    HttpAnswerReader grown_too_big(100);
    QVERIFY(grown_too_big.Feed("HTTP/1.0 200 OK\r\n\r\n"));
    QVERIFY(!grown_too_big.Feed(std::string(101, 'x')));
    // A refusal is final: even a single further byte is turned down.
    QVERIFY(!grown_too_big.Feed("x"));
    HttpAnswerReader endless_header(100);
    bool fed = true;
    // Lines of 6 bytes keep coming without the blank line that ends a header, up to 120000 bytes,
    // and the loop stops at the first refusal.
    for (int i = 0; i < 20000 && fed; ++i)
      fed = endless_header.Feed("X: y\r\n");
    QVERIFY(!fed);
    // A header past the bound is refused whether it comes whole or in
    // pieces; one at the bound is read.
    for (const size_t header : {kHttpHeaderLimit, kHttpHeaderLimit + 1}) {
      std::string huge = "HTTP/1.0 200 OK\r\nX: ";
      // The bound counts the bytes before the closing blank line: 20 for the start, header - 20
      // letters, and then the four line-end bytes, which are not counted.
      huge += std::string(header - huge.size(), 'a') + "\r\n\r\nbody";
      HttpAnswerReader whole(100);
      HttpAnswerReader pieces(100);
      const bool taken = whole.Feed(huge);
      // This flag is a new variable hiding the outer one, which is false by now and would keep the
      // loop below from feeding anything.
      bool fed = true;
      for (size_t at = 0; at < huge.size() && fed; at += 1000) {
        fed = pieces.Feed(std::string_view(huge).substr(at, 1000));
      }
      QCOMPARE(taken, header == kHttpHeaderLimit);
      QCOMPARE(fed, taken);
      QCOMPARE(whole.complete(), taken);
    }
    // Without a status line the code stays 0, but the answer is still taken. With no length stated
    // either, the end of the header is enough for it to count as complete.
    HttpAnswerReader no_length(100);
    QVERIFY(no_length.Feed("garbage\r\n\r\nbody"));
    QCOMPARE(no_length.status_code(), 0);
    QVERIFY(no_length.complete());
    QCOMPARE(no_length.body(), std::string("body"));
  }

  // A row names a folder, the scheme to read it by, a recording, and the title that must come
  // first. Only the first place is checked, so a row says nothing about the order behind it.
  void RanksRecordedAnswers_data() {
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<int>("scheme");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("best");  // empty: nothing fits
    // The recording is part of the row's name because one folder may be tried against two
    // services, as "Peter Gabriel - 3" is.
    const auto row = [](const char* folder, int scheme, const char* answer,
                        const char* best) {
      QTest::addRow("%s, %s", folder, answer)
          << Utf8(folder) << scheme << Utf8(answer) << Utf8(best);
    };
    row("Nirvana - 1991 - Nevermind", 0, "mb_nevermind.json", "Nevermind");
    row("Nirvana - Nevermind (Remastered)", 0, "mb_nevermind.json",
        "Nevermind");
    row("Nirvana - Nevermind [FLAC]", 0, "mb_nevermind.json", "Nevermind");
    row("Nirvana/Nevermind", 1, "mb_nevermind.json", "Nevermind");
    row("Nirvana - 1991 - Nevermind/CD1", 0, "mb_nevermind.json", "Nevermind");
    // Candidates by another artist have to be left out altogether; ranking them low would still
    // put one in front.
    row("Foo Fighters - The Colour and the Shape", 0, "mb_nevermind.json", "");
    // "AC-DC" here and "ACDC" in the next row must both find the same artist, so punctuation
    // cannot count in the comparison.
    row("AC-DC - Back in Black", 0, "mb_back_in_black.json", "Back in Black");
    row("ACDC - 1980 - Back in Black [Remastered] [FLAC]", 0,
        "mb_back_in_black.json", "Back in Black");
    row("The Beatles - 1969 - Abbey Road", 0, "mb_abbey_road.json",
        "Abbey Road");
    // The year 2019 tips the choice to the later edition, although the plain title is the closer
    // match. The missing "The" does no harm.
    row("Beatles - 2019 - Abbey Road", 0, "mb_abbey_road.json",
        "Abbey Road (Super Deluxe Edition)");
    row("The Beatles - Abbey Road", 0, "mb_abbey_road.json", "Abbey Road");
    row("VA - Pulp Fiction (Soundtrack)", 0, "mb_pulp_fiction.json",
        "Pulp Fiction: Music From the Motion Picture");
    row("Various Artists - 1994 - Pulp Fiction", 0, "mb_pulp_fiction.json",
        "Pulp Fiction: Music From the Motion Picture");
    row("Sigur Rós - 1999 - Ágætis byrjun", 0, "mb_sigur_ros.json",
        "Ágætis byrjun");
    // The unaccented spelling has to reach the same album as the accented one above.
    row("Sigur Ros - Agaetis byrjun", 0, "mb_sigur_ros.json", "Ágætis byrjun");
    row("Bjork - Homogenic", 0, "mb_bjork.json", "Homogenic");
    row("宇多田ヒカル - 2002 - Deep River", 0, "mb_utada.json", "DEEP RIVER");
    row("Unknown Band - Garage Demos", 0, "mb_empty.json", "");
    row("Pink Floyd - 1979 - The Wall/CD2", 0, "mb_the_wall.json", "The Wall");
    row("Pink Floyd - The Wall (Disc 1)", 0, "mb_the_wall.json", "The Wall");
    row("Pink Floyd - The Wall CD 1", 0, "mb_the_wall.json", "The Wall");
    row("Radiohead/1997 - OK Computer", 1, "mb_ok_computer.json",
        "OK Computer");
    row("Radiohead - OK Computer (1997) [24bit FLAC]", 0, "mb_ok_computer.json",
        "OK Computer");
    row("Nirvana - 1991 - Nevermind ", 0, "deezer_nevermind.json",
        "Nevermind (Remastered)");
    row("Daft Punk - Discovery [WEB FLAC]", 0, "deezer_discovery.json",
        "Discovery");
    // The album itself before the other releases of the same name that are
    // offered first, unless the folder names one of them.
    row("Nirvana - In Utero (Deluxe) [2CD]", 0, "deezer_in_utero.json",
        "In Utero");
    row("Nirvana - 1993 - In Utero", 0, "deezer_in_utero.json", "In Utero");
    row("Nirvana - In Utero [FLAC]", 0, "deezer_in_utero.json", "In Utero");
    row("Nirvana - In Utero (Demos)", 0, "deezer_in_utero.json",
        "In Utero (Demos)");
    row("Nirvana - In Utero (20th Anniversary Super Deluxe)", 0,
        "deezer_in_utero.json", "In Utero (20th Anniversary Super Deluxe)");
    // Artist and album are the same word, so the bracket text is what tells this release from the
    // others.
    row("Weezer - Weezer (Blue Album)", 0, "deezer_weezer.json",
        "Weezer (Blue Album)");
    row("Weezer - 2008 - Weezer (Red Album)", 0, "deezer_weezer.json",
        "Weezer (Red Album)");
    // Short titles, which the services give after the artist's name.
    row("Weezer - The Red Album", 0, "deezer_weezer.json",
        "Weezer (Red Album)");
    row("Led Zeppelin - IV", 0, "mb_led_zeppelin.json", "Led Zeppelin IV");
    row("Led Zeppelin - 1971 - IV [Remastered]", 0, "mb_led_zeppelin.json",
        "Led Zeppelin IV");
    row("Led Zeppelin/IV", 1, "mb_led_zeppelin.json", "Led Zeppelin IV");
    row("Led Zeppelin - II", 0, "mb_led_zeppelin.json", "Led Zeppelin II");
    // The album is named like the artist, so removing the artist from titles must not make the
    // numbered albums look equal to it.
    row("Led Zeppelin - 1969 - Led Zeppelin", 0, "mb_led_zeppelin.json",
        "Led Zeppelin");
    row("Peter Gabriel - 3", 0, "mb_peter_gabriel.json",
        "Peter Gabriel 3: Melt");
    row("Peter Gabriel - 1982 - 4 (Security)", 0, "mb_peter_gabriel.json",
        "Peter Gabriel 4: Security");
    row("Peter Gabriel - 3", 0, "deezer_peter_gabriel.json",
        "Peter Gabriel 3 (Remastered)");
  }
  void RanksRecordedAnswers() {
    QFETCH(QByteArray, folder);
    QFETCH(int, scheme);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, best);
    const std::string body = Recorded(answer.constData());
    // Without this check a missing recording would rank nothing and so pass the rows that expect
    // an empty title.
    QVERIFY(!body.empty());
    // The file name selects the reader: names starting with "deezer" go to that one, any other to
    // MusicBrainz, so a new recording has to be named to suit.
    const std::vector<CoverCandidate> offered =
        answer.startsWith("deezer")
            ? ReadDeezerAnswer(body)
            : ReadMusicBrainzAnswer(body, "http://mb", "http://caa");
    const std::vector<CoverCandidate> ranked = RankCandidates(
        ParseAlbumName("/music/" + folder.toStdString(), scheme), offered);
    // front() on an empty vector is undefined, so an empty ranking is turned into the empty title
    // used in the table.
    QCOMPARE(QByteArray::fromStdString(ranked.empty() ? std::string()
                                                      : ranked.front().title),
             best);
  }

  // Artist and title are equal throughout, which leaves year and picture size to decide.
  void RanksSquareLargePicturesLast() {
    const auto candidate = [](const char* id, int year, int width, int height) {
      CoverCandidate c;
      c.id = id;
      c.artist = "Miles Davis";
      c.title = "Kind of Blue";
      c.year = year;
      c.width = width;
      c.height = height;
      return c;
    };
    // The fields are filled by position: artist, album, year, additions.
    const AlbumName wanted{"Miles Davis", "Kind of Blue", 1959, ""};
    const std::vector<CoverCandidate> ranked =
        RankCandidates(wanted, {candidate("wide", 1959, 1200, 600),
                                candidate("small", 1959, 300, 300),
                                candidate("large", 1959, 1000, 1000),
                                candidate("late", 1997, 1400, 1400),
                                candidate("unknown", 1959, 0, 0)});
    QStringList order;
    for (const CoverCandidate& c : ranked) {
      order << QString::fromStdString(c.id);
    }
    // The year outweighs size, so the 1400 pixel picture from 1997 comes last. Within 1959 the
    // square ones lead, the larger first; 300 by 300 still beats 1200 by 600, and an unknown size
    // follows the known ones.
    QCOMPARE(order.join(QLatin1Char(' ')),
             QStringLiteral("large small wide unknown late"));
    // Similarity is symmetric.
    QCOMPARE(NameSimilarity("Kind of Blue", "Kind Of Blue (Legacy Edition)"),
             NameSimilarity("Kind Of Blue (Legacy Edition)", "Kind of Blue"));
  }
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::CoverRulesTest)
#include "cover_rules_test.moc"
