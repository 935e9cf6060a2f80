#include "app/main_window.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>

#include "app/commands.h"
#include "app/settings_load.h"
#include "common/program_info.h"
#include "dialogs/about_box.h"
#include "dialogs/configuration_dialog.h"
#include "dialogs/prompter.h"

namespace vellumix {

MainWindow::MainWindow(SettingsStore store, Settings settings,
                       Services services, std::string last_browse_folder)
    : store_(std::move(store)),
      settings_(std::move(settings)),
      services_(services),
      last_browse_folder_(std::move(last_browse_folder)) {
  setWindowTitle(QString::fromUtf8(kProgramTitle));
  setCentralWidget(new QWidget(this));
  menu_ = BuildMainMenu(menuBar(), [this](int id) { RunCommand(id); });
}

MainWindow::~MainWindow() = default;

void MainWindow::PlaceWindow(const QRect& outer) {
  wanted_outer_ = outer;
  move(outer.topLeft());  // a top-level window moves by its frame
  resize(outer.size());
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The frame is known only once the window is shown; the saved size
  // includes it, so take it off the client area once.
  QTimer::singleShot(0, this, [this] {
    if (wanted_outer_.isNull() || windowHandle() == nullptr) return;
    const QMargins frame = windowHandle()->frameMargins();
    if (!frame.isNull()) {
      resize(wanted_outer_.width() - frame.left() - frame.right(),
             wanted_outer_.height() - frame.top() - frame.bottom());
    }
    wanted_outer_ = QRect();
  });
}

void MainWindow::RunCommand(int id, intptr_t param) {
  switch (id) {
    case kExit:
      close();
      break;
    case kAbout:
      ShowAbout();
      break;
    case kOptions:
      ShowOptions(param == 0 ? static_cast<int>(ConfigurationPageId::kFormats)
                             : static_cast<int>(param));
      break;
    default:
      break;
  }
}

void MainWindow::ShowOptions(int page) {
  ConfigurationContext context{&store_, &settings_, services_.prompter,
                               &last_browse_folder_, {}};
  switch (RunConfigurationDialog(this, page, std::move(context))) {
    case DialogResult::kOk:
      RunCommand(kRefresh);
      break;
    case DialogResult::kUninstall:
      Uninstall();
      break;
    case DialogResult::kCancel:
      break;
  }
}

void MainWindow::ShowAbout() {
  AboutBox about(this, services_.shell);
  about.exec();
}

void MainWindow::Uninstall() {
  hide();
  services_.prompter->Inform(
      this, "Uninstall",
      "Vellumix registry entries deleted!\r\nYou can now delete the exe.");
  close();
  // After the shut-down, so that what it wrote goes as well.
  DeleteSettingsTree(store_);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  ShutDown();
  event->accept();
}

void MainWindow::ShutDown() {
  if (shut_down_) return;
  shut_down_ = true;
  SaveWindowPlacement(store_, settings_, frameGeometry(), isMinimized());
  Q_EMIT quitRequested();
}

}  // namespace vellumix
