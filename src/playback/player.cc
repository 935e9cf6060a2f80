// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/player.h"

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "common/parallel_parts.h"
#include "common/path.h"
#include "common/text.h"
#include "library/scan.h"
#include "library/temp_folder.h"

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

// Whether the item's playlist entry is its album folder: a thumbnail, or
// an album list's item that names no track ("album \ track" does).
bool NamesAlbum(const ContentsItem& item, ContentsForm form, bool album_list) {
  return form == ContentsForm::kThumbnails ||
         (album_list && FindText(1, item.text, " \\ ") == 0);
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
  if (NamesAlbum(item, form, album_list)) return folder;
  if (album_list) return folder + "/" + AfterFirst(item.text, " \\ ");
  if (scheme_track == 0) return folder + "/" + AfterFirst(item.text, " - ");
  return folder + "/" + item.text;
}

std::vector<QueueEntry> QueueEntries(const ContentsModel& contents,
                                     const std::vector<int>& rows,
                                     bool album_list, int32_t scheme_track) {
  std::vector<QueueEntry> entries(rows.size());
  // Each entry reads its album's record, a cache miss apiece, and a
  // selection of every album is taken on the window thread: in parts at
  // once. The list is not changed meanwhile: this thread owns it and waits.
  RunInParts(rows.size(), [&](size_t, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      const ContentsItem& item = contents.Item(rows[i]);
      QueueEntry& entry = entries[i];
      // An album's entry is its folder alone, and needs no copy of it.
      if (NamesAlbum(item, contents.form(), album_list)) {
        if (!HoldsLineBreak(item.record->folder_path)) {
          entry.album = item.record;
        }
        continue;
      }
      std::string path =
          PlaylistEntry(item, contents.form(), album_list, scheme_track);
      if (HoldsLineBreak(path)) continue;
      entry.track = std::move(path);
      entry.album = item.record;
    }
  });
  // What could not be written in a line has no album.
  std::erase_if(entries,
                [](const QueueEntry& entry) { return entry.album == nullptr; });
  return entries;
}

std::vector<std::string> AlbumTrackPaths(const AlbumRecord& record,
                                         const TrackSource& source,
                                         const TextOrder& order) {
  if (record.format_index >= source.formats.size()) return {};
  const std::string& mask = source.formats[record.format_index];
  if (mask.empty()) return {};
  std::vector<std::string_view> names;
  std::optional<std::vector<std::string_view>> indexed;
  if (source.index) indexed = source.index->AlbumTrackNames(record.folder_path);
  std::vector<ListedEntry> listing;
  if (indexed) {
    names = std::move(*indexed);
  } else if (ListFolder(record.folder_path, &listing)) {
    for (const ListedEntry& entry : listing) names.push_back(entry.name);
  }
  std::erase_if(names, [&mask](std::string_view name) {
    return !MatchesFindMask(name, mask) || HoldsLineBreak(name);
  });
  // The track list's items of one album share their prefix.
  OrderAsTrackList(&names, order);
  std::vector<std::string> paths;
  paths.reserve(names.size());
  for (std::string_view name : names) {
    std::string path = record.folder_path;
    path += '/';
    path += name;
    paths.push_back(std::move(path));
  }
  return paths;
}

std::optional<PlayQueue> BuildPlayQueue(const std::vector<QueueEntry>& entries,
                                        const TrackSource& source,
                                        const std::function<bool()>& stopped) {
  const size_t n = entries.size();
  const size_t parts = PartCount(n, kRowsPerPart);
  std::vector<std::string> texts(parts);
  std::atomic<bool> stop{false};
  RunTasks(parts, [&](size_t part) {
    // A collator each: one is not to be shared between threads.
    const TextOrder order;
    std::string& text = texts[part];
    for (size_t i = n * part / parts; i < n * (part + 1) / parts; ++i) {
      if (i % 64 == 0 && (stop || (stopped && stopped()))) {
        stop = true;
        return;
      }
      const QueueEntry& entry = entries[i];
      if (!entry.track.empty()) {
        text += entry.track;
        text += "\r\n";
        continue;
      }
      for (const std::string& track :
           AlbumTrackPaths(*entry.album, source, order)) {
        text += track;
        text += "\r\n";
      }
    }
  });
  if (stop || (stopped && stopped())) return std::nullopt;
  PlayQueue queue;
  size_t size = 0;
  for (const std::string& text : texts) size += text.size();
  queue.text.reserve(size);
  for (const std::string& text : texts) queue.text += text;
  if (!queue.text.empty()) {
    const std::string_view lines(queue.text.data(), queue.text.size() - 2);
    const size_t before = lines.rfind("\r\n");
    queue.last_entry =
        lines.substr(before == std::string_view::npos ? 0 : before + 2);
  }
  return queue;
}

void HandOver(Shell* shell, PlayAction action, const std::string& queue_path,
              const std::string& single_track,
              const std::string& enqueue_path) {
  constexpr char kPlaylistType[] = "audio/x-mpegurl";
  bool handed_over;
  if (action == PlayAction::kEnqueue) {
    handed_over =
        shell->Enqueue(enqueue_path.empty() ? queue_path : enqueue_path);
  } else if (!single_track.empty()) {
    handed_over = shell->OpenFile(single_track, "");
  } else {
    handed_over = shell->OpenFile(queue_path, kPlaylistType);
  }
  // No enqueue option, or a track that would not open: play the list.
  if (!handed_over) shell->OpenFile(queue_path, kPlaylistType);
}

namespace {

constexpr std::string_view kEnqueuedPrefix = "enqueued-";
constexpr std::string_view kEnqueuedSuffix = ".m3u";

bool IsEnqueuedFile(std::string_view name) {
  // mkstemps' six characters between the prefix and the suffix.
  return name.size() == kEnqueuedPrefix.size() + 6 + kEnqueuedSuffix.size() &&
         name.starts_with(kEnqueuedPrefix) && name.ends_with(kEnqueuedSuffix);
}

}  // namespace

std::string WriteEnqueuedFile(const std::string& folder,
                              std::string_view text) {
  std::string path = folder + "/" + std::string(kEnqueuedPrefix) + "XXXXXX" +
                     std::string(kEnqueuedSuffix);
  // A name no other hand-over, of this run or of another, can have; nobody
  // reads the file before the player is given its name, so it is written in
  // place and leaves no temporary file behind.
  const int fd =
      mkstemps(path.data(), static_cast<int>(kEnqueuedSuffix.size()));
  if (fd < 0) return {};
  bool written = fchmod(fd, kPrivateFileMode) == 0;
  while (written && !text.empty()) {
    const ssize_t wrote = write(fd, text.data(), text.size());
    if (wrote < 0 && errno == EINTR) continue;
    written = wrote > 0;
    if (written) text.remove_prefix(static_cast<size_t>(wrote));
  }
  if (close(fd) != 0) written = false;
  if (!written) {
    unlink(path.c_str());
    return {};
  }
  return path;
}

void RemoveOldEnqueuedFiles(const std::string& folder,
                            std::chrono::system_clock::time_point now,
                            std::chrono::seconds max_age, size_t keep) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  struct Found {
    std::string path;
    std::chrono::system_clock::time_point modified;
  };
  std::vector<Found> found;
  while (const dirent* entry = readdir(dir)) {
    if (!IsEnqueuedFile(entry->d_name)) continue;
    std::string path = folder + "/" + entry->d_name;
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    found.push_back(
        {std::move(path), std::chrono::system_clock::time_point(
                              std::chrono::seconds(info.st_mtim.tv_sec))});
  }
  closedir(dir);
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return a.modified > b.modified;
  });
  for (size_t i = 0; i < found.size(); ++i) {
    if (i >= keep || now - found[i].modified > max_age) {
      unlink(found[i].path.c_str());
    }
  }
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
