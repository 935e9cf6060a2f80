// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/test_home.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSettings>
#include <QTimer>
#include <deque>
#include <filesystem>

#include "common/path.h"

namespace vellumix::testing {
namespace {

// Gives tests a throwaway home and answers modal widgets for them. Constructing a TestHome points
// the environment and QSettings at fresh folders, the Make functions fill them, and the destructor
// deletes them. WhenModal() queues callbacks in one process-wide ModalScript, whose timer looks
// for an active modal widget and runs the next callback on it. That part needs an existing
// QApplication.
const char* const kEnvironment[] = {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                                    "XDG_DATA_HOME", "XDG_RUNTIME_DIR"};

}  // namespace

TestHome::TestHome()
    : dir_(QDir::tempPath() + QStringLiteral("/vellumix-XXXXXX")) {
  if (!dir_.isValid()) qFatal("cannot create a temporary home");
  const QString root = dir_.path();
  // Same order as kEnvironment, since the loop pairs them by index; folders[1], the config folder,
  // is also used for QSettings below.
  const QString folders[] = {
      root + QStringLiteral("/home"), root + QStringLiteral("/config"),
      root + QStringLiteral("/cache"), root + QStringLiteral("/data"),
      root + QStringLiteral("/runtime")};
  for (size_t i = 0; i < std::size(kEnvironment); ++i) {
    QDir().mkpath(folders[i]);
    QFile::setPermissions(folders[i], QFileDevice::ReadOwner |
                                          QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
    qputenv(kEnvironment[i], QFile::encodeName(folders[i]));
  }
  // QSettings reads XDG_CONFIG_HOME once per process; point it here anew.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folders[1]);
}

TestHome::~TestHome() {
  // By bytes: QTemporaryDir cannot remove a name that is not UTF-8, which
  // some tests make, and would leave the whole home behind.
  std::error_code error;
  // The error_code overload keeps a failed removal from throwing out of the destructor. The
  // environment variables keep naming the removed folders until another TestHome sets them.
  std::filesystem::remove_all(dir_.path().toStdString(), error);
}

std::string TestHome::Path(std::string_view relative) const {
  return dir_.path().toStdString() + "/" + std::string(relative);
}

std::string TestHome::MakeFile(std::string_view relative,
                               std::string_view contents) const {
  const std::string path = Path(relative);
  // open() creates the file but not its parents. Path() puts in a '/', so rfind() finds one.
  MakeFolders(path.substr(0, path.rfind('/')));
  const int fd =
      open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0 || write(fd, contents.data(), contents.size()) !=
                    static_cast<ssize_t>(contents.size())) {
    qFatal("cannot write a test file");
  }
  close(fd);
  return path;
}

std::string TestHome::MakeFolder(std::string_view relative) const {
  const std::string path = Path(relative);
  MakeFolders(path);
  return path;
}

namespace {

// Answers modal widgets in order, as they appear. A modal that nobody
// scripted is rejected after a while, so that a test fails instead of
// hanging.
class ModalScript : public QObject {
 public:
  // Parented to qApp, so the application must exist before the first call and the script goes away
  // with it.
  static ModalScript* Get() {
    static ModalScript* script = new ModalScript(qApp);
    return script;
  }

  void Add(std::function<void(QWidget*)> act) {
    acts_.push_back(std::move(act));
  }

 private:
  explicit ModalScript(QObject* parent) : QObject(parent) {
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &ModalScript::Poll);
    // The timer also fires inside the nested event loop of exec(), which is how a modal gets
    // answered while the test itself is blocked.
    timer->start(10);
  }

  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    // A modal already acted on may stay up for a while; it must not use up the next callback.
    if (modal == nullptr || modal == handled_) {
      waited_ = 0;
      return;
    }
    if (!acts_.empty()) {
      // Marked and popped before the call, because the callback may open another modal whose event
      // loop enters Poll() again.
      handled_ = modal;
      std::function<void(QWidget*)> act = std::move(acts_.front());
      acts_.pop_front();
      act(modal);
      return;
    }
    // With a poll every 10 ms this is about three seconds.
    if (++waited_ > 300) {
      qCritical("an unexpected modal widget was shown: %s",
                modal->metaObject()->className());
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->done(1);
      waited_ = 0;
    }
  }

  std::deque<std::function<void(QWidget*)>> acts_;
  QPointer<QWidget> handled_;  // null again once that modal is gone
  int waited_ = 0;
};

}  // namespace

// Call it before the code that opens the modal, as that code may not return until the modal
// closes.
void WhenModal(std::function<void(QWidget*)> act) {
  ModalScript::Get()->Add(std::move(act));
}

std::string ReadFile(const std::string& path) {
  QFile file(QFile::decodeName(QByteArray::fromStdString(path)));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

// VELLUMIX_TEST_MAIN has set up the platform and home by now; the result becomes the exit code, 0
// when no test failed.
int RunTests(QObject* tests, int argc, char** argv) {
  return QTest::qExec(tests, argc, argv);
}

}  // namespace vellumix::testing
