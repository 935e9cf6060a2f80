// How albums and tracks reach the user's player: the playlist entries of
// the selected ContentsList items, and what the Play menu is called.
#ifndef VELLUMIX_PLAYBACK_PLAYER_H_
#define VELLUMIX_PLAYBACK_PLAYER_H_

#include <QtGlobal>
#include <optional>
#include <string>
#include <vector>

#include "common/shell.h"
#include "library/contents.h"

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

// The play queue of the given ContentsList rows, in list order.
struct PlayQueue {
  std::string text;        // every entry with its CR LF
  std::string last_entry;  // the last entry written, without CR LF
  AlbumRef last_album;     // its album, for the staleness check
};
PlayQueue BuildPlayQueue(const ContentsModel& contents,
                         const std::vector<int>& rows, bool album_list,
                         int32_t scheme_track);

enum class PlayAction { kPlay = 0, kEnqueue = 1 };

// Hands the written queue at `queue_path` to the player: enqueued by the
// player's own option, or played; `single_track`, when not empty, is
// opened itself instead of the queue. A failed hand-over plays the queue.
void HandOver(Shell* shell, PlayAction action, const std::string& queue_path,
              const std::string& single_track);

// The player's own command-line option for appending to its playlist, by
// its executable; empty when it is not known to have one.
std::optional<std::vector<std::string>> EnqueueCommand(
    const std::string& executable, const std::string& playlist);

}  // namespace vellumix

#endif  // VELLUMIX_PLAYBACK_PLAYER_H_
