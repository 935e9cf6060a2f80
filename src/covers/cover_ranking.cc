// SPDX-License-Identifier: GPL-3.0-or-later
#include "covers/cover_ranking.h"

#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vellumix {
namespace {

constexpr double kMinAlbumSimilarity = 0.6;
constexpr double kMinArtistSimilarity = 0.5;

// Lowered, accents and punctuation dropped, "&" read as "and", blanks
// collapsed, a leading "the" dropped.
QString Normalized(const QString& name) {
  // Compatibility decomposition splits an accented letter into its base letter and a combining
  // mark, which the loop then drops.
  const QString decomposed =
      name.toCaseFolded().normalized(QString::NormalizationForm_KD);
  QString result;
  for (const QChar c : decomposed) {
    if (c.category() == QChar::Mark_NonSpacing) continue;
    if (c == QLatin1Char('&')) {
      // The blanks keep the word apart: "R&B" becomes "r and b".
      result += QStringLiteral(" and ");
    } else if (c.isLetterOrNumber()) {
      result += c;
    } else if (c != QLatin1Char('\'') && c != QChar(0x2019)) {
      // Apostrophes vanish without a blank, so "Don't" equals "Dont", while "AC/DC" becomes "ac
      // dc".
      result += QLatin1Char(' ');
    }
  }
  result = result.simplified();
  // Must follow simplified(), as a leading blank would hide the article. A name that is only "The"
  // has no blank after it and stays.
  if (result.startsWith(QStringLiteral("the "))) result.remove(0, 4);
  return result;
}

QString WithoutBrackets(const QString& name) {
  static const QRegularExpression bracketed(
      QStringLiteral("[\\(\\[][^\\)\\]]*[\\)\\]]"));
  return QString(name).replace(bracketed, QStringLiteral(" "));
}

// "Title: Subtitle" and "Title - Subtitle" without the subtitle.
QString WithoutSubtitle(const QString& name) {
  static const QRegularExpression subtitle(QStringLiteral("(:|\\s-\\s).*$"));
  return QString(name).remove(subtitle);
}

// Levenshtein distance over the longer length, kept in a single row of the table. "nevermind" and
// "nevermore" differ in three of nine letters: 1 - 3/9, about 0.67.
double EditSimilarity(const QString& a, const QString& b) {
  if (a.isEmpty() && b.isEmpty()) return 1.0;
  if (a.isEmpty() || b.isEmpty()) return 0.0;
  std::vector<qsizetype> row(static_cast<size_t>(b.size()) + 1);
  for (qsizetype j = 0; j <= b.size(); ++j) row[static_cast<size_t>(j)] = j;
  for (qsizetype i = 1; i <= a.size(); ++i) {
    // Holds the previous row's value at j - 1, which the loop has already overwritten in `row`.
    qsizetype diagonal = row[0];
    row[0] = i;
    for (qsizetype j = 1; j <= b.size(); ++j) {
      const qsizetype above = row[static_cast<size_t>(j)];
      const qsizetype cost = a[i - 1] == b[j - 1] ? 0 : 1;
      row[static_cast<size_t>(j)] = std::min(
          {above + 1, row[static_cast<size_t>(j - 1)] + 1, diagonal + cost});
      diagonal = above;
    }
  }
  const double longest = static_cast<double>(std::max(a.size(), b.size()));
  return 1.0 - static_cast<double>(row.back()) / longest;
}

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

double Similarity(const QString& left, const QString& right) {
  const double whole = EditSimilarity(Normalized(left), Normalized(right));
  const double bare = EditSimilarity(Normalized(WithoutBrackets(left)),
                                     Normalized(WithoutBrackets(right)));
  const double main = EditSimilarity(Normalized(WithoutSubtitle(left)),
                                     Normalized(WithoutSubtitle(right)));
  return std::max({whole, bare, main});
}

// `title` without a leading `artist`, so that "Led Zeppelin IV" reads as
// "IV"; unchanged when nothing of its own would be left.
QString WithoutArtist(const QString& title, const QString& artist) {
  const QString name = Normalized(artist);
  if (name.isEmpty()) return title;
  const QStringList words = title.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (qsizetype n = 1; n < words.size(); ++n) {
    const QString head = Normalized(words.mid(0, n).join(QLatin1Char(' ')));
    if (head.size() > name.size()) break;
    if (head != name) continue;
    const QString rest = words.mid(n).join(QLatin1Char(' '));
    return Normalized(rest).isEmpty() ? title : rest;
  }
  return title;
}

// Short titles are often given with the artist's name before them ("IV" is
// offered as "Led Zeppelin IV"), or the folder gives it where the service
// does not: the name is set aside on either side.
double AlbumSimilarity(const AlbumName& wanted, const CoverCandidate& offered) {
  const QString album = FromUtf8(wanted.album);
  const QString title = FromUtf8(offered.title);
  double best = Similarity(album, title);
  for (const std::string* artist : {&wanted.artist, &offered.artist}) {
    if (artist->empty()) continue;
    const QString name = FromUtf8(*artist);
    best = std::max(best, Similarity(WithoutArtist(album, name),
                                     WithoutArtist(title, name)));
  }
  return best;
}

QSet<QString> Words(const std::string& text) {
  const QStringList words =
      Normalized(FromUtf8(text)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  return QSet<QString>(words.begin(), words.end());
}

// Among titles that all read as the album, how well what a title adds
// ("Live at Home", "Deluxe Edition") fits what the folder's brackets add:
// each such word the folder names counts for it, each other word against
// it, so the album itself wins over a live set, demos or remixes.
int EditionScore(const AlbumName& wanted, const CoverCandidate& offered) {
  const QSet<QString> known =
      Words(wanted.album) + Words(wanted.artist) + Words(offered.artist);
  const QSet<QString> added = Words(wanted.additions);
  int score = 0;
  for (const QString& word : Words(offered.title)) {
    if (known.contains(word)) continue;
    score += added.contains(word) ? 2 : -1;
  }
  return score;
}

struct Scored {
  CoverCandidate candidate;
  int fit = 0;  // artist and album similarity, in steps of 0.05
  int year = 0;
  int edition = 0;
  int picture = 0;
  size_t order = 0;
};

// An unknown year scores 0, between a near miss (1) and a clear mismatch (-1), so it neither helps
// nor counts as wrong.
int YearScore(int wanted, int offered) {
  if (wanted == 0 || offered == 0) return 0;
  const int distance = std::abs(wanted - offered);
  return distance == 0 ? 2 : distance == 1 ? 1 : -1;
}

int PictureScore(const CoverCandidate& candidate) {
  if (candidate.width <= 0 || candidate.height <= 0) return 0;
  const int side = std::min(std::min(candidate.width, candidate.height), 1000);
  // Sides may differ by 5% of the longer one: 500 x 475 is square, as 25 * 20 = 500.
  const bool square = std::abs(candidate.width - candidate.height) * 20 <=
                      std::max(candidate.width, candidate.height);
  // The bonus exceeds the capped side, so a square picture beats any other: 300 x 300 scores 2300,
  // 1400 x 1000 only 1000.
  return (square ? 2000 : 0) + side;
}

}  // namespace

double NameSimilarity(std::string_view a, std::string_view b) {
  return Similarity(FromUtf8(a), FromUtf8(b));
}

std::vector<CoverCandidate> RankCandidates(
    const AlbumName& wanted, std::vector<CoverCandidate> offered) {
  std::vector<Scored> scored;
  for (size_t i = 0; i < offered.size(); ++i) {
    const double album = AlbumSimilarity(wanted, offered[i]);
    const double artist =
        wanted.artist.empty()
            ? 1.0
            : NameSimilarity(wanted.artist, offered[i].artist);
    if (album < kMinAlbumSimilarity || artist < kMinArtistSimilarity) continue;
    Scored entry;
    entry.fit = static_cast<int>(std::lround((album + artist) * 20));
    entry.year = YearScore(wanted.year, offered[i].year);
    entry.edition = EditionScore(wanted, offered[i]);
    entry.picture = PictureScore(offered[i]);
    entry.order = i;
    entry.candidate = std::move(offered[i]);
    scored.push_back(std::move(entry));
  }
  std::stable_sort(scored.begin(), scored.end(),
                   [](const Scored& a, const Scored& b) {
                     if (a.fit != b.fit) return a.fit > b.fit;
                     if (a.year != b.year) return a.year > b.year;
                     if (a.edition != b.edition) return a.edition > b.edition;
                     if (a.picture != b.picture) return a.picture > b.picture;
                     return a.order < b.order;
                   });
  std::vector<CoverCandidate> ranked;
  for (Scored& entry : scored) ranked.push_back(std::move(entry.candidate));
  return ranked;
}

}  // namespace vellumix
