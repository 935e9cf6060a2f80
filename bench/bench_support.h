// Seams for benchmarks: nobody answers and no desktop is there.
#ifndef VELLUMIX_BENCH_BENCH_SUPPORT_H_
#define VELLUMIX_BENCH_BENCH_SUPPORT_H_

#include <QDir>
#include <QFile>
#include <cstdlib>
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

}  // namespace vellumix::bench

#endif  // VELLUMIX_BENCH_BENCH_SUPPORT_H_
