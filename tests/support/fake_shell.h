// SPDX-License-Identifier: GPL-3.0-or-later
// A Shell that records what it was asked to open.
#ifndef VELLUMIX_TESTS_SUPPORT_FAKE_SHELL_H_
#define VELLUMIX_TESTS_SUPPORT_FAKE_SHELL_H_

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/shell.h"

namespace vellumix::testing {

class FakeShell : public Shell {
 public:
  struct Opened {
    std::string path;
    std::string content_type;
  };

  bool OpenUri(const std::string& uri) override {
    opened.push_back(uri);
    return open_succeeds;
  }
  bool OpenFile(const std::string& path,
                const std::string& content_type) override {
    files.push_back({path, content_type});
    if (open_succeeds) ReadPlaylist(path);
    return open_succeeds;
  }
  bool Enqueue(const std::string& path) override {
    enqueued.push_back(path);
    if (enqueue_succeeds) ReadPlaylist(path);
    return enqueue_succeeds;
  }
  PlayerInfo DefaultPlayer() override { return player; }

  std::vector<std::string> opened;
  std::vector<Opened> files;
  std::vector<std::string> enqueued;
  bool open_succeeds = true;
  bool enqueue_succeeds = true;
  PlayerInfo player;
  // What a player that reads a playlist as it gets it makes of its lines:
  // the files it plays, and the lines it refuses as Audacious does ("The
  // file format could not be determined"): folders, and paths of nothing.
  std::vector<std::string> played;
  std::vector<std::string> refused;

 private:
  void ReadPlaylist(const std::string& path) {
    if (!path.ends_with(".m3u")) return;
    std::ifstream file(path, std::ios::binary);
    std::string line;
    while (std::getline(file, line)) {
      if (line.ends_with('\r')) line.pop_back();
      struct stat info;
      const bool playable =
          stat(line.c_str(), &info) == 0 && S_ISREG(info.st_mode);
      (playable ? played : refused).push_back(line);
    }
  }
};

}  // namespace vellumix::testing

#endif  // VELLUMIX_TESTS_SUPPORT_FAKE_SHELL_H_
