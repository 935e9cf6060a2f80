// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/prompter.h"

#include <QDir>
#include <QFileDialog>
#include <QTest>
#include <set>

#include "support/test_home.h"

namespace vellumix {

// Checks where the folder browser opens: first the choice of the start folder alone, against a
// made-up set of folders, then the real dialog on a temporary home. Both tests expect the nearest
// existing folder at or above the preselected one, and the home when there is none.
class PrompterTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void BrowserStartsAtTheNearestFolderOrHome_data() {
    QTest::addColumn<std::string>("preselected");
    QTest::addColumn<std::string>("expected");
    QTest::newRow("nothing") << std::string() << std::string("/home/u");
    QTest::newRow("a folder")
        << std::string("/music/Rock") << std::string("/music/Rock");
    QTest::newRow("a stick taken out")
        << std::string("/media/u/stick/Music") << std::string("/media/u");
    QTest::newRow("trailing slash")
        << std::string("/music/Rock/") << std::string("/music/Rock");
    // Climbing from /gone/deep reaches only the root, which is not taken, though the last row
    // keeps a root that was asked for.
    QTest::newRow("nothing above but the root")
        << std::string("/gone/deep") << std::string("/home/u");
    QTest::newRow("relative") << std::string("music") << std::string("/home/u");
    // The folder test below answers yes to "Rock", so only a rule against relative paths leads to
    // the home.
    QTest::newRow("relative, a folder of the working folder")
        << std::string("Rock") << std::string("/home/u");
    QTest::newRow("the root itself") << std::string("/") << std::string("/");
  }
  void BrowserStartsAtTheNearestFolderOrHome() {
    QFETCH(std::string, preselected);
    QFETCH(std::string, expected);
    // "Rock" as the working folder would resolve it.
    const std::set<std::string> folders = {"/",        "/home/u",     "/media",
                                           "/media/u", "/music/Rock", "Rock"};
    QCOMPARE(BrowseStartFolder(preselected, "/home/u",
                               [&](const std::string& path) {
                                 return folders.count(path) > 0;
                               }),
             expected);
  }

  void RealBrowserOpensInTheHomeNotTheWorkingFolder_data() {
    QTest::addColumn<std::string>("preselected");
    QTest::addColumn<std::string>("opened");  // in the test's folder
    QTest::newRow("nothing") << std::string() << std::string("home");
    QTest::newRow("a folder") << std::string("music") << std::string("music");
    QTest::newRow("a folder gone")
        << std::string("media/stick/Music") << std::string("media");
  }
  void RealBrowserOpensInTheHomeNotTheWorkingFolder() {
    QFETCH(std::string, preselected);
    QFETCH(std::string, opened);
    testing::TestHome home;
    home.MakeFolder("music");
    home.MakeFolder("media");
    const std::string elsewhere = home.MakeFolder("started/here");
    const QString old_current = QDir::currentPath();
    // The working folder is moved away from the home, so that a browser falling back to it would
    // show a different folder.
    QDir::setCurrent(QString::fromStdString(elsewhere));
    QString shown;
    // Set up before the call below, which does not return until the dialog is closed.
    testing::WhenModal([&](QWidget* modal) {
      if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        shown = dialog->directory().absolutePath();
        dialog->reject();
      }
    });
    // Nothing preselected must stay an empty string and not become the path of the test's folder.
    std::string folder = preselected.empty() ? "" : home.Path(preselected);
    const std::string asked = folder;
    QtPrompter prompter;
    const bool chosen = prompter.BrowseForFolder(nullptr, &folder);
    // Put back before the checks, since a failing one leaves the method at once.
    QDir::setCurrent(old_current);
    QVERIFY(!chosen);
    QCOMPARE(folder, asked);  // a cancel changes nothing
    // If no file dialog came up, shown is still empty and this fails.
    QCOMPARE(shown,
             QDir(QString::fromStdString(home.Path(opened))).absolutePath());
  }
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::PrompterTest)
#include "prompter_test.moc"
