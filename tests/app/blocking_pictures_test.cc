// SPDX-License-Identifier: GPL-3.0-or-later
// Picture files whose open would block (FIFOs named like covers): the window
// thread never waits on them, the other thumbnails still come, and the
// program still ends.
#include <QElapsedTimer>
#include <QTest>

#include "app/album_tree_view.h"
#include "app/contents_view.h"
#include "app/cover_display.h"
#include "app/main_window.h"
#include "app/status_panes.h"
#include "support/fake_prompter.h"
#include "support/fake_shell.h"
#include "support/fifo_watchdog.h"
#include "support/settings_values.h"
#include "support/test_home.h"
#include "support/window_fixture.h"

namespace vellumix {

// Runs the main window over six albums whose cover file is a FIFO and two whose cover is a real
// green picture, and checks that selecting, drawing and closing stay quick. init creates the FIFOs
// before it starts the watchdog. Two tests measure elapsed time on the window thread and check
// that the watchdog has not fired, while the third changes albums quickly and checks that no cover
// appears. cleanup drops the window first, then the watchdog.
class BlockingPicturesTest : public QObject, public testing::WindowFixture {
  Q_OBJECT

 private Q_SLOTS:
  void init() {
    SetUp();
    // More blocking pictures than the thumbnails have threads, sorted first.
    watchdog_ = std::make_unique<testing::FifoWatchdog>(
        std::chrono::milliseconds(6000));
    for (int album = 1; album <= 6; ++album) {
      const std::string folder = "music/A" + std::to_string(album);
      home_->MakeFile(folder + "/01.mp3");
      QVERIFY(watchdog_->Add(home_->Path(folder + "/folder.jpg")));
    }
    for (const char* folder : {"music/Z1", "music/Z2"}) {
      home_->MakeFile(std::string(folder) + "/01.mp3");
      home_->MakeFile(std::string(folder) + "/folder.jpg",
                      testing::EncodedPicture(QSize(50, 50), Qt::green));
    }
    watchdog_->Start();
  }
  void cleanup() {
    window_.reset();
    watchdog_.reset();  // after the window, which a blocked read would hold
    TearDown();
  }

  void ThumbnailsComeAndTheProgramEndsDespiteBlockingPictures() {
    Start();
    AlbumTreeView* tree = window_->album_tree();
    tree->SelectItem(tree->music_root());
    ContentsView* view = window_->contents_view();
    const ContentsModel* contents = view->contents();
    QCOMPARE(contents->size(), 8);
    view->resize(900, 700);
    view->show();
    // Rows 6 and 7 are Z1 and Z2, behind the six blocked albums. The 3000 ms limit lies below the
    // watchdog's 6000 ms, so the first picture must come while the FIFOs still block.
    for (int row = 6; row < 8; ++row) {
      QTRY_VERIFY_WITH_TIMEOUT(contents->HasPicture(row), 3000);
      QCOMPARE(contents->data(contents->index(row), Qt::DecorationRole)
                   .value<QImage>()
                   .pixelColor(60, 60),
               QColor(Qt::green));
    }
    QElapsedTimer ending;
    // The timed span takes in the window's destruction as well as close(), because a picture read
    // still under way could hold up either one.
    ending.start();
    window_->close();
    window_.reset();
    QVERIFY(ending.elapsed() < 2000);
    QVERIFY(!watchdog_->fired());
  }

  void TheCoverWindowNeverWaitsOnAPicture() {
    Start();
    QElapsedTimer selecting;
    selecting.start();
    SelectAlbum("A1");
    QVERIFY(selecting.elapsed() < 2000);
    // Loading has to end although the FIFO yields no picture. The result is then no cover window
    // and an empty status part.
    QTRY_VERIFY(!window_->cover()->loading());
    QVERIFY(window_->cover()->cover_window() == nullptr);
    QCOMPARE(window_->status_panes()->Text(kCoverPart), QString());
    SelectAlbum("Z1");
    QTRY_VERIFY(window_->cover()->cover_window() != nullptr);
    QCOMPARE(window_->status_panes()->Text(kCoverPart),
             QStringLiteral("50 x 50  (200)"));
    QVERIFY(!watchdog_->fired());
  }

  void ALateCoverOfAnAlbumLeftIsNotShown() {
    Start();
    SelectAlbum("Z1");
    SelectAlbum("A2");  // before Z1's picture has come
    QTRY_VERIFY(!window_->cover()->loading());
    // A2's own picture is a FIFO, so a cover window appearing during this wait could only be Z1's,
    // delivered late.
    QTest::qWait(50);
    QVERIFY(window_->cover()->cover_window() == nullptr);
  }

 private:
  std::unique_ptr<testing::FifoWatchdog> watchdog_;
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::BlockingPicturesTest)
#include "blocking_pictures_test.moc"
