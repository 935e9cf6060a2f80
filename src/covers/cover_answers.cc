// SPDX-License-Identifier: GPL-3.0-or-later
#include "covers/cover_answers.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace vellumix {
namespace {

// Turns the raw answers of the cover services into plain structs. The storefront's answer is
// searched as text for markers, while the MusicBrainz and Deezer answers go through ParseObject
// and are walked as JSON, entries that pass the reader's checks becoming candidates in the order
// of the answer. Missing or mistyped JSON fields read as empty values, so the readers need no
// error path. IsWebAddress builds on IsRequestTarget, and the Deezer reader blanks the addresses
// it refuses.
constexpr size_t kMaxAddressBytes = 2048;

std::string Text(const QJsonValue& value) {
  return value.toString().toStdString();
}

// Malformed JSON, or a top level that is not an object, gives an empty object; the callers then
// find no array and return no candidates.
QJsonObject ParseObject(std::string_view body) {
  const QJsonDocument document = QJsonDocument::fromJson(
      QByteArray(body.data(), static_cast<qsizetype>(body.size())));
  return document.object();
}

// Takes the four leading digits: "1997-05-12" and "1997" both give 1997, an empty date gives 0.
int YearOf(const QString& date) {
  static const QRegularExpression year(QStringLiteral("^(\\d{4})"));
  const auto match = year.match(date);
  return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// Lets the caller append "/release-group/" without doubling the slash, however many the base
// address ends in.
std::string WithoutTrailingSlash(std::string_view address) {
  std::string result(address);
  while (!result.empty() && result.back() == '/') result.pop_back();
  return result;
}

}  // namespace

StorefrontAnswer ReadStorefrontAnswer(std::string_view body) {
  StorefrontAnswer answer;
  // The first byte of the stored body is not part of the text, and a NUL
  // ends it.
  std::string_view text = body.empty() ? body : body.substr(1);
  text = text.substr(0, text.find('\0'));
  size_t search_from = 0;
  const size_t page = text.find("PageURL");
  if (page != std::string_view::npos) {
    // Skips the 7 letters of "PageURL" and the ">" behind them.
    const size_t start = page + 8;
    const size_t end =
        start <= text.size() ? text.find('<', start) : std::string_view::npos;
    if (end != std::string_view::npos) {
      answer.page_address = std::string(text.substr(start, end - start));
    }
    // Even when the page address has no closing '<', the picture is looked for only behind this
    // marker.
    search_from = page + 7;
  }
  const size_t large = text.find("LargeImage", search_from);
  if (large == std::string_view::npos) return answer;
  // "LargeImage" takes 10 bytes and "><URL>" 6. In "LargeImage><URL>x.jpg</URL>" start is 16,
  // "/URL" is found at 22 and the '<' before it at 21, so 5 bytes are taken.
  const size_t start = large + 16;
  const size_t url_end = text.find("/URL", start);
  if (start > text.size() || url_end == std::string_view::npos) return answer;
  // The URL element closes with "</URL": its '<' ends the address.
  const size_t end = text.rfind('<', url_end);
  // A '<' before start belongs to earlier markup. The page address read so far is still returned,
  // with found left false.
  if (end == std::string_view::npos || end < start) return answer;
  answer.image_address = std::string(text.substr(start, end - start));
  answer.found = !answer.image_address.empty();
  return answer;
}

bool IsRequestTarget(std::string_view address) {
  if (address.empty() || address.size() > kMaxAddressBytes) return false;
  for (char c : address) {
    const auto byte = static_cast<unsigned char>(c);
    // Refusing blanks, CR and LF keeps an address from splitting the request line it goes into.
    // The unsigned value makes bytes from 0x80 up fail the upper bound.
    if (byte <= ' ' || byte >= 0x7F) return false;
  }
  return true;
}

bool IsWebAddress(std::string_view address) {
  if (!IsRequestTarget(address)) return false;
  const auto starts = [address](std::string_view prefix) {
    if (address.size() <= prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
      char c = address[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != prefix[i]) return false;
    }
    return true;
  };
  return starts("http://") || starts("https://");
}

std::vector<CoverCandidate> ReadMusicBrainzAnswer(
    std::string_view body, std::string_view musicbrainz_server,
    std::string_view cover_art_server) {
  // Anchored whole: '$' alone would let a final line feed through.
  static const QRegularExpression mbid(
      QRegularExpression::anchoredPattern(QStringLiteral(
          "[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")));
  const std::string site = WithoutTrailingSlash(musicbrainz_server);
  const std::string archive = WithoutTrailingSlash(cover_art_server);
  std::vector<CoverCandidate> candidates;
  const QJsonArray groups =
      ParseObject(body).value(QStringLiteral("release-groups")).toArray();
  for (const QJsonValue& value : groups) {
    const QJsonObject group = value.toObject();
    const QString id = group.value(QStringLiteral("id")).toString();
    // Checked before the id goes into the two addresses below: only lower-case hex digits and
    // hyphens get there, so an id cannot add a path segment.
    if (!mbid.match(id).hasMatch()) continue;
    CoverCandidate candidate;
    candidate.id = id.toStdString();
    candidate.title = Text(group.value(QStringLiteral("title")));
    candidate.year =
        YearOf(group.value(QStringLiteral("first-release-date")).toString());
    // Joins the credits in order: "A" with the joinphrase " & ", then "B" without one, gives "A &
    // B". The artist's own name steps in where the credit has none.
    for (const QJsonValue& credit :
         group.value(QStringLiteral("artist-credit")).toArray()) {
      const QJsonObject part = credit.toObject();
      QString name = part.value(QStringLiteral("name")).toString();
      if (name.isEmpty()) {
        name = part.value(QStringLiteral("artist"))
                   .toObject()
                   .value(QStringLiteral("name"))
                   .toString();
      }
      candidate.artist +=
          name.toStdString() + Text(part.value(QStringLiteral("joinphrase")));
    }
    candidate.picture_address =
        archive + "/release-group/" + candidate.id + "/front-500";
    candidate.page_address = site + "/release-group/" + candidate.id;
    candidates.push_back(std::move(candidate));
  }
  return candidates;
}

std::vector<CoverCandidate> ReadDeezerAnswer(std::string_view body) {
  std::vector<CoverCandidate> candidates;
  const QJsonArray albums =
      ParseObject(body).value(QStringLiteral("data")).toArray();
  for (const QJsonValue& value : albums) {
    const QJsonObject album = value.toObject();
    CoverCandidate candidate;
    const QJsonValue id = album.value(QStringLiteral("id"));
    // The id may come as a string or a number; a missing one becomes "0", because toInteger falls
    // back to 0.
    candidate.id = id.isString()
                       ? Text(id)
                       : QByteArray::number(id.toInteger()).toStdString();
    candidate.title = Text(album.value(QStringLiteral("title")));
    candidate.artist = Text(album.value(QStringLiteral("artist"))
                                .toObject()
                                .value(QStringLiteral("name")));
    candidate.year =
        YearOf(album.value(QStringLiteral("release_date")).toString());
    candidate.picture_address = Text(album.value(QStringLiteral("cover_xl")));
    if (!IsWebAddress(candidate.picture_address)) {
      candidate.picture_address.clear();
    } else {
      candidate.width = candidate.height = 1000;  // "cover_xl" is 1000 x 1000
    }
    candidate.page_address = Text(album.value(QStringLiteral("link")));
    if (!IsWebAddress(candidate.page_address)) candidate.page_address.clear();
    // A missing title is the one reason to leave an entry out here; without a usable picture
    // address it is still offered.
    if (candidate.title.empty()) continue;
    candidates.push_back(std::move(candidate));
  }
  return candidates;
}

}  // namespace vellumix
