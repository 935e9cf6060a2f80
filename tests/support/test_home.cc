#include "support/test_home.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTimer>

namespace vellumix::testing {
namespace {

const char* const kEnvironment[] = {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                                    "XDG_DATA_HOME", "XDG_RUNTIME_DIR"};

}  // namespace

TestHome::TestHome() : dir_(QDir::tempPath() + QStringLiteral("/vellumix-XXXXXX")) {
  if (!dir_.isValid()) qFatal("cannot create a temporary home");
  const QString root = dir_.path();
  const QString folders[] = {root + QStringLiteral("/home"),
                             root + QStringLiteral("/config"),
                             root + QStringLiteral("/cache"),
                             root + QStringLiteral("/data"),
                             root + QStringLiteral("/runtime")};
  for (size_t i = 0; i < std::size(kEnvironment); ++i) {
    QDir().mkpath(folders[i]);
    QFile::setPermissions(folders[i], QFileDevice::ReadOwner |
                                          QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
    qputenv(kEnvironment[i], QFile::encodeName(folders[i]));
  }
  // QSettings reads XDG_CONFIG_HOME once per process; point it here anew.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                     folders[1]);
}

TestHome::~TestHome() = default;

std::string TestHome::Path(std::string_view relative) const {
  return dir_.path().toStdString() + "/" + std::string(relative);
}

std::string TestHome::MakeFile(std::string_view relative,
                               std::string_view contents) const {
  const std::string path = Path(relative);
  const QByteArray encoded = QByteArray::fromStdString(path);
  QDir().mkpath(QFile::decodeName(encoded.left(encoded.lastIndexOf('/'))));
  QFile file(QFile::decodeName(encoded));
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(contents.data(), static_cast<qint64>(contents.size())) !=
          static_cast<qint64>(contents.size())) {
    qFatal("cannot write a test file");
  }
  return path;
}

std::string TestHome::MakeFolder(std::string_view relative) const {
  const std::string path = Path(relative);
  QDir().mkpath(QFile::decodeName(QByteArray::fromStdString(path)));
  return path;
}

void WhenModal(std::function<void(QWidget*)> act) {
  auto* timer = new QTimer(qApp);
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, tries, act] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr) {
      timer->deleteLater();
      timer->stop();
      act(modal);
    } else if (++*tries > 1000) {
      timer->deleteLater();
      timer->stop();
      qWarning("no modal widget appeared");
    }
  });
  timer->start(10);
}

std::string ReadFile(const std::string& path) {
  QFile file(QFile::decodeName(QByteArray::fromStdString(path)));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

int RunTests(QObject* tests, int argc, char** argv) {
  return QTest::qExec(tests, argc, argv);
}

}  // namespace vellumix::testing
