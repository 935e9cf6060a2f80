// Seams for benchmarks: nobody answers and no desktop is there.
#ifndef VELLUMIX_BENCH_BENCH_SUPPORT_H_
#define VELLUMIX_BENCH_BENCH_SUPPORT_H_

#include <string>

#include "common/shell.h"
#include "dialogs/prompter.h"

namespace vellumix::bench {

class SilentPrompter : public Prompter {
 public:
  void Inform(QWidget*, const std::string&, const std::string&) override {}
  bool AskYesNo(QWidget*, const std::string&, const std::string&) override {
    return false;
  }
  bool BrowseForFolder(QWidget*, std::string*) override { return false; }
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

}  // namespace vellumix::bench

#endif  // VELLUMIX_BENCH_BENCH_SUPPORT_H_
