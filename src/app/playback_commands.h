// SPDX-License-Identifier: GPL-3.0-or-later
// Play, Enqueue and Create playlist: the selected ContentsList items are
// written as a playlist and handed to the player. What is taken from the
// list is taken on the window thread; the albums become their tracks and
// the file is written on a worker, so that a selection of every album
// never holds the window. A later hand-over supersedes one still under way.
#ifndef VELLUMIX_APP_PLAYBACK_COMMANDS_H_
#define VELLUMIX_APP_PLAYBACK_COMMANDS_H_

#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "library/temp_folder.h"
#include "playback/player.h"

class QWidget;

namespace vellumix {

class BrowseController;
class CommandTable;
class ContentsView;
class Prompter;
class Shell;
class TrackIndexCache;

class PlaybackCommands : public QObject {
  Q_OBJECT

 public:
  struct Context {
    ContentsView* view = nullptr;
    BrowseController* browse = nullptr;
    Shell* shell = nullptr;
    const int32_t* scheme_track = nullptr;
    // The Formats setting, read when an album is to be expanded.
    std::function<std::vector<std::string>()> formats;
    std::shared_ptr<TrackIndexCache> index_cache;
    // The track index file; empty when the temp folder is not used.
    std::function<std::string()> index_path;
    // The program's play queue; the temp folder holds it only when usable.
    std::string play_queue;
    TempFolderState temp_folder = TempFolderState::kUsable;
    // Where the stale-cache question is asked, and the Refresh it offers
    // is run.
    Prompter* prompter = nullptr;
    QWidget* dialog_parent = nullptr;
    const CommandTable* commands = nullptr;
  };

  explicit PlaybackCommands(Context context, QObject* parent = nullptr);
  // Waits for the writing under way; a play queue nobody will get is given
  // up.
  ~PlaybackCommands() override;

  // Writes the items of `rows`, the ContentsList's selection, into `output`
  // and hands it to the player. With `play_queue`, `output` is the
  // program's own play queue, private, beside which each enqueue gets a
  // file of its own; otherwise it is the user's playlist.
  void PlaySelection(std::vector<int> rows, PlayAction action,
                     const std::string& output, bool play_queue);
  // The same for the ContentsList's selection as it is: into `playlist`, or
  // into the play queue when empty. Nothing when nothing is selected.
  void PlaySelection(PlayAction action, const std::string& playlist = {});
  // What Play, Enqueue and Create playlist take when nothing is selected.
  void SelectAllIfNone();
  void OpenAlbumFolder();
  // False when `folder` has gone and the user chose to refresh, which then
  // follows once the current operation has returned.
  bool CheckAlbumFolder(const std::string& folder);
  // Looks up the default player off the window thread; playMenuCaptioned
  // follows.
  void DetectPlayer();
  // Play, Enqueue and Open folder.
  void RegisterCommands(CommandTable* table);

 Q_SIGNALS:
  // The newest hand-over has been made, or given up (the file could not be
  // written, or the user chose to refresh).
  void handOverDone();
  // The play queue could not be written; nothing was handed over.
  void queueNotWritten();
  // The play queue is not kept in the temp folder, for reason `why`;
  // nothing was handed over.
  void queueUnusable(const QString& why);
  // The Play menu's caption, after the player that was found.
  void playMenuCaptioned(const QString& caption);
  // No default player was found.
  void playerUnknown();

 private:
  struct Job {
    int generation = 0;
    PlayAction action = PlayAction::kPlay;
    std::string output;
    bool play_queue = true;
    bool hand_over = true;
    bool one_track = false;
    std::vector<QueueEntry> entries;
    TrackSource source;
    std::shared_ptr<TrackIndexCache> index_cache;
    std::string index_path;
    bool load_index = false;  // else only an index in memory is used
    std::stop_token stop;     // ends the work when this goes
  };
  struct Result {
    int generation = 0;
    PlayAction action = PlayAction::kPlay;
    std::string output;
    bool play_queue = true;
    bool hand_over = true;
    bool written = false;
    std::string single_track;  // opened itself instead of the list
    std::string enqueue_path;  // this enqueue's own file
  };

  // Any thread; none when a later hand-over made it pointless.
  static std::optional<Result> Run(Job job,
                                   const std::function<bool()>& stopped);
  void Finish(const Result& result);

  Context context_;
  int generation_ = 0;
  int pending_ = 0;  // jobs given to the worker and not yet back
  // The newest generation, read by the worker; -1 once this goes.
  std::shared_ptr<std::atomic<int>> current_ =
      std::make_shared<std::atomic<int>>(0);
  std::stop_source stop_;
  QThreadPool worker_;
  std::jthread player_detection_;
};

}  // namespace vellumix

#endif  // VELLUMIX_APP_PLAYBACK_COMMANDS_H_
