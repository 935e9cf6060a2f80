// The settings file as any bytes: every value and list is read as a start
// does, then written back and read again.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "settings/settings.h"
#include "settings/settings_load.h"

namespace {

QTemporaryDir* home = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // In memory when possible: every settings write syncs the file.
  const QString shm = QStringLiteral("/dev/shm");
  home = QDir(shm).exists()
             ? new QTemporaryDir(shm + QStringLiteral("/vellumix-fuzz-XXXXXX"))
             : new QTemporaryDir;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(home->path()));
  qputenv("HOME", QFile::encodeName(home->path()));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vellumix;
  // QSettings keeps parsed files by name and trusts a file of unchanged
  // size and time; names taken in turn are far enough apart in time.
  static unsigned counter = 0;
  const std::string program = "fuzz" + std::to_string(counter++ % 64);
  SettingsStore store(program);
  const std::string path = store.FilePath();
  // A cancelled first run deletes the maker's folder with the settings.
  QDir().mkpath(QString::fromStdString(store.MakerFolder()));
  {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
      fprintf(stderr, "cannot write %s\n", path.c_str());
      __builtin_trap();
    }
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }
  Settings settings;
  const LoadResult result = LoadSettings(
      store, QSize(1280, 1024), [](Settings*) { return DialogResult::kCancel; },
      &settings);
  if (result == LoadResult::kContinue) {
    if (settings.pic_name.size() > kPicNameMaxBytes) __builtin_trap();
    ReadWindowPlacement(store, QSize(1280, 1024), &settings);
    for (SettingsList list : {SettingsList::kPaths, SettingsList::kSpecial,
                              SettingsList::kFormats}) {
      const std::vector<std::string> entries = store.ReadList(list);
      // What is written back reads back the same, whatever its bytes.
      store.ReplaceList(list, entries);
      if (store.ReadList(list) != entries) __builtin_trap();
    }
    std::string text = settings.pic_name;
    store.SettingAccess(Access::kWrite, "PicName", &text);
    std::string again;
    if (!store.SettingAccess(Access::kRead, "PicName", &again) ||
        again != text) {
      __builtin_trap();
    }
  }
  QFile::remove(QString::fromStdString(path));
  QFile::remove(QString::fromStdString(path + ".lock"));
  return 0;
}
