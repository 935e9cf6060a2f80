// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/library_session.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <system_error>
#include <utility>
#include <vector>

#include "app/browse_controller.h"
#include "app/command_table.h"
#include "app/commands.h"
#include "library/album_tree.h"

namespace vellumix {
namespace {

// The texts keep the window's translation context, where translators have
// them already.

// One line per root folder that a scan could not search, saying why.
QString UnreadRootLines(const std::vector<UnreadRoot>& roots,
                        const QString& line_break) {
  QStringList lines;
  for (const UnreadRoot& root : roots) {
    const char* why = "";
    switch (root.state) {
      case RootState::kListed:
        continue;
      case RootState::kEmpty:
        why = QT_TRANSLATE_NOOP("vellumix::MainWindow", "%1 (empty)");
        break;
      case RootState::kMissing:
        why = QT_TRANSLATE_NOOP("vellumix::MainWindow", "%1 (not found)");
        break;
      case RootState::kDenied:
        why = QT_TRANSLATE_NOOP("vellumix::MainWindow",
                                "%1 (no permission to read it)");
        break;
      case RootState::kUnreadable:
        why = QT_TRANSLATE_NOOP("vellumix::MainWindow", "%1 (cannot be read)");
        break;
    }
    lines << QCoreApplication::translate("vellumix::MainWindow", why)
                 .arg(QFile::decodeName(QByteArray::fromStdString(root.path)));
  }
  return lines.join(line_break);
}

// What a scan that found no album says when some roots were not searched:
// the formats are not what the user has to look at then.
QString UnreadRootsMessage(const std::vector<UnreadRoot>& roots) {
  const bool one = roots.size() == 1;
  const QString head = one ? QCoreApplication::translate(
                                 "vellumix::MainWindow",
                                 "This root folder could not be searched:")
                           : QCoreApplication::translate(
                                 "vellumix::MainWindow",
                                 "These root folders could not be searched:");
  const QString advice =
      one ? QCoreApplication::translate(
                "vellumix::MainWindow",
                "Please check that its drive is connected, or change it on "
                "the Paths page...")
          : QCoreApplication::translate(
                "vellumix::MainWindow",
                "Please check that their drives are connected, or change "
                "them on the Paths page...");
  const QString gap = QStringLiteral("\r\n\r\n");
  return head + gap + UnreadRootLines(roots, QStringLiteral("\r\n")) + gap +
         advice;
}

QString AlbumCount(int albums) {
  return QCoreApplication::translate("vellumix::MainWindow",
                                     "Total Albums : %1")
      .arg(albums);
}

}  // namespace

LibrarySession::LibrarySession(Context context, QObject* parent)
    : QObject(parent), context_(std::move(context)) {
  connect(context_.loader, &LibraryLoader::scanFinished, this,
          &LibrarySession::OnScanFinished);
}

LibrarySession::~LibrarySession() = default;

void LibrarySession::Start(bool use_cache,
                           std::optional<PreparedCache> prepared) {
  const SettingsStore& store = *context_.settings_store;
  const Settings& settings = *context_.settings;
  LoadRequest request;
  request.roots = store.ReadList(SettingsList::kPaths);
  request.scan.formats = store.ReadList(SettingsList::kFormats);
  request.scan.specials = store.ReadList(SettingsList::kSpecial);
  request.scan.scheme_album = settings.scheme_album;
  request.store_drawn = context_.store_drawn();
  request.remove_the = settings.remove_the == 1;
  request.cache_path = AlbumCachePath(store.program_name());
  request.index_path = IndexPath();
  use_cache = use_cache && UsesTempFolder();
  switch (context_.loader->StartLibraryLoad(use_cache, request,
                                            std::move(prepared))) {
    case LibraryLoader::Start::kCacheLoaded:
      CountAlbums();
      Ready(/*fresh_scan=*/false);
      break;
    case LibraryLoader::Start::kNoRoots:
      SayWhenTheCacheIsDamaged();
      Q_EMIT pathsWanted(QCoreApplication::translate(
          "vellumix::MainWindow",
          "You haven't entered any start paths yet..."));
      break;
    case LibraryLoader::Start::kScanning:
      SayWhenTheCacheIsDamaged();
      break;
  }
}

void LibrarySession::SayWhenTheCacheIsDamaged() {
  if (context_.loader->cache_damaged()) {
    Q_EMIT albumsCounted(
        QCoreApplication::translate(
            "vellumix::MainWindow",
            "The album cache is damaged: scanning the folders"),
        QString());
  }
}

void LibrarySession::Refresh() {
  context_.store->ClearAlbumStore();
  Q_EMIT libraryCleared();
  // Nothing is shown until the new library is: the album shown last may be
  // gone from it.
  context_.browse->ListEmptied();
  context_.browse->SetCurrentAlbum({});
  Start(/*use_cache=*/false);
}

void LibrarySession::RegisterCommands(CommandTable* table) {
  table->Register(kRefresh, [this] { Refresh(); });
}

AlbumTreeModel::TreeNodes LibrarySession::TakeTree() {
  const bool remove_the = context_.settings->remove_the == 1;
  if (auto plan = context_.loader->TakeTreePlan(remove_the)) {
    return std::move(*plan);
  }
  return AlbumTreeModel::MakeNodes(PlanAlbumTree(*context_.store, remove_the),
                                   context_.store->size());
}

void LibrarySession::ShutDown() {
  shut_down_ = true;
  ready_mark_ = {};  // written before the settings that follow, or deleted
  if (UsesTempFolder()) {
    WriteAlbumCache(*context_.store,
                    AlbumCachePath(context_.settings_store->program_name()));
  }
}

std::string LibrarySession::IndexPath() const {
  return UsesTempFolder()
             ? TrackIndexPath(context_.settings_store->program_name())
             : std::string();
}

void LibrarySession::OnScanFinished(bool found_albums) {
  // A scan whose end was on its way when the window shut down changes
  // nothing: an uninstall has deleted the settings it would write.
  if (shut_down_) return;
  const std::vector<UnreadRoot> unread = context_.loader->UnreadRoots();
  if (!found_albums && !unread.empty()) {
    Q_EMIT pathsWanted(UnreadRootsMessage(unread));
    return;
  }
  if (!found_albums) {
    Q_EMIT formatsWanted(QCoreApplication::translate(
        "vellumix::MainWindow",
        "No files found, please check the formats you have selected..."));
    return;
  }
  CountAlbums();
  if (!unread.empty()) {
    // The other roots gave a library: a drive that is away at times is no
    // reason for a box at every scan, but the albums it holds are missed.
    const QString count = AlbumCount(context_.store->size());
    Q_EMIT albumsCounted(
        count + QStringLiteral(" ") +
            (unread.size() == 1
                 ? QCoreApplication::translate("vellumix::MainWindow",
                                               "(1 root folder not searched)")
                 : QCoreApplication::translate("vellumix::MainWindow",
                                               "(%1 root folders not searched)")
                       .arg(unread.size())),
        count + QStringLiteral("\n") +
            UnreadRootLines(unread, QStringLiteral("\n")));
  }
  Ready(/*fresh_scan=*/true);
}

void LibrarySession::CountAlbums() {
  Q_EMIT albumsCounted(AlbumCount(context_.store->size()), QString());
}

void LibrarySession::Ready(bool fresh_scan) {
  Q_EMIT libraryLoaded(fresh_scan);
  if (!UsesTempFolder()) {
    Q_EMIT tempFolderUnusable(TempFolderProblem(context_.temp_folder));
  }
  // The mark syncs the settings file to disk; the window does not wait.
  const auto mark = [store = *context_.settings_store] {
    store.WriteNumber("Startup", 1);
  };
  try {
    ready_mark_ = std::jthread(mark);
  } catch (const std::system_error&) {
    mark();  // no thread to be had
  }
  Q_EMIT libraryReady(fresh_scan);
}

}  // namespace vellumix
