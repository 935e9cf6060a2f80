// A Shell that records what it was asked to open.
#ifndef VELLUMIX_TESTS_SUPPORT_FAKE_SHELL_H_
#define VELLUMIX_TESTS_SUPPORT_FAKE_SHELL_H_

#include <string>
#include <vector>

#include "common/shell.h"

namespace vellumix::testing {

// Calls are logged in order whatever the flags say, so a test can make an open or enqueue fail and
// still check what was requested. Nothing is launched.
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
    return open_succeeds;
  }
  bool Enqueue(const std::string& path) override {
    enqueued.push_back(path);
    return enqueue_succeeds;
  }
  PlayerInfo DefaultPlayer() override { return player; }

  std::vector<std::string> opened;
  std::vector<Opened> files;
  std::vector<std::string> enqueued;
  // Result of both OpenUri and OpenFile; Enqueue has its own flag, so the two outcomes can be set
  // apart.
  bool open_succeeds = true;
  bool enqueue_succeeds = true;
  PlayerInfo player;
};

}  // namespace vellumix::testing

#endif  // VELLUMIX_TESTS_SUPPORT_FAKE_SHELL_H_
