// SPDX-License-Identifier: GPL-3.0-or-later
#include "covers/cover_keywords.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "common/path.h"

namespace vellumix {
namespace {

// Matches a whole part from 1900 to 2099: "1991" passes, "1991 Live" does not. ParseAlbumName
// relies on this when it turns such a part into a number without a further check.
bool IsYear(const QString& part) {
  static const QRegularExpression year(QStringLiteral("^(19|20)\\d\\d$"));
  return year.match(part).hasMatch();
}

// The folder name without bracketed parts, disc numbers and format tags; a
// year found in brackets is kept in `year`, the other bracketed texts are
// added to `additions`.
QString CleanName(QString name, int* year, QStringList* additions) {
  static const QRegularExpression bracketed(
      QStringLiteral("[\\(\\[\\{]([^\\)\\]\\}]*)[\\)\\]\\}]"));
  static const QRegularExpression bracketed_year(
      QStringLiteral("^\\s*((19|20)\\d\\d)\\s*$"));
  // Reads the brackets before the replacement below removes them. "Album (1991) [Deluxe]" sets the
  // year 1991 and adds "Deluxe".
  for (auto it = bracketed.globalMatch(name); it.hasNext();) {
    const auto match = it.next();
    const auto year_match = bracketed_year.match(match.captured(1));
    if (year_match.hasMatch()) {
      // The first bracketed year wins; a later one is dropped and does not become an addition
      // either.
      if (*year == 0) *year = year_match.captured(1).toInt();
    } else {
      additions->append(match.captured(1).simplified());
    }
  }
  // A blank takes the place of each bracket so that the words on both sides stay apart.
  name.replace(bracketed, QStringLiteral(" "));
  // An unclosed bracket drops the rest.
  const qsizetype open =
      name.indexOf(QRegularExpression(QStringLiteral("[\\(\\[\\{]")));
  if (open >= 0) {
    additions->append(name.mid(open + 1).simplified());
    name.truncate(open);
  }
  // The lookahead checks the border after the number without consuming it, so it can still open
  // the next tag's match. "cd" inside a longer word does not match, since a border must stand
  // before it. A folder called just "CD1" becomes empty, which ParseAlbumName takes as the sign of
  // a disc folder.
  static const QRegularExpression disc(
      QStringLiteral("(?:^|[\\s_\\-,])(?:cd|disc|disk|dvd)\\s*\\d+(?:\\s*(?:of|"
                     "/)\\s*\\d+)?"
                     "(?=$|[\\s_\\-,])"),
      QRegularExpression::CaseInsensitiveOption);
  name.replace(disc, QStringLiteral(" "));
  static const QRegularExpression format(
      QStringLiteral("(?:^|[\\s_\\-])(?:flac|mp3|ogg|opus|aac|m4a|alac|wav|ape|"
                     "wv|lossless|"
                     "320(?:kbps)?|256(?:kbps)?|192(?:kbps)?|v0|v2|24bit|16bit|"
                     "24-96|24-192|"
                     "16-44|web|vinyl|hi-?res)(?=$|[\\s_\\-])"),
      QRegularExpression::CaseInsensitiveOption);
  name.replace(format, QStringLiteral(" "));
  // Underscores turn into blanks because SplitParts wants blanks around a dash: "Artist_-_Album"
  // becomes "Artist - Album".
  return name.replace(QLatin1Char('_'), QLatin1Char(' ')).simplified();
}

// The name's parts between " - " separators (also en and em dashes), without
// empty ones.
QStringList SplitParts(const QString& name) {
  // A dash without blanks, as in "Hi-Fi", does not split. The last two alternatives remove a dash
  // left at either end once its neighbour was dropped: "Album - [2CD]" arrives here as "Album -".
  static const QRegularExpression separator(
      QStringLiteral("\\s+[\\-\\x{2013}\\x{2014}]+\\s+|^[\\-\\x{2013}\\x{2014}"
                     "]+\\s+|\\s+[\\-\\x{2013}\\x{2014}]+$"));
  QStringList parts = name.split(separator, Qt::SkipEmptyParts);
  for (QString& part : parts) part = part.trimmed();
  parts.removeAll(QString());
  return parts;
}

bool IsVariousArtists(const QString& artist) {
  const QString lowered = artist.toLower();
  return lowered == QStringLiteral("va") || lowered == QStringLiteral("v.a.") ||
         lowered == QStringLiteral("various") ||
         lowered == QStringLiteral("various artists");
}

}  // namespace

std::string EncodeKeywords(std::string_view name) {
  std::string keywords;
  for (size_t i = 0; i < name.size(); ++i) {
    // Unsigned, so that the bytes of non-ASCII UTF-8 letters compare above 'A' instead of turning
    // negative where char is signed.
    const auto byte = static_cast<unsigned char>(name[i]);
    if (byte == '\0') break;
    if (byte == '(' || byte == '[') {
      // Either closing sign ends the bracket, whichever opened it; an unclosed one ends the
      // keywords.
      const size_t close = name.find_first_of(")]", i + 1);
      if (close == std::string_view::npos) break;
      i = close;
      continue;
    }
    if (byte >= 'A' || byte == '\'') {
      keywords.push_back(static_cast<char>(byte));
      continue;
    }
    // Only the last byte of a run has a byte from 'A' up after it, so the run yields a single
    // "%20": "Artist - Album" gives "Artist%20Album".
    if (i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) >= 'A') {
      keywords += "%20";
    }
  }
  return keywords;
}

// For "Artist - 1991 - Album (Deluxe)/CD1" the cleaned "CD1" is empty, so the folder above is
// read: artist "Artist", year 1991, album "Album", additions "Deluxe".
AlbumName ParseAlbumName(std::string_view folder_path, int scheme_album) {
  std::string path(folder_path);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  AlbumName result;
  QString name = QString::fromUtf8(NameOfPath(path));
  QStringList additions;
  QString cleaned = CleanName(name, &result.year, &additions);
  std::string parent_path = FolderOfPath(path);
  // From here on an empty parent means that there is no folder above.
  if (parent_path == path) parent_path.clear();
  // A disc folder of a multi-disc album: the album is the folder above.
  if ((cleaned.isEmpty() || IsYear(cleaned)) && !parent_path.empty()) {
    path = parent_path;
    name = QString::fromUtf8(NameOfPath(path));
    // The year and additions found on the disc folder carry over, and a bracketed year from there
    // takes precedence over one in brackets here.
    cleaned = CleanName(name, &result.year, &additions);
    parent_path = FolderOfPath(path);
    if (parent_path == path) parent_path.clear();
  }
  QStringList parts = SplitParts(cleaned);
  QString artist;
  // The middle part is tested first, so an artist whose name looks like a year survives: "1999 -
  // 2005 - Album" has the artist "1999".
  if (parts.size() >= 2 && IsYear(parts[1]) && parts.size() >= 3) {
    artist = parts.takeFirst();
    result.year = parts.takeFirst().toInt();
  } else if (parts.size() >= 2 && IsYear(parts[0])) {
    result.year = parts.takeFirst().toInt();
  } else if (parts.size() >= 2) {
    artist = parts.takeFirst();
  }
  if (scheme_album == 1 && !parent_path.empty()) {
    const QString parent = QString::fromUtf8(NameOfPath(parent_path)).trimmed();
    // "Artist - Album" below the artist's own folder names the artist twice.
    if (!artist.isEmpty() && artist.compare(parent, Qt::CaseInsensitive) != 0) {
      // Below "Artist", the folder "Title - Subtitle" was split as if "Title" were the artist; it
      // goes back to the front of the album.
      parts.prepend(artist);
    }
    artist = parent;
  }
  // The shortest name that fits has six characters, such as "X 1991". A year found earlier is
  // never replaced.
  if (parts.size() == 1 && result.year == 0 && parts[0].size() > 5) {
    // "Album 1991": a trailing year.
    static const QRegularExpression trailing_year(
        QStringLiteral("^(.*\\S)\\s+((19|20)\\d\\d)$"));
    const auto match = trailing_year.match(parts[0]);
    if (match.hasMatch()) {
      parts[0] = match.captured(1);
      result.year = match.captured(2).toInt();
    }
  }
  if (IsVariousArtists(artist)) artist = QStringLiteral("Various Artists");
  result.artist = artist.toStdString();
  result.album = parts.join(QStringLiteral(" - ")).toStdString();
  // Empty brackets leave empty texts, which would put extra blanks into the joined string.
  additions.removeAll(QString());
  result.additions = additions.join(QLatin1Char(' ')).toStdString();
  if (result.album.empty() && !artist.isEmpty() && scheme_album != 1) {
    // "Artist - 1991": the name gave no album of its own.
    result.album = result.artist;
  }
  return result;
}

// Works byte by byte, which is sound for UTF-8 because the special characters are all ASCII and
// never occur inside a multi-byte sequence. "AC/DC" becomes "AC\/DC".
std::string EscapeLucene(std::string_view text) {
  static constexpr std::string_view kSpecial = "+-&|!(){}[]^\"~*?:\\/";
  std::string escaped;
  for (char c : text) {
    if (kSpecial.find(c) != std::string_view::npos) escaped.push_back('\\');
    escaped.push_back(c);
  }
  return escaped;
}

}  // namespace vellumix
