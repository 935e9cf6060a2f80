// SPDX-License-Identifier: GPL-3.0-or-later
// Letting chance choose: a random album of the library, and ten random
// tracks drawn from the track index, uniformly over its bytes.
#ifndef VELLUMIX_PLAYBACK_RANDOM_PICKS_H_
#define VELLUMIX_PLAYBACK_RANDOM_PICKS_H_

#include <QObject>
#include <QThreadPool>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "common/random.h"
#include "library/contents.h"
#include "library/list_entry.h"

namespace vellumix {

// A track drawn from the index: its album line and its name (the track
// line without its marker).
struct DrawnTrack {
  std::string_view folder;
  std::string_view name;
};

// Draws `count` tracks from the track index `index`: a byte offset at a
// time, taking the track line that holds it (a line feed belongs to the
// line after it) and drawing again on an album line. An index that holds no
// track line gives none. The index's lines are found once, so a draw costs
// a binary search whatever the lines are like; a stop request ends the
// draw with nothing.
std::vector<DrawnTrack> DrawTracks(std::string_view index, int count,
                                   RandomGenerator* generator,
                                   std::stop_token stop = {});

class RandomPicks {
 public:
  static constexpr int kRandomTracks = 10;

  // The store row of a random album of `album_count`; -1 when there is none.
  int RandomAlbum(int album_count, uint32_t tick);

  // Ten tracks from the index file at `index_path`, as the items of an
  // unsorted album list; a track whose album is gone adds none. Empty when
  // the file is missing, empty or not a regular file, or on a stop request.
  std::vector<ContentsItem> RandomTracks(const std::string& index_path,
                                         uint32_t tick,
                                         const AlbumDirectory& directory,
                                         const EntryRules& rules,
                                         std::stop_token stop = {});

 private:
  RandomGenerator generator_;
};

// Draws random tracks on a thread of its own; the newest draw's items
// arrive through finished() on the window thread.
class TrackDraw : public QObject {
  Q_OBJECT

 public:
  struct Request {
    std::string index_path;
    uint32_t tick = 0;
    std::shared_ptr<const AlbumDirectory> directory;
    EntryRules rules;
  };

  explicit TrackDraw(QObject* parent = nullptr);
  // Stops a draw under way; it gives up within a few milliseconds.
  ~TrackDraw() override;

  // Starts a draw; an earlier one still running is stopped and dropped.
  void Start(Request request);
  // The newest draw's items, once finished() came.
  std::vector<ContentsItem> TakeResult();

 Q_SIGNALS:
  void finished();

 private:
  QThreadPool worker_;
  std::stop_source stop_;  // of the newest draw
  int generation_ = 0;
  std::vector<ContentsItem> result_;
};

}  // namespace vellumix

#endif  // VELLUMIX_PLAYBACK_RANDOM_PICKS_H_
