// SPDX-License-Identifier: GPL-3.0-or-later
// Gives each test its own home: HOME and the XDG folders point into a fresh
// temporary folder, and the settings file lives there.
#ifndef VELLUMIX_TESTS_SUPPORT_TEST_HOME_H_
#define VELLUMIX_TESTS_SUPPORT_TEST_HOME_H_

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <string>
#include <string_view>

namespace vellumix::testing {

class TestHome {
 public:
  TestHome();
  ~TestHome();
  TestHome(const TestHome&) = delete;
  TestHome& operator=(const TestHome&) = delete;

  // Absolute path of `relative` inside the home.
  std::string Path(std::string_view relative) const;

  // Creates a file (with its folders) and returns its absolute path.
  std::string MakeFile(std::string_view relative,
                       std::string_view contents = {}) const;
  // Creates a folder (with its parents) and returns its absolute path.
  std::string MakeFolder(std::string_view relative) const;

  std::string config_home() const { return Path("config"); }

 private:
  QTemporaryDir dir_;
};

// Runs `act` on the next modal widget that is shown (for exec() calls that
// would otherwise block the test); several calls answer modals in order.
void WhenModal(std::function<void(QWidget*)> act);

// Reads a whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);

// Sets up the process for tests (offscreen platform, a home that is never the
// user's) and runs the test object.
int RunTests(QObject* tests, int argc, char** argv);

}  // namespace vellumix::testing

#define VELLUMIX_TEST_MAIN(TestClass)                               \
  int main(int argc, char** argv) {                                 \
    qputenv("QT_QPA_PLATFORM", "offscreen");                        \
    vellumix::testing::TestHome process_home;                       \
    QApplication app(argc, argv);                                   \
    QLocale::setDefault(QLocale::c()); /* orders as in the tests */ \
    TestClass tests;                                                \
    return vellumix::testing::RunTests(&tests, argc, argv);         \
  }

#endif  // VELLUMIX_TESTS_SUPPORT_TEST_HOME_H_
