// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMimeDatabase>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "app/album_list_commands.h"
#include "app/album_tree_view.h"
#include "app/browse_controller.h"
#include "app/command_table.h"
#include "app/commands.h"
#include "app/contents_view.h"
#include "app/cover_commands.h"
#include "app/cover_display.h"
#include "app/export_commands.h"
#include "app/file_drag_list_view.h"
#include "app/key_router.h"
#include "app/library_session.h"
#include "app/options_commands.h"
#include "app/pane_menus.h"
#include "app/playback_commands.h"
#include "app/status_panes.h"
#include "app/tray_icon.h"
#include "app/view_switcher.h"
#include "app/window_placement.h"
#include "common/atomic_file.h"
#include "common/shell.h"
#include "covers/picture.h"
#include "dialogs/configuration_dialog.h"
#include "dialogs/prompter.h"
#include "library/album_store.h"
#include "library/library_files.h"
#include "library/library_loader.h"
#include "playback/dragged_files.h"
#include "playback/player.h"
#include "settings/settings_load.h"

namespace vellumix {
namespace {

// Builds the main window from its panes and helper objects and ties them together with signals and
// callbacks, while the work itself is done by the helpers. Choices in the left pane reach browse_,
// whose signals then change the contents list, title, cover and status bar. Menus, keys and the
// tray share one command table, filled at the end of construction. A load runs in session_, which
// reports back until ShowLibrary rebuilds the tree. Many callbacks name helpers created later, so
// they may run only once the constructor is through. Closing goes through ShutDown, which saves
// state before asking the program to quit.
constexpr int kSplitterGap = 4;

}  // namespace

// The order of the steps below is fixed by what each needs: the menu before CreatePlayback
// connects to its Play title, the panes and browse_ before playback_ takes them, album_lists_
// before playback_ asks for its index cache, and every helper before RegisterCommands calls it.
MainWindow::MainWindow(SettingsStore store, Settings settings,
                       Services services, std::string last_browse_folder,
                       TempFolderState temp_folder)
    : store_(std::move(store)),
      settings_(std::move(settings)),
      services_(services),
      last_browse_folder_(std::move(last_browse_folder)),
      temp_folder_(temp_folder),
      icons_(LoadSmallIcons(style())),
      album_store_(new AlbumStore(this)),
      loader_(new LibraryLoader(album_store_, this)),
      placement_(new WindowPlacement(this)) {
  // Must come before album_lists_ is given the clock. The fallback is a member, so it lives as
  // long as the window.
  if (services_.clock == nullptr) services_.clock = &system_clock_;
  setWindowTitle(WindowTitle({}));
  menu_ = BuildMainMenu(menuBar(), [this](int id) { RunCommand(id); });
  // Relies on the View menu's first three actions standing in the order of the View values:
  // CreateViewSwitcher checks them by position.
  for (int view = 0; view < 3; ++view) {
    menu_.view->actions()[view]->setCheckable(true);
  }
  CreatePanes();
  // The last browsed folder goes by address here and to OptionsCommands, so both work on the same
  // string.
  exports_ = new ExportCommands(this, services_.prompter, &last_browse_folder_);
  album_lists_ = new AlbumListCommands(this, services_.clock);
  CreatePlayback();
  // Connected here rather than in WireBrowse, because album_lists_ does not exist yet when that
  // runs.
  connect(browse_, &BrowseController::favoritesChosen, album_lists_,
          &AlbumListCommands::LoadFavorites);
  connect(browse_, &BrowseController::latestChosen, album_lists_,
          &AlbumListCommands::ShowLatest);
  // Enter gets as far as the SearchBox because the router's pane keys apply just to the tree, the
  // album list and the contents list.
  connect(status_->search_box(), &QLineEdit::returnPressed, this,
          [this] { album_lists_->Search(status_->search_box()->text()); });
  CreateViewSwitcher();
  CreateSession();
  RegisterCommands();
  connect(loader_, &LibraryLoader::trackIndexWritten, this,
          [this] { status_->search_box()->clear(); });
}

// The child widgets are deleted by the base class, after this class's own members are gone. The
// router holds pointers to both the panes and commands_, so it is deleted by hand first; that also
// takes it off the window's list of children, and it is not deleted twice.
MainWindow::~MainWindow() {
  // No key reaches the panes' router while they go.
  delete keys_;
  // Keeps eventFilter from being asked about views that are being destroyed.
  qApp->removeEventFilter(this);
}

// Settings go in as pointers or callbacks, so playback_ reads the values of the moment and not
// those at construction.
void MainWindow::CreatePlayback() {
  PlaybackCommands::Context context;
  context.view = contents_view_;
  context.browse = browse_;
  context.shell = services_.shell;
  context.scheme_track = &settings_.scheme_track;
  context.formats = [this] { return store_.ReadList(SettingsList::kFormats); };
  context.index_cache = album_lists_->index_cache();
  // session_ is created after playback_, so its path is fetched at the call and not here.
  context.index_path = [this] { return session_->IndexPath(); };
  context.play_queue = PlayQueuePath(store_.program_name());
  context.temp_folder = temp_folder_;
  context.prompter = services_.prompter;
  context.dialog_parent = this;
  context.commands = &commands_;
  playback_ = new PlaybackCommands(std::move(context), this);
  // The playback messages take the place of the list count in the status bar, and stay until
  // another text is set there.
  connect(playback_, &PlaybackCommands::queueNotWritten, this, [this] {
    status_->SetText(kListCountPart, tr("Could not write the play queue"));
  });
  connect(
      playback_, &PlaybackCommands::queueUnusable, this,
      [this](const QString& why) { status_->SetText(kListCountPart, why); });
  connect(playback_, &PlaybackCommands::playMenuCaptioned, menu_.play,
          &QMenu::setTitle);
  connect(playback_, &PlaybackCommands::playerUnknown, this,
          [this] { status_->SetText(kListCountPart, tr("Unknown player")); });
}

// Makes the widgets first, then the objects that hold pointers to them. cover_ comes before
// covers_, and WireBrowse stands between them because covers_ and menus_ are given browse_ by
// value of its pointer. commands_ is handed out while still empty; RegisterCommands fills it
// later.
void MainWindow::CreatePanes() {
  album_tree_ = new AlbumTreeView(icons_);
  // The formats are read at each call, so a change in the Options applies to the next drag.
  album_tree_->SetDraggedFiles([this](const std::vector<int>& rows) {
    return AlbumStoreFiles(*album_store_, rows,
                           store_.ReadList(SettingsList::kFormats));
  });
  album_tree_->setAccessibleName(tr("Album tree"));
  album_tree_->setAccessibleDescription(
      tr("Artists and albums; selecting one lists its tracks"));
  auto* album_list = new FileDragListView;
  album_list->SetDraggedFiles([this](const std::vector<int>& rows) {
    return AlbumStoreFiles(*album_store_, rows,
                           store_.ReadList(SettingsList::kFormats));
  });
  album_list_ = album_list;
  album_list_->setAccessibleName(tr("Album list"));
  album_list_->setAccessibleDescription(
      tr("Every album; selecting one lists its tracks"));
  // Must precede WireBrowse: setModel gives the view a new selection model, and connections made
  // to an earlier one would no longer hear of changes.
  album_list_->setModel(album_store_);
  // Lets the view measure one row and use its size for the rest, which matters with thousands of
  // albums. It holds as long as all rows have the same height.
  album_list_->setUniformItemSizes(true);
  album_list_->setSelectionMode(QAbstractItemView::SingleSelection);
  album_list_->hide();
  // Rows arrive by the thousand during the first load; the list repaints
  // once, when the library is ready.
  album_list_->setUpdatesEnabled(false);
  album_store_->SetRowIcon(icons_.folder);

  auto* left = new QWidget;
  auto* left_layout = new QVBoxLayout(left);
  left_layout->setContentsMargins(0, 0, 0, 0);
  left_layout->addWidget(album_tree_);
  left_layout->addWidget(album_list_);
  left->setMinimumWidth(0);

  contents_view_ = new ContentsView;
  // The files depend on what the list holds, albums or tracks, so the flag is asked of browse_ at
  // the time of the drag; browse_ itself is made further down.
  contents_view_->SetDraggedFiles([this](const std::vector<int>& rows) {
    return ContentsFiles(*contents_view_->contents(), rows,
                         browse_->album_list_flag(), settings_.scheme_track,
                         store_.ReadList(SettingsList::kFormats));
  });
  ContentsModel* contents = contents_view_->contents();
  contents->SetIcon(kSearchImage, icons_.search);
  contents->SetIcon(kMusicImage, icons_.music);
  contents->SetIcon(kFavoritesImage, icons_.favorites);
  contents->SetIcon(kLatestImage, icons_.latest);
  contents->SetIcon(kFolderImage, icons_.folder);
  // A starting value: firstTrackFound replaces it with the icon of the album's own file type.
  contents->SetIcon(kTrackImage, icons_.track);

  splitter_ = new QSplitter(Qt::Horizontal);
  splitter_->setHandleWidth(kSplitterGap);
  splitter_->setChildrenCollapsible(true);
  splitter_->addWidget(left);
  splitter_->addWidget(contents_view_);
  // The cover docks again when the list's size or scroll bars change.
  qApp->installEventFilter(this);
  // Overrides the general rule above for the contents pane, so the left pane can be dragged shut
  // but the contents cannot. The index is valid only after both panes were added.
  splitter_->setCollapsible(1, false);
  splitter_->setStretchFactor(0, 0);
  splitter_->setStretchFactor(1, 1);
  setCentralWidget(splitter_);
  // Fires for a handle being moved, not for the setSizes call in LayOut, so the two do not call
  // each other in a loop.
  connect(splitter_, &QSplitter::splitterMoved, this, [this](int position) {
    settings_.splitter_position = position;
    LayOut();
  });

  status_ = new StatusPanes(icons_.search);
  statusBar()->setSizeGripEnabled(false);
  statusBar()->addWidget(status_, 1);
  cover_ = new CoverDisplay(
      this, &store_, &settings_,
      {[this](const QString& text) { status_->SetText(kCoverPart, text); },
       [this] {
         // In the window's coordinates, and worked out at each call, as the splitter and a resize
         // both change it.
         return QRect(contents_view_->mapTo(this, QPoint(0, 0)),
                      contents_view_->size());
       },
       [this] { return contents_view_->verticalScrollBar()->isVisible(); },
       [this] { return contents_view_->horizontalScrollBar()->isVisible(); },
       [this] { return status_->search_box()->hasFocus(); }});
  WireBrowse();
  covers_ = new CoverCommands({this, &store_, &settings_, services_.shell,
                               browse_, contents_view_, cover_});
  options_ =
      new OptionsCommands({this, &store_, &settings_, services_.prompter,
                           services_.shell, &last_browse_folder_, &commands_,
                           [this] { covers_->CoverSettingChanged(); }});
  tray_ = new TrayIcon({this, &settings_, &commands_});
  // views_ is still to be created; the router asks for the view when Tab is pressed on the
  // contents list, to know which left pane gets the focus.
  keys_ = new KeyRouter(
      {this, album_tree_, album_list_, contents_view_, status_, &commands_,
       [this] { return views_->view() == View::kList; },
       [this] { return settings_.enqueue == 1; }},
      this);
  menus_ = new PaneMenus({album_tree_, album_list_, contents_view_, status_,
                          browse_, loader_, &settings_, &commands_},
                         this);
}

// Connects both directions: selections in the views go to browse_, and its signals come back as
// changes to the views, title and status bar. It needs the views with their models in place.
void MainWindow::WireBrowse() {
  // browse_ checks folders through playback_, which in turn is given browse_. The callback breaks
  // that circle, since playback_ is looked up when a folder is checked.
  browse_ = new BrowseController(
      {album_store_, album_tree_->tree_model(), contents_view_->contents(),
       &store_, &settings_,
       [this](const std::string& folder) { return CheckAlbumFolder(folder); }},
      this);
  // The selection decides, not the current item: a view that takes the
  // focus makes an item current without selecting it.
  connect(album_tree_->selectionModel(), &QItemSelectionModel::selectionChanged,
          this, [this] {
            // The whole selection is read, not the change the signal carries. An empty one is
            // passed on as an invalid index.
            const QModelIndexList selected =
                album_tree_->selectionModel()->selectedIndexes();
            // Ctrl adds the album's tracks to what the list shows.
            const Qt::KeyboardModifiers modifiers =
                album_tree_->input_modifiers() |
                QApplication::keyboardModifiers();
            browse_->TreeSelectionChanged(
                selected.isEmpty() ? QModelIndex() : selected.front(),
                modifiers & Qt::ControlModifier);
          });
  // A key moves the selection before the current row, a click the current
  // row before the selection: the row counts once it is both.
  const auto store_row_changed = [this] {
    // Runs for both signals, so one move calls StoreRowChanged twice. Clicking row 7 while row 3
    // is selected gives (7, false), then (7, true); moving there by key gives (3, false), then (7,
    // true). With no current row it passes -1 and false.
    const QModelIndex current = album_list_->currentIndex();
    browse_->StoreRowChanged(
        current.row(), current.isValid() &&
                           album_list_->selectionModel()->isSelected(current));
  };
  connect(album_list_->selectionModel(), &QItemSelectionModel::currentChanged,
          this, store_row_changed);
  connect(album_list_->selectionModel(), &QItemSelectionModel::selectionChanged,
          this, store_row_changed);
  connect(contents_view_, &QListView::clicked, this,
          [this](const QModelIndex& index) {
            if (index.isValid()) browse_->ContentsClicked(index.row());
          });
  // The thumbnail the keys move to is the current album, as a click's is.
  connect(contents_view_->selectionModel(),
          &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (current.isValid()) browse_->ThumbnailChosen(current.row());
          });
  // The cover is closed before the list changes form, here and for the thumbnails below.
  connect(browse_, &BrowseController::tracksFormWanted, this, [this] {
    cover_->CloseCover();
    contents_view_->SetContentsForm(true);
  });
  connect(browse_, &BrowseController::thumbnailFormWanted, this, [this] {
    cover_->CloseCover();
    contents_view_->SetThumbnailForm(settings_.thumb_size, settings_.pic_name);
  });
  connect(browse_, &BrowseController::currentAlbumChanged, this,
          [this](const std::string& folder) {
            contents_view_->SetAlbumFolder(folder);
            setWindowTitle(WindowTitle(folder));
          });
  connect(browse_, &BrowseController::coverWanted, this,
          [this] { cover_->ShowAlbumCover(browse_->current_album_folder()); });
  connect(
      browse_, &BrowseController::listCounted, this,
      [this](const QString& text) { status_->SetText(kListCountPart, text); });
  connect(browse_, &BrowseController::firstTrackFound, this,
          [this](const std::string& path) {
            // Every track shows the file type of the first one found.
            const QMimeType type = QMimeDatabase().mimeTypeForFile(
                QString::fromUtf8(path.c_str()), QMimeDatabase::MatchExtension);
            // Falls back in two steps: for an MP3 the theme is asked for audio-mpeg, then for
            // audio-x-generic, and icons_.track serves when it has neither.
            contents_view_->contents()->SetIcon(
                kTrackImage,
                QIcon::fromTheme(
                    type.iconName(),
                    QIcon::fromTheme(type.genericIconName(), icons_.track)));
          });
  connect(browse_, &BrowseController::treeItemWanted, this,
          [this](const QModelIndex& item) { album_tree_->SelectItem(item); });
  // Collapsing has to come first: done after the reveal, it would shut the branch of the album
  // just shown.
  connect(browse_, &BrowseController::albumRevealed, this, [this](int row) {
    RunCommand(kCollapseAll);
    views_->RevealAlbum(row);
  });
  connect(browse_, &BrowseController::contentsRowRevealed, this,
          [this](int row) {
            contents_view_->scrollTo(contents_view_->contents()->index(row));
          });
}

// Applies the saved splitter position to the panes and lines the status bar up with them. With a
// width of 800 and a position of 300 the panes get 300 and 496, the gap taking 4.
void MainWindow::LayOut() {
  const int width = splitter_->width();
  // The clamped value is not stored, so a position of 900 survives a window 800 wide and returns
  // when it grows. Meanwhile the right side would be -4, which the max below turns into 0.
  const int left = std::clamp(settings_.splitter_position, 0, width);
  splitter_->setSizes({left, std::max(width - left - kSplitterGap, 0)});
  status_->Layout(left, width, status_->mapTo(this, QPoint(0, 0)).x());
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // Before the docking, which goes by the contents list's rectangle that this may change.
  LayOut();
  cover_->DockCoverWindow();
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  if (isMinimized()) {
    tray_->WindowMinimized();
  } else {
    // Reached by every state change that does not end minimised, so maximising a normal window
    // comes through here too.
    tray_->WindowRestored();
    // The cover held while minimised comes once the window is back on top.
    QTimer::singleShot(0, cover_, &CoverDisplay::ShowHeldCover);
    cover_->ClosePopup();
    placement_->FitSoon();
  }
}

void MainWindow::CoverSaved() { covers_->CoverSaved(); }

void MainWindow::TrayActivated(QSystemTrayIcon::ActivationReason reason) {
  tray_->Activated(reason);
}

QSystemTrayIcon* MainWindow::tray_icon() const { return tray_->icon(); }
QMenu* MainWindow::tray_menu() const { return tray_->menu(); }

void MainWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  cover_->DockCoverWindow();
}

void MainWindow::PlaceWindow(const QRect& outer) { placement_->Place(outer); }

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The zero delay lets the show event finish first. With cover_ as the receiver, the call is
  // dropped if it is deleted before then.
  QTimer::singleShot(0, cover_, &CoverDisplay::ShowHeldCover);
  placement_->FitSoon();
}

void MainWindow::CreateSession() {
  session_ = new LibrarySession(
      {loader_, album_store_, browse_, &store_, &settings_, temp_folder_,
       [this] {
         // False during the first load, as updates stay off until ShowLibrary. isHidden looks at
         // the list's own flag, so a list still counts as drawn when just its window is hidden.
         return !album_list_->isHidden() && album_list_->updatesEnabled();
       }},
      this);
  connect(session_, &LibrarySession::albumsCounted, this,
          [this](const QString& text, const QString& tool_tip) {
            status_->SetText(kAlbumCountPart, text, tool_tip);
          });
  connect(session_, &LibrarySession::pathsWanted, this,
          [this](const QString& message) {
            services_.prompter->Inform(this, tr("Oops").toStdString(),
                                       message.toStdString());
            // The parameter picks the page the dialog opens at, so the user lands where the
            // message points.
            RunCommand(kOptions, static_cast<int>(ConfigurationPageId::kPaths));
          });
  connect(session_, &LibrarySession::formatsWanted, this,
          [this](const QString& message) {
            services_.prompter->Inform(this, tr("Oops").toStdString(),
                                       message.toStdString());
            RunCommand(kOptions,
                       static_cast<int>(ConfigurationPageId::kFormats));
          });
  connect(session_, &LibrarySession::libraryCleared, this, [this] {
    cover_->CloseCover();
    contents_view_->SetThumbnailForm(settings_.thumb_size, settings_.pic_name);
    Q_EMIT libraryCleared();
  });
  // A direct call, so the tree is built and the view shown by the time the session emits
  // libraryReady.
  connect(session_, &LibrarySession::libraryLoaded, this,
          &MainWindow::ShowLibrary);
  // Sent after libraryLoaded, so a list count set while the default view is shown does not wipe it
  // out.
  connect(
      session_, &LibrarySession::tempFolderUnusable, this,
      [this](const QString& why) { status_->SetText(kListCountPart, why); });
  connect(session_, &LibrarySession::libraryReady, this,
          &MainWindow::libraryReady);
}

// With a usable cache, ShowLibrary has already run when this returns; with a scan it runs later,
// from the scan's end.
void MainWindow::StartLibraryLoad(bool use_cache,
                                  std::optional<PreparedCache> prepared) {
  session_->Start(use_cache, std::move(prepared));
}

// Swaps the old tree for the new library's. browse_ is told before the old nodes go, and the
// default view comes last because it needs the finished tree. Tree updates are off in between, so
// half-built states are not painted.
void MainWindow::ShowLibrary() {
  album_list_->setUpdatesEnabled(true);
  album_tree_->setUpdatesEnabled(false);
  browse_->TreeRebuilt();
  // Must be paired with the Release below, with no return in between.
  loader_->Hold();  // no tree menu while the old nodes go
  album_tree_->tree_model()->Clear();
  loader_->Release();
  album_tree_->BuildAlbumTree(session_->TakeTree());
  album_tree_->setUpdatesEnabled(true);
  views_->ShowDefaultView();
}

void MainWindow::CreateViewSwitcher() {
  // The screen is asked for at each use, as the window may have moved to another one.
  views_ = new ViewSwitcher({&store_, &settings_, album_tree_->tree_model(),
                             contents_view_->contents(), browse_,
                             [this] { return screen()->size(); }},
                            this);
  connect(views_, &ViewSwitcher::listEmptied, this, [this] {
    cover_->CloseCover();
    // Drops the current row along with the selection, so choosing the same album again counts as a
    // change and is reported to browse_.
    album_list_->selectionModel()->clear();
  });
  connect(views_, &ViewSwitcher::paneWanted, this, [this](bool list) {
    album_list_->setVisible(list);
    album_tree_->setVisible(!list);
  });
  connect(views_, &ViewSwitcher::layoutWanted, this, &MainWindow::LayOut);
  connect(views_, &ViewSwitcher::viewChanged, this, [this](View view) {
    // Goes through all three actions so that the earlier view loses its check mark.
    for (int position = 0; position < 3; ++position) {
      menu_.view->actions()[position]->setChecked(position ==
                                                  static_cast<int>(view));
    }
  });
  connect(views_, &ViewSwitcher::treeItemWanted, album_tree_,
          &AlbumTreeView::SelectItem);
  connect(views_, &ViewSwitcher::treeAlbumRevealed, this,
          [this](const QModelIndex& album) {
            // Puts the artist at the top; the second scroll then moves only if the album is still
            // out of sight. In a pane of 20 rows the 5th album leaves the artist on top, while the
            // 30th scrolls it away. In the other order the album could end up below the edge.
            album_tree_->scrollTo(album.parent(),
                                  QAbstractItemView::PositionAtTop);
            album_tree_->scrollTo(album);
          });
  connect(views_, &ViewSwitcher::storeRowRevealed, this,
          [this](int row) { album_list_->scrollTo(album_store_->index(row)); });
}

void MainWindow::RunCommand(int id, intptr_t param) {
  commands_.Run(id, param);
}

// Runs last in the constructor, since each helper adds its own commands to the same table.
void MainWindow::RegisterCommands() {
  CommandTable& table = commands_;
  // close() leads through closeEvent to ShutDown, so an Exit saves the same things as closing the
  // window does.
  table.Register(kExit, [this] {
    tray_->Hide();
    close();
  });
  table.Register(kSelectAll, [this] { contents_view_->SelectAll(); });
  table.Register(kFocusSearch, [this] { status_->search_box()->setFocus(); });
  table.Register(kRestore, [this] {
    // Back as it was: a maximised window stays maximised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    // Needed for a window hidden in the tray: clearing the minimised state alone does not make a
    // hidden window visible.
    show();
    raise();
    activateWindow();
  });
  table.Register(kExpandAll, [this] { album_tree_->ExpandArtists(true); });
  table.Register(kCollapseAll, [this] { album_tree_->ExpandArtists(false); });
  table.Register(kNothing, [] {});  // F4 is taken, and does nothing
  playback_->RegisterCommands(&table);
  covers_->RegisterCommands(&table);
  options_->RegisterCommands(&table);
  exports_->RegisterCommands(&table);
  album_lists_->RegisterCommands(&table);
  views_->RegisterCommands(&table);
  session_->RegisterCommands(&table);
}

// Sees the events of the whole application but consumes none. The null checks matter because the
// filter is installed before cover_ is made.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (cover_ != nullptr && contents_view_ != nullptr &&
      ((watched == contents_view_ && event->type() == QEvent::Resize) ||
       ((watched == contents_view_->verticalScrollBar() ||
         watched == contents_view_->horizontalScrollBar()) &&
        (event->type() == QEvent::Show || event->type() == QEvent::Hide)))) {
    // A filter runs before the receiver has handled the event, so the docking waits until the
    // list's layout has settled.
    cover_->DockWhenSettled();
  }
  return QMainWindow::eventFilter(watched, event);
}

QMenu* MainWindow::ComposeContextMenu(MenuPane pane) {
  return menus_->Compose(pane);
}

void MainWindow::DetectPlayer() { playback_->DetectPlayer(); }

// `action` must be the number of a PlayAction, as it is cast back here.
void MainWindow::PlaySelection(int action, const std::string& target) {
  playback_->PlaySelection(static_cast<PlayAction>(action), target);
}

void MainWindow::OpenAlbumFolder() { playback_->OpenAlbumFolder(); }

bool MainWindow::CheckAlbumFolder(const std::string& folder) {
  return playback_->CheckAlbumFolder(folder);
}

// The close is always accepted; nothing here can keep the window open.
void MainWindow::closeEvent(QCloseEvent* event) {
  ShutDown();
  event->accept();
}

// Does its work once, however often the window is closed. The session goes first: it waits for the
// thread that writes the start-up mark, so the placement is saved after that write. quitRequested
// comes last, when everything is stored.
void MainWindow::ShutDown() {
  if (shut_down_) return;
  shut_down_ = true;
  session_->ShutDown();
  // An Exit has done this already; closing by the window's own button has not.
  tray_->Hide();
  cover_->ClosePopup();
  cover_->CloseCover();
  SaveWindowPlacement(store_, settings_, frameGeometry(), isMinimized(),
                      placement_->PartsToSave());
  Q_EMIT quitRequested();
}

}  // namespace vellumix
