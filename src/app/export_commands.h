// SPDX-License-Identifier: GPL-3.0-or-later
// Taking music out of the program: Create playlist, Transfer files and the
// three list exports. The rules live in playback; this gathers what the
// window shows, asks the user and shows the progress of the work, which
// runs off the window thread.
#ifndef VELLUMIX_APP_EXPORT_COMMANDS_H_
#define VELLUMIX_APP_EXPORT_COMMANDS_H_

#include <QObject>
#include <string>

#include "playback/background_work.h"

namespace vellumix {

class CommandTable;
class MainWindow;
class Prompter;
class WorkProgress;

class ExportCommands : public QObject {
  Q_OBJECT

 public:
  // `last_browse_folder` is shared with the configuration dialog's Add
  // buttons and outlives this.
  ExportCommands(MainWindow* window, Prompter* prompter,
                 std::string* last_browse_folder);

  enum class ListKind { kTextList = 0, kPlaylist = 1 };
  // Saves the selection as a playlist and plays it, or the album list as
  // text (`tabs`: tab-separated).
  void CreateList(ListKind kind, bool tabs);
  void TransferFiles();
  void ExportHtml();
  // Create playlist, the list exports and Transfer files.
  void RegisterCommands(CommandTable* table);

  bool busy() const { return work_->busy(); }
  WorkProgress* progress() const { return progress_; }

 Q_SIGNALS:
  // File work has ended, at its end or stopped.
  void workFinished(bool completed);

 private:
  void StartWork(int count, bool show_bar, BackgroundWork::Task task);

  MainWindow* window_;
  Prompter* prompter_;
  std::string* last_browse_folder_;
  BackgroundWork* work_;
  WorkProgress* progress_;
};

}  // namespace vellumix

#endif  // VELLUMIX_APP_EXPORT_COMMANDS_H_
