// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/playback_commands.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <utility>

#include "app/browse_controller.h"
#include "app/command_table.h"
#include "app/commands.h"
#include "app/contents_view.h"
#include "common/atomic_file.h"
#include "common/idle_threads.h"
#include "common/path.h"
#include "common/shell.h"
#include "dialogs/prompter.h"
#include "library/search.h"
#include "library/temp_folder.h"

namespace vellumix {
namespace {

// A selection of tracks only, no longer than this, is written at once:
// it costs less than a millisecond, and the player gets it without a trip
// through the worker.
constexpr size_t kTracksWrittenAtOnce = 1000;

// From this many albums on, reading the track index costs less than
// listing their folders; fewer take it only when it is in memory already.
constexpr size_t kAlbumsWorthTheIndex = 64;

}  // namespace

PlaybackCommands::PlaybackCommands(Context context, QObject* parent)
    : QObject(parent), context_(std::move(context)) {
  // One at a time, in order: a later play queue is never replaced by an
  // earlier one.
  worker_.setMaxThreadCount(1);
  worker_.setExpiryTimeout(kIdleThreadMs);
}

PlaybackCommands::~PlaybackCommands() {
  current_->store(-1);
  // A huge index being read would hold the program's end.
  stop_.request_stop();
  worker_.waitForDone();
}

void PlaybackCommands::RegisterCommands(CommandTable* table) {
  table->Register(kPlay, [this] {
    SelectAllIfNone();
    PlaySelection(PlayAction::kPlay);
  });
  table->Register(kEnqueue, [this] {
    SelectAllIfNone();
    PlaySelection(PlayAction::kEnqueue);
  });
  table->Register(kOpenFolder, [this] { OpenAlbumFolder(); });
}

void PlaybackCommands::SelectAllIfNone() {
  ContentsView* view = context_.view;
  if (!view->HasSelectedRows()) view->SelectAll();
}

void PlaybackCommands::PlaySelection(PlayAction action,
                                     const std::string& playlist) {
  std::vector<int> rows = context_.view->SelectedRows();
  if (rows.empty()) return;  // nothing to hand over
  if (playlist.empty() && context_.temp_folder != TempFolderState::kUsable) {
    Q_EMIT queueUnusable(TempFolderProblem(context_.temp_folder));
    return;
  }
  PlaySelection(std::move(rows), action,
                playlist.empty() ? context_.play_queue : playlist,
                playlist.empty());
}

void PlaybackCommands::OpenAlbumFolder() {
  const std::string& folder = context_.browse->current_album_folder();
  if (folder.empty()) return;
  context_.shell->OpenFile(folder, "inode/directory");
}

bool PlaybackCommands::CheckAlbumFolder(const std::string& folder) {
  struct stat info;
  // Only a folder that is not there is gone; one that cannot be reached now
  // (no permission, a path too long, a disk error) is no sign of a stale
  // cache, and a refresh would not change it.
  if (stat(folder.c_str(), &info) == 0 ||
      (errno != ENOENT && errno != ENOTDIR)) {
    return true;
  }
  // The texts keep the window's translation context.
  if (!context_.prompter->AskYesNo(
          context_.dialog_parent,
          QCoreApplication::translate("vellumix::MainWindow", "Warning")
              .toStdString(),
          QCoreApplication::translate(
              "vellumix::MainWindow",
              "The cache data appears to be out of date.\r\n"
              "Do you want to refresh now?")
              .toStdString())) {
    return true;
  }
  const CommandTable* commands = context_.commands;
  QTimer::singleShot(0, this, [commands] { commands->Run(kRefresh); });
  return false;
}

void PlaybackCommands::DetectPlayer() {
  Shell* shell = context_.shell;
  player_detection_ = std::jthread([this, shell] {
    const PlayerInfo player = shell->DefaultPlayer();
    QMetaObject::invokeMethod(
        this,
        [this, player] {
          const std::string caption = PlayMenuCaption(player);
          Q_EMIT playMenuCaptioned(
              caption == kNoPlayerCaption
                  ? QCoreApplication::translate("vellumix::Player",
                                                kNoPlayerCaption)
                  : QString::fromStdString(caption));
          if (!player.found) Q_EMIT playerUnknown();
        },
        Qt::QueuedConnection);
  });
}

void PlaybackCommands::PlaySelection(std::vector<int> rows, PlayAction action,
                                     const std::string& output,
                                     bool play_queue) {
  if (rows.empty()) return;  // nothing to hand over
  const ContentsModel* contents = context_.view->contents();
  const bool album_list = context_.browse->album_list_flag();
  Job job;
  job.generation = ++generation_;
  current_->store(job.generation);
  job.action = action;
  job.output = output;
  job.play_queue = play_queue;
  job.entries =
      QueueEntries(*contents, rows, album_list, *context_.scheme_track);
  // One track of one album's own list is opened itself.
  job.one_track = rows.size() == 1 &&
                  contents->form() == ContentsForm::kTracks && !album_list &&
                  context_.browse->list_source() == ListSource::kOther;
  bool albums = false;
  for (const QueueEntry& entry : job.entries) {
    if (entry.track.empty()) albums = true;
  }
  job.stop = stop_.get_token();
  if (albums) {
    job.source.formats = context_.formats();
    job.index_cache = context_.index_cache;
    job.index_path = context_.index_path();
    job.load_index = job.entries.size() >= kAlbumsWorthTheIndex;
  }
  // The last album written decides whether the cache is out of date; the
  // player gets nothing when the user would rather refresh.
  if (!job.entries.empty() &&
      !CheckAlbumFolder(job.entries.back().album->folder_path)) {
    job.hand_over = false;
  }
  // While the worker has a file under way, a later one waits its turn
  // there too: written here, it could be replaced by the earlier one.
  if (!albums && job.entries.size() <= kTracksWrittenAtOnce && pending_ == 0) {
    if (const std::optional<Result> result = Run(std::move(job), {})) {
      Finish(*result);
    }
    return;
  }
  ++pending_;
  const std::shared_ptr<std::atomic<int>> current = current_;
  worker_.start([this, current, job = std::move(job)]() mutable {
    const int generation = job.generation;
    const bool play_queue = job.play_queue;
    const std::stop_token stop = job.stop;
    // The user's own playlist is written whatever follows but the end; a
    // play queue that a later one replaces is not.
    const std::function<bool()> stopped = [=] {
      return stop.stop_requested() ||
             (play_queue && current->load() != generation);
    };
    std::optional<Result> result = Run(std::move(job), stopped);
    if (current->load() != generation) result.reset();
    QMetaObject::invokeMethod(
        this,
        [this, result = std::move(result)] {
          --pending_;
          if (result) Finish(*result);
        },
        Qt::QueuedConnection);
  });
}

std::optional<PlaybackCommands::Result> PlaybackCommands::Run(
    Job job, const std::function<bool()>& stopped) {
  if (job.index_cache && !job.index_path.empty()) {
    job.source.index = job.load_index
                           ? job.index_cache->Get(job.index_path, job.stop)
                           : job.index_cache->Peek(job.index_path);
  }
  const std::optional<PlayQueue> queue =
      BuildPlayQueue(job.entries, job.source, stopped);
  if (!queue) return std::nullopt;
  Result result;
  result.generation = job.generation;
  result.action = job.action;
  result.output = job.output;
  result.play_queue = job.play_queue;
  result.hand_over = job.hand_over;
  if (job.one_track) result.single_track = queue->last_entry;
  result.written = WriteFileAtomically(
      job.output, queue->text, job.play_queue ? kPrivateFileMode : 0666);
  if (result.written && result.hand_over && job.play_queue &&
      job.action == PlayAction::kEnqueue) {
    const std::string folder = FolderOfPath(job.output);
    RemoveOldEnqueuedFiles(folder, std::chrono::system_clock::now(),
                           kEnqueuedFileAge, kEnqueuedFilesKept);
    // Without a file of its own, the shared queue is better than nothing.
    result.enqueue_path = WriteEnqueuedFile(folder, queue->text);
  }
  return result;
}

void PlaybackCommands::Finish(const Result& result) {
  if (result.generation != generation_) return;  // a later one came
  if (!result.written) {
    // The file there is an older selection's: handing it over would play
    // what was not chosen.
    if (result.play_queue) Q_EMIT queueNotWritten();
  } else if (result.hand_over) {
    HandOver(context_.shell, result.action, result.output, result.single_track,
             result.enqueue_path);
  }
  Q_EMIT handOverDone();
}

}  // namespace vellumix
