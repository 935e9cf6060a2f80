// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/export_commands.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProgressBar>
#include <cstring>

#include "app/album_tree_view.h"
#include "app/browse_controller.h"
#include "app/command_table.h"
#include "app/commands.h"
#include "app/contents_view.h"
#include "app/main_window.h"
#include "app/playback_commands.h"
#include "app/status_panes.h"
#include "app/work_progress.h"
#include "common/file_copy.h"
#include "common/parallel_parts.h"
#include "common/path.h"
#include "dialogs/prompter.h"
#include "library/album_store.h"
#include "playback/list_export.h"
#include "playback/transfer.h"

namespace vellumix {
namespace {

// A JPEG for albums without any picture: a disc on grey, drawn here so
// that it needs no file.
std::string BuiltinPicture() {
  // The format has no alpha channel, which JPEG could not keep. The disc has radius 46 on the 120
  // pixel square; its hole of radius 9 is painted over it in the background grey.
  QImage picture(120, 120, QImage::Format_RGB32);
  picture.fill(QColor(216, 216, 216));
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(64, 64, 64));
  painter.drawEllipse(QPoint(60, 60), 46, 46);
  painter.setBrush(QColor(216, 216, 216));
  painter.drawEllipse(QPoint(60, 60), 9, 9);
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "JPEG", 90);
  return bytes.toStdString();
}

std::string CurrentFolder() {
  return QFile::encodeName(QDir::currentPath()).toStdString();
}

// The display names of the store packed in one block: a copy of a whole
// library's names costs one allocation, not one per album.
struct PackedNames {
  std::string bytes;
  std::vector<size_t> ends;  // where each name ends in `bytes`

  std::string Name(size_t k) const {
    const size_t begin = k == 0 ? 0 : ends[k - 1];
    return bytes.substr(begin, ends[k] - begin);
  }
};

// What an export takes of the store before it starts: the names, and with
// `with_records` the records, whose folders are read off the window thread.
struct StoreAlbums {
  PackedNames names;
  std::vector<AlbumRef> records;
};

// Reading a row's name or record is a cache miss apiece, and a library is
// a hundred thousand of them: the copy runs in parts at once. The store is
// not changed meanwhile: this thread owns it and waits.
StoreAlbums TakeStoreAlbums(const AlbumStore& store, bool with_records) {
  const size_t count = static_cast<size_t>(store.size());
  StoreAlbums albums;
  std::vector<size_t>& ends = albums.names.ends;
  ends.resize(count);
  size_t total = 0;
  for (size_t k = 0; k < count; ++k) {
    total += store.DisplayName(static_cast<int>(k)).size();
    ends[k] = total;
  }
  albums.names.bytes.resize(total);
  if (with_records) albums.records.resize(count);
  char* bytes = albums.names.bytes.data();
  RunInParts(count, [&](size_t, size_t from, size_t to) {
    for (size_t k = from; k < to; ++k) {
      const std::string& name = store.DisplayName(static_cast<int>(k));
      std::memcpy(bytes + ends[k] - name.size(), name.data(), name.size());
      if (with_records) albums.records[k] = store.Record(static_cast<int>(k));
    }
  });
  return albums;
}

}  // namespace

ExportCommands::ExportCommands(MainWindow* window, Prompter* prompter,
                               std::string* last_browse_folder)
    : QObject(window),
      window_(window),
      prompter_(prompter),
      last_browse_folder_(last_browse_folder),
      work_(new BackgroundWork(this)),
      progress_(new WorkProgress(this)) {
  connect(work_, &BackgroundWork::progressed, progress_, &WorkProgress::Step);
  // The progress ends before workFinished goes out, so a listener that starts the next job from
  // that signal does not have its new progress ended by the old one.
  connect(work_, &BackgroundWork::finished, this, [this](bool completed) {
    progress_->End();
    Q_EMIT workFinished(completed);
  });
}

void ExportCommands::RegisterCommands(CommandTable* table) {
  table->Register(kCreatePlaylist, [this] {
    window_->playback()->SelectAllIfNone();
    CreateList(ListKind::kPlaylist, false);
  });
  table->Register(kExportText,
                  [this] { CreateList(ListKind::kTextList, false); });
  table->Register(kExportTabSeparated,
                  [this] { CreateList(ListKind::kTextList, true); });
  table->Register(kTransferFiles, [this] { TransferFiles(); });
  table->Register(kExportHtml, [this] { ExportHtml(); });
}

void ExportCommands::StartWork(int count, bool show_bar,
                               BackgroundWork::Task task) {
  // A task that arrives while another runs is dropped without a message.
  if (work_->busy()) return;
  QProgressBar* bar = nullptr;
  if (show_bar) {
    StatusPanes* status = window_->status_panes();
    bar = CreateProgressBar(status, window_->settings().splitter_position,
                            status->mapTo(window_, QPoint(0, 0)).x(), count);
  }
  // Begin comes before Start, so the progress is set up when the first step arrives. The callback
  // only requests a stop; a task ends early only if it checks for the request itself.
  progress_->Begin(bar, [this] { work_->RequestStop(); });
  work_->Start(std::move(task));
}

void ExportCommands::CreateList(ListKind kind, bool tabs) {
  if (busy()) return;
  const bool playlist = kind == ListKind::kPlaylist;
  std::string chosen;
  if (!prompter_->ChooseSaveFile(
          window_, tr("Create list...").toStdString(),
          (playlist ? tr("m3u file") : tr("Text file")).toStdString(),
          playlist ? "*.m3u" : "*.txt", &chosen)) {
    return;
  }
  const std::string path =
      WithListExtension(chosen, playlist ? ".m3u" : ".txt");
  // The save dialog asked about the name it was given; a file under the name
  // with the extension added is never replaced without asking too.
  if (path != chosen &&
      QFile::exists(QFile::decodeName(QByteArray::fromStdString(path))) &&
      !prompter_->AskYesNo(
          window_, tr("Create list...").toStdString(),
          tr("%1 already exists.\r\nDo you want to replace it?")
              .arg(QFile::decodeName(
                  QByteArray::fromStdString(NameOfPath(path))))
              .toStdString())) {
    return;
  }
  if (playlist) {
    window_->PlaySelection(0, path);
    return;
  }
  StoreAlbums albums = TakeStoreAlbums(*window_->album_store(), false);
  StartWork(0, false,
            [path, packed = std::move(albums.names),
             tabs](const BackgroundWork::Control&) {
              std::vector<std::string> names;
              names.reserve(packed.ends.size());
              for (size_t k = 0; k < packed.ends.size(); ++k) {
                names.push_back(packed.Name(k));
              }
              WriteAlbumList(path, names, tabs);
              return true;
            });
}

void ExportCommands::TransferFiles() {
  if (busy()) return;
  ContentsView* view = window_->contents_view();
  if (view->ShowsThumbnails()) {
    // Only the first selected album goes, with all its tracks.
    const std::vector<int> selected = view->SelectedRows();
    if (selected.empty()) return;
    // Held by value, because selecting the album in the tree refills the very list this item comes
    // from.
    const AlbumRef record = view->contents()->Item(selected.front()).record;
    AlbumTreeView* tree = window_->album_tree();
    // Selecting the tree item makes the browse controller list the album's tracks in this same
    // view, replacing the thumbnails before the call returns.
    tree->SelectItem(tree->tree_model()->AlbumIndex(
        window_->album_store()->RowOf(record.get())));
    if (view->ShowsThumbnails()) return;  // the album was not listed
    view->SelectAll();
  }
  if (!prompter_->BrowseForFolder(window_, last_browse_folder_)) return;
  const std::vector<int> rows = view->SelectedRows();
  std::vector<TransferCopy> copies = PlanTransfer(
      *view->contents(), rows, window_->browse()->album_list_flag(),
      window_->settings().scheme_track, *last_browse_folder_);
  // Taken before the vector is moved into the task, after which its size would say nothing.
  const int count = static_cast<int>(copies.size());
  StartWork(count, true,
            [copies = std::move(copies)](const BackgroundWork::Control& work) {
              for (size_t i = 0; i < copies.size(); ++i) {
                // Checked between files, so a copy that has begun is completed before the job
                // stops.
                if (work.stop.stop_requested()) return false;
                // An item without a source copies nothing but still counts as a step: with three
                // items and the second one empty, the bar still gets 1, 2 and 3.
                if (!copies[i].source.empty()) {
                  // Failures pass silently; the next item follows.
                  CopyWholeFile(copies[i].source, copies[i].target,
                                CopyMode::kNoReplace, /*sync=*/true);
                }
                work.step(static_cast<int>(i + 1));
              }
              return true;
            });
}

void ExportCommands::ExportHtml() {
  if (busy()) return;
  std::string folder;  // nothing preselected
  if (!prompter_->BrowseForFolder(window_, &folder)) return;
  HtmlExportPlan plan;
  plan.output_folder = folder;
  plan.pic_name = window_->settings().pic_name;
  plan.fallback_folder = CurrentFolder();
  plan.builtin_picture = BuiltinPicture();
  std::vector<std::string> formats =
      window_->store().ReadList(SettingsList::kFormats);
  const AlbumStore* store = window_->album_store();
  const int count = store->size();
  StoreAlbums albums = TakeStoreAlbums(*store, true);
  StartWork(
      count, true,
      [plan = std::move(plan), albums = std::move(albums),
       formats =
           std::move(formats)](const BackgroundWork::Control& work) mutable {
        // The records do not change; their folders are read here.
        plan.albums.reserve(albums.records.size());
        for (size_t k = 0; k < albums.records.size(); ++k) {
          const AlbumRecord& record = *albums.records[k];
          plan.albums.push_back({albums.names.Name(k), record.folder_path,
                                 record.format_index < formats.size()
                                     ? formats[record.format_index]
                                     : std::string()});
        }
        return vellumix::ExportHtml(
            plan, {[&work] { return work.stop.stop_requested(); }, work.step});
      });
}

}  // namespace vellumix
