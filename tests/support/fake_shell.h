// A Shell that records what it was asked to open.
#ifndef VELLUMIX_TESTS_SUPPORT_FAKE_SHELL_H_
#define VELLUMIX_TESTS_SUPPORT_FAKE_SHELL_H_

#include <string>
#include <vector>

#include "common/shell.h"

namespace vellumix::testing {

class FakeShell : public Shell {
 public:
  bool OpenUri(const std::string& uri) override {
    opened.push_back(uri);
    return open_succeeds;
  }

  std::vector<std::string> opened;
  bool open_succeeds = true;
};

}  // namespace vellumix::testing

#endif  // VELLUMIX_TESTS_SUPPORT_FAKE_SHELL_H_
