/*
 * Turns the selected rows of a contents list into playlist text and gets the user's player to play
 * it. BuildPlayQueue asks PlaylistEntry for a path per row and joins the results; HandOver then
 * works from the path of the file that holds this text. PlayMenuCaption and EnqueueCommand stand
 * apart and look at the player's command line, name or executable. Nothing is remembered between
 * calls.
 */
#include "playback/player.h"

#include "common/path.h"
#include "common/text.h"

namespace vellumix {
namespace {

// The text after the first `pattern`; the whole text when it has none.
std::string AfterFirst(const std::string& text, const char* pattern) {
  const int p = FindText(1, text, pattern);
  if (p == 0) return text;
  // FindText counts from 1, hence the p - 1. "Artist - Title" with " - " has p = 7, and 14 - 6 - 3
  // leaves the last 5 characters, "Title".
  return RightText(text, text.size() - (static_cast<size_t>(p) - 1) -
                             std::string_view(pattern).size());
}

}  // namespace

std::string PlayMenuCaption(const PlayerInfo& player) {
  if (!player.found) return kNoPlayerCaption;
  std::string command = RemoveText(player.command_line, " \"%1\"");
  LowerText(&command);
  if (FindText(1, " " + command, "foobar") > 0) return "&Foobar";
  if (FindText(1, " " + command, "winamp") > 0) return "&Winamp";
  if (player.name.empty()) return kNoPlayerCaption;
  // The name's first letter is the access key, as for the named players; a
  // '&' of the name itself is no mnemonic.
  std::string caption = "&";
  for (char c : player.name) {
    caption += c;
    // "Drum&Bass" becomes "&Drum&&Bass".
    if (c == '&') caption += '&';
  }
  return caption;
}

std::string PlaylistEntry(const ContentsItem& item, ContentsForm form,
                          bool album_list, int32_t scheme_track) {
  const std::string& folder = item.record->folder_path;
  if (form == ContentsForm::kThumbnails) return folder;
  if (album_list) {
    // "album \ track" names a track; anything else names the album.
    if (FindText(1, item.text, " \\ ") == 0) return folder;
    return folder + "/" + AfterFirst(item.text, " \\ ");
  }
  // The cut is at the first " - ", so "Artist - 01 - Song.mp3" gives "01 - Song.mp3" in the
  // folder.
  if (scheme_track == 0) return folder + "/" + AfterFirst(item.text, " - ");
  return folder + "/" + item.text;
}

PlayQueue BuildPlayQueue(const ContentsModel& contents,
                         const std::vector<int>& rows, bool album_list,
                         int32_t scheme_track) {
  PlayQueue queue;
  for (int row : rows) {
    const ContentsItem& item = contents.Item(row);
    std::string entry =
        PlaylistEntry(item, contents.form(), album_list, scheme_track);
    // A path with a line break would read as two playlist lines. Skipping it before the
    // assignments below keeps last_entry and last_album on the last line really in the text.
    if (HoldsLineBreak(entry)) continue;
    queue.text += entry + "\r\n";
    queue.last_entry = std::move(entry);
    queue.last_album = item.record;
  }
  return queue;
}

void HandOver(Shell* shell, PlayAction action, const std::string& queue_path,
              const std::string& single_track) {
  constexpr char kPlaylistType[] = "audio/x-mpegurl";
  bool handed_over;
  if (action == PlayAction::kEnqueue) {
    // Enqueueing takes the whole queue file, even when single_track is set.
    handed_over = shell->Enqueue(queue_path);
  } else if (!single_track.empty()) {
    handed_over = shell->OpenFile(single_track, "");
  } else {
    handed_over = shell->OpenFile(queue_path, kPlaylistType);
  }
  // No enqueue option, or a track that would not open: play the list.
  if (!handed_over) shell->OpenFile(queue_path, kPlaylistType);
}

std::optional<std::vector<std::string>> EnqueueCommand(
    const std::string& executable, const std::string& playlist) {
  struct Option {
    const char* program;
    std::vector<std::string> arguments;
  };
  static const Option kOptions[] = {
      {"vlc", {"--one-instance", "--playlist-enqueue"}},
      {"audacious", {"-e"}},
      {"strawberry", {"-a"}},
      {"clementine", {"-a"}},
      {"amarok", {"-a"}},
      {"deadbeef", {"--queue"}},
      {"qmmp", {"-e"}},
      {"smplayer", {"-add-to-playlist"}},
      {"celluloid", {"--enqueue"}},
      {"clapper", {"--enqueue"}},
      {"totem", {"--enqueue"}},
  };
  const std::string program = NameOfPath(executable);
  // This player is driven by a separate client program, named without a folder, so the path in
  // `executable` is not used.
  if (program == "rhythmbox") {
    return std::vector<std::string>{"rhythmbox-client", "--enqueue", playlist};
  }
  for (const Option& option : kOptions) {
    if (program != option.program) continue;
    // The program keeps the path it came with and the playlist goes last: "/usr/bin/vlc" gives
    // that path, "--one-instance", "--playlist-enqueue", then the playlist.
    std::vector<std::string> command = {executable};
    command.insert(command.end(), option.arguments.begin(),
                   option.arguments.end());
    command.push_back(playlist);
    return command;
  }
  return std::nullopt;
}

}  // namespace vellumix
