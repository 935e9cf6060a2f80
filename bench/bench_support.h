// SPDX-License-Identifier: GPL-3.0-or-later
// Seams for benchmarks: nobody answers and no desktop is there.
#ifndef VELLUMIX_BENCH_BENCH_SUPPORT_H_
#define VELLUMIX_BENCH_BENCH_SUPPORT_H_

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/startup.h"
#include "common/shell.h"
#include "dialogs/prompter.h"
#include "settings/settings.h"

namespace vellumix::bench {

class SilentPrompter : public Prompter {
 public:
  void Inform(QWidget*, const std::string&, const std::string&) override {}
  bool AskYesNo(QWidget*, const std::string&, const std::string&) override {
    return false;
  }
  bool BrowseForFolder(QWidget*, std::string*) override { return false; }
  bool ChooseSaveFile(QWidget*, const std::string&, const std::string&,
                      const std::string&, std::string*) override {
    return false;
  }
};

class NoShell : public Shell {
 public:
  bool OpenUri(const std::string&) override { return false; }
  bool OpenFile(const std::string&, const std::string&) override {
    return false;
  }
  bool Enqueue(const std::string&) override { return false; }
  PlayerInfo DefaultPlayer() override { return {}; }
};

// `value` with leading zeros to `width` digits.
inline std::string Number(int value, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*d", width, value);
  return text;
}

// The `index`-th album of a library a benchmark writes itself under `root`:
// four albums an artist, the names in the store's order, every fifth album
// of FLAC tracks.
struct NumberedAlbum {
  std::string artist, name, folder;
  bool flac = false;
};
inline NumberedAlbum MakeNumberedAlbum(const std::string& root, int index) {
  NumberedAlbum album;
  album.artist = "Artist " + Number(index / 4, 5);
  album.name = Number(1960 + index % 60, 4) + " - Album " + Number(index, 6);
  album.folder = root + "/" + album.artist + "/" + album.name;
  album.flac = index % 5 == 0;
  return album;
}

// The middle of `values` once sorted; 0 when there are none.
inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Points HOME and the XDG folders into `base`, each made private, so that a
// benchmark never touches the user's own settings or cache.
inline void UsePrivateHome(const std::string& base) {
  for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                               "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
    const std::string folder = base + "/" + variable;
    QDir().mkpath(QString::fromStdString(folder));
    QFile::setPermissions(QString::fromStdString(folder),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ExeOwner);
    setenv(variable, folder.c_str(), 1);
  }
}

// Settings for a generated collection under `root`: a configured user whose
// albums sit under their artists, the album cache used or not.
inline void ConfigureGeneratedLibrary(const std::string& program,
                                      const std::string& root, int32_t cache) {
  const SettingsStore store(program);
  store.WriteNumber("Version", 117);
  store.WriteNumber("Startup", 1);
  store.WriteNumber("Cache", cache);
  store.WriteNumber("SchemeAlbum", 1);
  store.ReplaceList(SettingsList::kPaths, {root});
  store.ReplaceList(SettingsList::kFormats, {"*.mp3", "*.flac"});
  store.ReplaceList(SettingsList::kSpecial, {"# OST", "# Various"});
}

// The program's start-up on a 1600 x 1000 screen.
inline std::unique_ptr<MainWindow> StartBenchProgram(
    const std::string& program, Services services,
    std::shared_ptr<AlbumCacheReadAhead> album_cache_ahead = nullptr) {
  StartupOptions options;
  options.program_name = program;
  options.arguments = {program};
  options.screen = QSize(1600, 1000);
  options.services = services;
  options.album_cache_ahead = std::move(album_cache_ahead);
  return StartUp(options);
}

}  // namespace vellumix::bench

#endif  // VELLUMIX_BENCH_BENCH_SUPPORT_H_
