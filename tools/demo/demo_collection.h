// SPDX-License-Identifier: GPL-3.0-or-later
// The demo collection that tools/run.sh shows on a first start: a few
// albums with covers drawn for them and short tones as tracks.
#ifndef VELLUMIX_TOOLS_DEMO_DEMO_COLLECTION_H_
#define VELLUMIX_TOOLS_DEMO_DEMO_COLLECTION_H_

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <string>
#include <vector>

namespace vellumix::demo {

struct DemoAlbum {
  std::string folder;  // below the collection's folder
  std::vector<std::string> tracks;
  QColor colour;        // of the cover; invalid: the album has none
  int first_note = 60;  // MIDI note of its first track's tone
};

// The albums, in the Formats ("*.wav") and Special ("# Various") folders
// that the settings of the demo name.
const std::vector<DemoAlbum>& DemoAlbums();

// A mono 16-bit PCM WAV file: `notes` (MIDI numbers) played one after the
// other, `seconds` in all, each faded in and out so that nothing clicks.
QByteArray ToneWav(const std::vector<int>& notes, double seconds,
                   int sample_rate = 22050);

// A square cover of `size` pixels in `colour` with the album's name.
QImage DrawCover(const QString& name, QColor colour, int size);

// Writes every file of the demo that is missing below `folder`; files that
// exist are left as they are. False, with `error` set, when one could not
// be written.
bool MakeDemoCollection(const std::string& folder, std::string* error);

}  // namespace vellumix::demo

#endif  // VELLUMIX_TOOLS_DEMO_DEMO_COLLECTION_H_
