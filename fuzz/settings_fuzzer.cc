// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file as any bytes: every value and list is read as a start
// reads it, and must come out as the Options dialog could have written it;
// lists and the picture name that the file gave are written back and must
// read back the same. The file is written once per input, and each list or
// name new to the run written back once, so that an input costs a parse,
// not a series of synced writes.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "settings/settings.h"
#include "settings/settings_load.h"

namespace {

using vellumix::Settings;

constexpr QSize kScreen(1280, 1024);
constexpr vellumix::SettingsList kLists[] = {
    vellumix::SettingsList::kPaths, vellumix::SettingsList::kSpecial,
    vellumix::SettingsList::kFormats, vellumix::SettingsList::kStorefronts};

std::unique_ptr<QTemporaryDir>& Home() {
  static std::unique_ptr<QTemporaryDir> home;
  return home;
}

// Names taken in turn: QSettings keeps parsed files by name and trusts a
// file of unchanged size and time, and these are far enough apart in time.
constexpr unsigned kNames = 64;

// Whether `entries` of `kind` are new to this run. A write-back is the
// same for the same entries, and costs a synced write: each is made once.
bool FirstTime(char kind, const std::vector<std::string>& entries) {
  static std::unordered_set<std::string> seen;
  std::string key(1, kind);
  for (const std::string& entry : entries) {
    key += std::to_string(entry.size()) + ':' + entry;
  }
  if (seen.size() > 1000000) seen.clear();
  return seen.insert(std::move(key)).second;
}

bool Option(int32_t value, int32_t last) { return value >= 0 && value <= last; }

void CheckFitted(const Settings& settings) {
  for (int32_t Settings::*check :
       {&Settings::scheme_track, &Settings::scheme_album, &Settings::remove_the,
        &Settings::thumb_show, &Settings::thumb_click, &Settings::enqueue,
        &Settings::min_tray, &Settings::pic_show, &Settings::cache}) {
    if (!Option(settings.*check, 1)) __builtin_trap();
  }
  if (!Option(settings.default_view, 2) || !Option(settings.tray_action, 2) ||
      settings.thumb_size < vellumix::kThumbSizeMin ||
      settings.thumb_size > vellumix::kThumbSizeMax ||
      settings.pic_size < vellumix::kPicSizeMin ||
      settings.pic_size > kScreen.width() ||
      settings.pic_name.size() > vellumix::kPicNameMaxBytes) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // In memory when possible.
  const QString shm = QStringLiteral("/dev/shm");
  Home() = std::make_unique<QTemporaryDir>(
      QDir(shm).exists() ? shm + QStringLiteral("/vellumix-fuzz-XXXXXX")
                         : QDir::tempPath() + QStringLiteral("/fuzz-XXXXXX"));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(Home()->path()));
  qputenv("HOME", QFile::encodeName(Home()->path()));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vellumix;
  static unsigned counter = 0;
  const unsigned name = counter++ % kNames;
  const SettingsStore store("fuzz" + std::to_string(name));
  static QString paths[kNames];
  if (paths[name].isEmpty()) {
    paths[name] = QString::fromStdString(store.FilePath());
    QDir().mkpath(QString::fromStdString(store.MakerFolder()));
  }
  {
    QFile file(paths[name]);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      fprintf(stderr, "cannot write %s\n", qPrintable(paths[name]));
      __builtin_trap();
    }
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }
  Settings settings;
  ReadSettings(store, kScreen, &settings);
  CheckFitted(settings);
  const QRect placement = ReadWindowPlacement(store, kScreen, &settings);
  if (placement.width() <= 0 || placement.width() > kScreen.width() ||
      placement.height() <= 0 || placement.height() > kScreen.height() ||
      std::abs(placement.x()) > 4 * kScreen.width() ||
      std::abs(placement.y()) > 4 * kScreen.height() ||
      settings.splitter_position < 0 ||
      settings.splitter_position > kScreen.width()) {
    __builtin_trap();
  }
  std::vector<std::vector<std::string>> lists;
  {
    // The rest of the file in one look, as a start reads it.
    const SettingsReader reader(store);
    int32_t number = 0;
    reader.Read("Version", &number);
    reader.Read("Startup", &number);
    std::string text;
    reader.Read("SubscriptionId", &text);
    reader.Read("WWWServer", &text);
    for (SettingsList list : kLists) lists.push_back(reader.ReadList(list));
  }
  for (size_t i = 0; i < lists.size(); ++i) {
    const SettingsList list = kLists[i];
    const std::vector<std::string>& entries = lists[i];
    if (entries.empty() || !FirstTime(static_cast<char>(i), entries)) continue;
    // What is written back reads back the same, whatever its bytes.
    store.ReplaceList(list, entries);
    if (store.ReadList(list) != entries) __builtin_trap();
  }
  if (settings.pic_name != Settings().pic_name &&
      FirstTime('p', {settings.pic_name})) {
    std::string written = settings.pic_name;
    store.SettingAccess(Access::kWrite, "PicName", &written);
    std::string again;
    if (!store.SettingAccess(Access::kRead, "PicName", &again) ||
        again != written) {
      __builtin_trap();
    }
  }
  return 0;
}
