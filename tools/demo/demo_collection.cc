// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo/demo_collection.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QSaveFile>
#include <QtEndian>
#include <cmath>
#include <numbers>

namespace vellumix::demo {
namespace {

// Builds a small music library on disk from a fixed table of albums, synthesizing the audio and
// painting the covers. MakeDemoCollection walks the table, makes each album's folder, passes
// ToneWav's bytes for each track to WriteMissing, then does the same with a JPEG from DrawCover.
// Files already there are kept, so a run that stopped at an error can be repeated and goes on with
// what is missing.
constexpr double kTrackSeconds = 2.0;
constexpr int kCoverSize = 500;

// Emits the low byte first whatever the host's byte order: 22050 (0x5622) at width 4 gives 22 56
// 00 00. Bytes above `width` are dropped.
void AppendLe(QByteArray* bytes, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) {
    bytes->append(static_cast<char>((value >> (8 * i)) & 0xff));
  }
}

// Equal temperament around note 69 at 440 Hz; 12 notes down halves it, so 57 gives 220 Hz.
double NoteFrequency(int note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// The album's folder name without its artist and year: "Nevermind".
QString AlbumTitle(const std::string& folder) {
  // Only the last path component counts, so "# Various/Jazz Classics" gives "Jazz Classics", which
  // has no " - " and is returned whole.
  QString name = QString::fromStdString(folder).section(QLatin1Char('/'), -1);
  const QStringList parts = name.split(QStringLiteral(" - "));
  return parts.size() >= 2 ? parts.last() : name;
}

QString ArtistName(const std::string& folder) {
  const QString name =
      QString::fromStdString(folder).section(QLatin1Char('/'), -1);
  const QStringList parts = name.split(QStringLiteral(" - "));
  return parts.size() >= 2 ? parts.first() : QStringLiteral("Various Artists");
}

// An existing path counts as success without a look at its content. QSaveFile puts the data in
// place only on commit, so a failed write leaves no partial file that a later run would take for
// complete.
bool WriteMissing(const QString& path, const QByteArray& bytes,
                  std::string* error) {
  if (QFileInfo::exists(path)) return true;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
      !file.commit()) {
    *error = (path + QStringLiteral(": ") + file.errorString()).toStdString();
    return false;
  }
  return true;
}

}  // namespace

const std::vector<DemoAlbum>& DemoAlbums() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  static const std::vector<DemoAlbum> kAlbums = {
      {"Nirvana - 1991 - Nevermind",
       {"01 - Smells Like Teen Spirit.wav", "02 - In Bloom.wav",
        "03 - Come as You Are.wav"},
       QColor(40, 110, 170),
       57},
      {"Nirvana - 1993 - In Utero",
       {"01 - Serve the Servants.wav", "02 - Scentless Apprentice.wav"},
       QColor(200, 160, 60),
       52},
      {"The Beatles - 1969 - Abbey Road",
       {"01 - Come Together.wav", "02 - Something.wav"},
       QColor(70, 150, 90),
       62},
      {"Miles Davis - 1959 - Kind of Blue",
       {"01 - So What.wav", "02 - Freddie Freeloader.wav"},
       QColor(30, 50, 120),
       50},
      {"# Various/Jazz Classics",
       {"01 - Take Five.wav", "02 - Blue in Green.wav"},
       QColor(),  // the album without a cover
       55},
  };
  return kAlbums;
}

QByteArray ToneWav(const std::vector<int>& notes, double seconds,
                   int sample_rate) {
  const auto samples = static_cast<uint32_t>(seconds * sample_rate);
  const uint32_t data_bytes = samples * 2;
  QByteArray wav;
  wav.reserve(44 + static_cast<qsizetype>(data_bytes));
  wav.append("RIFF");
  // The RIFF size leaves out its own 8 leading bytes: 44 header bytes less 8, plus the data.
  AppendLe(&wav, 36 + data_bytes, 4);
  wav.append("WAVEfmt ");
  AppendLe(&wav, 16, 4);               // format chunk size
  AppendLe(&wav, 1, 2);                // PCM
  AppendLe(&wav, 1, 2);                // mono
  AppendLe(&wav, sample_rate, 4);      // frames a second
  AppendLe(&wav, sample_rate * 2, 4);  // bytes a second
  AppendLe(&wav, 2, 2);                // bytes a frame
  AppendLe(&wav, 16, 2);               // bits a sample
  wav.append("data");
  AppendLe(&wav, data_bytes, 4);
  // Four notes in 44100 samples get 11025 each. The minimum of 1 keeps the division by per_note
  // below valid when there are more notes than samples.
  const uint32_t per_note =
      notes.empty() ? samples
                    : std::max<uint32_t>(
                          1, samples / static_cast<uint32_t>(notes.size()));
  // At most 20 ms, and at most a quarter of the note so that both ramps fit. It is 0 for notes
  // under 4 samples, hence the check before dividing by it.
  const uint32_t fade = std::min<uint32_t>(per_note / 4, sample_rate / 50);
  for (uint32_t i = 0; i < samples; ++i) {
    double value = 0;
    if (!notes.empty()) {
      // The division above can leave a few samples over; they would index past the last note, so
      // they are counted to it.
      const size_t which = std::min<size_t>(i / per_note, notes.size() - 1);
      const uint32_t at = i - static_cast<uint32_t>(which) * per_note;
      // In those leftover samples `at` reaches per_note or more; without the inner min the
      // unsigned subtraction would wrap to a huge value.
      const uint32_t left = per_note - std::min(at, per_note);
      double envelope = 1.0;
      if (fade > 0) {
        envelope = std::min({1.0, static_cast<double>(at) / fade,
                             static_cast<double>(left) / fade});
      }
      // Time runs from the start of the file, so a note may begin in mid-wave; the envelope, 0 at
      // its first sample, hides the jump.
      const double t = static_cast<double>(i) / sample_rate;
      value = 0.3 * envelope *
              std::sin(2 * std::numbers::pi * NoteFrequency(notes[which]) * t);
    }
    AppendLe(
        &wav,
        static_cast<uint16_t>(static_cast<int16_t>(std::lround(value * 32767))),
        2);
  }
  return wav;
}

QImage DrawCover(const QString& name, QColor colour, int size) {
  QImage image(size, size, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient back(0, 0, size, size);
  back.setColorAt(0, colour.lighter(140));
  back.setColorAt(1, colour.darker(160));
  painter.fillRect(image.rect(), back);
  // Grooves of a record behind the title.
  painter.setPen(QPen(QColor(255, 255, 255, 40), std::max(1, size / 100)));
  // At size 500 the radii run from 35 to 214 around (250, 200), so the largest ring is cut off at
  // the top edge.
  for (int ring = 1; ring <= 6; ++ring) {
    const int radius = size * ring / 14;
    painter.drawEllipse(QPoint(size / 2, size * 2 / 5), radius, radius);
  }
  QFont font = painter.font();
  font.setBold(true);
  font.setPixelSize(std::max(8, size / 10));
  painter.setFont(font);
  painter.setPen(Qt::white);
  const QRect band(size / 20, size * 7 / 10, size * 9 / 10, size / 4);
  painter.drawText(band, Qt::AlignCenter | Qt::TextWordWrap, name);
  return image;
}

bool MakeDemoCollection(const std::string& folder, std::string* error) {
  const QDir root(QString::fromStdString(folder));
  for (const DemoAlbum& album : DemoAlbums()) {
    const QString path = root.filePath(QString::fromStdString(album.folder));
    if (!QDir().mkpath(path)) {
      *error = (path + QStringLiteral(": cannot be made")).toStdString();
      return false;
    }
    for (size_t k = 0; k < album.tracks.size(); ++k) {
      // A rising chord a track, a step higher for each track.
      const int root_note = album.first_note + 2 * static_cast<int>(k);
      const QByteArray wav =
          ToneWav({root_note, root_note + 4, root_note + 7, root_note + 12},
                  kTrackSeconds);
      if (!WriteMissing(
              QDir(path).filePath(QString::fromStdString(album.tracks[k])), wav,
              error)) {
        return false;
      }
    }
    if (!album.colour.isValid()) continue;
    const QString cover = QDir(path).filePath(QStringLiteral("folder.jpg"));
    // WriteMissing would check this too, but here it saves drawing and encoding a cover that is
    // not needed.
    if (QFileInfo::exists(cover)) continue;
    QByteArray jpeg;
    {
      QBuffer buffer(&jpeg);
      buffer.open(QIODevice::WriteOnly);
      DrawCover(AlbumTitle(album.folder) + QLatin1Char('\n') +
                    ArtistName(album.folder),
                album.colour, kCoverSize)
          .save(&buffer, "JPEG", 85);
    }
    if (!WriteMissing(cover, jpeg, error)) return false;
  }
  return true;
}

}  // namespace vellumix::demo
