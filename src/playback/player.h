// SPDX-License-Identifier: GPL-3.0-or-later
// How albums and tracks reach the user's player: the playlist entries of
// the selected ContentsList items, and what the Play menu is called.
#ifndef VELLUMIX_PLAYBACK_PLAYER_H_
#define VELLUMIX_PLAYBACK_PLAYER_H_

#include <QtGlobal>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/shell.h"
#include "library/contents.h"
#include "library/search.h"
#include "library/text_order.h"

namespace vellumix {

// The Play menu's caption without a player, the one of them that is
// translated where it is shown.
inline constexpr char kNoPlayerCaption[] =
    QT_TRANSLATE_NOOP("vellumix::Player", "&Play");

// The Play menu's caption for the default player: "&Foobar", "&Winamp",
// the player's own name, or kNoPlayerCaption when no player is associated.
std::string PlayMenuCaption(const PlayerInfo& player);

// The playlist line (without its CR LF) for one ContentsList item: a track
// file's path, or an album folder.
std::string PlaylistEntry(const ContentsItem& item, ContentsForm form,
                          bool album_list, int32_t scheme_track);

// One selected ContentsList item as the play queue needs it, taken on the
// window thread: a track file, or an album that stands for its tracks.
struct QueueEntry {
  std::string track;  // the track file's path; empty for an album
  AlbumRef album;     // the item's album
};

// The entries of the given ContentsList rows, in list order; an item whose
// entry could not be written in a line is left out.
std::vector<QueueEntry> QueueEntries(const ContentsModel& contents,
                                     const std::vector<int>& rows,
                                     bool album_list, int32_t scheme_track);

// Where an album's tracks are taken from: the track index in memory where it
// holds the album, else a listing of its folder.
struct TrackSource {
  std::shared_ptr<const TrackIndex> index;  // may be null
  std::vector<std::string> formats;         // the Formats setting
};

// The tracks of `record` that its own Formats entry matches, as paths, in
// the order of the album's track list (`order`'s); none when its folder is
// neither in the index nor readable.
std::vector<std::string> AlbumTrackPaths(const AlbumRecord& record,
                                         const TrackSource& source,
                                         const TextOrder& order);

// The play queue of `entries`: an album is written as its tracks.
struct PlayQueue {
  std::string text;        // every line with its CR LF
  std::string last_entry;  // the last line written, without CR LF
};
// None when `stopped` turned true meanwhile. Any thread; long lists are
// shared out over a few.
std::optional<PlayQueue> BuildPlayQueue(
    const std::vector<QueueEntry>& entries, const TrackSource& source,
    const std::function<bool()>& stopped = {});

enum class PlayAction { kPlay = 0, kEnqueue = 1 };

// Hands the written queue at `queue_path` to the player: enqueued by the
// player's own option (`enqueue_path`, a file of this hand-over alone, when
// given), or played; `single_track`, when not empty, is opened itself
// instead of the queue. A failed hand-over plays the queue.
void HandOver(Shell* shell, PlayAction action, const std::string& queue_path,
              const std::string& single_track,
              const std::string& enqueue_path = {});

// A player may read an enqueued playlist only when it reaches it, long after
// a later hand-over rewrote the play queue: each enqueue gets a file of its
// own beside it, "enqueued-XXXXXX.m3u". Written with `text`, readable by its
// owner only; empty when it could not be written.
std::string WriteEnqueuedFile(const std::string& folder, std::string_view text);

// Removes the enqueued files of `folder` older than `max_age` at `now`, and
// then all but the newest `keep`. A queue is seldom left unplayed longer,
// nor does a player hold so many enqueued lists not yet reached; the bound
// keeps the folder small all the same.
inline constexpr std::chrono::hours kEnqueuedFileAge{24};
inline constexpr size_t kEnqueuedFilesKept = 1000;
void RemoveOldEnqueuedFiles(const std::string& folder,
                            std::chrono::system_clock::time_point now,
                            std::chrono::seconds max_age, size_t keep);

// The player's own command-line option for appending to its playlist, by
// its executable; empty when it is not known to have one.
std::optional<std::vector<std::string>> EnqueueCommand(
    const std::string& executable, const std::string& playlist);

}  // namespace vellumix

#endif  // VELLUMIX_PLAYBACK_PLAYER_H_
