// SPDX-License-Identifier: GPL-3.0-or-later
// The "Get Album Cover" dialog's face at the desktop font and at a large
// one, against services on 127.0.0.1.
#include "dialogs/cover_download_dialog.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <memory>

#include "covers/cover_exchange.h"
#include "dialogs/hyperlink.h"
#include "support/fake_shell.h"
#include "support/local_http_server.h"
#include "support/settings_values.h"
#include "support/test_home.h"
#include "support/window_fixture.h"

namespace vellumix {

using testing::Answer;

// Opens the dialog against a local HTTP server and checks that its link and its picture are laid
// out in full. QtTest runs init() before and cleanup() after each data row, so every row has its
// own home folder, server and settings. A row picks the font size, the chosen source and whether
// the search finds a cover. The test sets the font, the server's answers and the source before it
// builds the dialog, then waits for the expected link text before it measures anything.
class CoverDownloadDialogTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() {
    home_ = std::make_unique<testing::TestHome>();
    server_ = std::make_unique<testing::LocalHttpServer>();
    store_ = std::make_unique<SettingsStore>("vellumix");
    testing::Write(*store_, "Version", 117);
    store_->ReplaceList(SettingsList::kStorefronts, {server_->host()});
    // Two settings take the full address, the third the bare host. The "/caa" put on here comes
    // back in the picture's route in the test.
    for (const auto& [name, value] :
         {std::pair{"MusicBrainzServer", server_->address()},
          std::pair{"CoverArtServer", server_->address() + "/caa"},
          std::pair{"ImageServer", server_->host()}}) {
      std::string text = value;
      store_->SettingAccess(Access::kWrite, name, &text);
    }
    // The application's font is shared by the whole process, so it is kept here for cleanup() to
    // put back; the 20 pt rows would otherwise enlarge the rows after them.
    desktop_font_ = QApplication::font();
  }
  void cleanup() {
    QApplication::setFont(desktop_font_);
    server_.reset();
    store_.reset();
    home_.reset();
  }

  void LinksAndPictureFitAtEveryFontSize_data() {
    QTest::addColumn<int>("point_size");  // 0: the desktop's
    QTest::addColumn<QString>("source");  // empty: the storefront
    QTest::addColumn<bool>("match");
    for (int size : {0, 20}) {
      const QByteArray font = size == 0 ? "desktop font" : "20 pt";
      QTest::newRow(font + ", no match") << size << "MusicBrainz" << false;
      QTest::newRow(font + ", storefront") << size << QString() << false;
      QTest::newRow(font + ", picture") << size << "MusicBrainz" << true;
    }
  }
  void LinksAndPictureFitAtEveryFontSize() {
    QFETCH(int, point_size);
    QFETCH(QString, source);
    QFETCH(bool, match);
    // A point size must be above zero, so 0 can stand for leaving the font alone.
    if (point_size > 0) {
      QFont large = desktop_font_;
      large.setPointSize(point_size);
      QApplication::setFont(large);
    }
    constexpr char kGroup[] = "6b0d549b-6f03-475a-9600-a35a099950d8";
    // The id in a matching answer is also part of the picture's route below; the two must stay
    // equal for the picture to be found.
    server_->Route(
        "/ws/2/release-group/",
        Answer(200, "application/json",
               match ? std::string("{\"release-groups\":[{\"id\":\"") + kGroup +
                           "\",\"title\":\"Nevermind\",\"artist-credit\":[{"
                           "\"name\":\"Nirvana\"}]}]}"
                     : std::string("{\"release-groups\":[]}")));
    server_->Route(std::string("/caa/release-group/") + kGroup + "/front-500",
                   Answer(200, "image/png",
                          testing::EncodedPicture(QSize(500, 400), Qt::red)));
    server_->Route("/onca/xml", Answer(200, "text/xml", "\n<Items></Items>"));
    std::string chosen =
        source.isEmpty() ? server_->host() : source.toStdString();
    store_->SettingAccess(Access::kWrite, "WWWServer", &chosen);

    // Declared before the dialog, which is given their addresses, so that they are destroyed after
    // it.
    testing::FakeShell shell;
    CoverNetwork network;
    const CoverDownloadContext context{
        *store_,
        home_->MakeFolder("music/Nirvana - 1991 - Nevermind"),
        "folder.jpg",
        0,
        &shell,
        &network,
        home_->Path("temp.dat")};
    CoverDownloadDialog dialog(nullptr, context, ReadCoverServers(*store_));
    dialog.show();
    const QString link_text = match ? QStringLiteral("Wrong Cover?")
                              : source.isEmpty()
                                  ? QString::fromStdString(server_->host())
                                  : QStringLiteral("musicbrainz.org");
    // The null test comes first because the link may not exist yet at the first polls.
    QTRY_VERIFY_WITH_TIMEOUT(
        dialog.link() != nullptr && dialog.link()->text() == link_text, 10000);

    // The link shows its whole text, within the dialog.
    Hyperlink* link = dialog.link();
    // Measured in the link's own font, so the bound grows with the font size.
    const int text_width =
        QFontMetrics(link->font()).horizontalAdvance(link_text);
    QVERIFY(link->width() >= text_width);
    QVERIFY(link->sizeHint().width() >= text_width);
    QVERIFY(link->height() >= QFontMetrics(link->font()).height());
    QVERIFY(dialog.rect().contains(link->geometry()));

    auto* frame = dialog.findChild<QGroupBox*>();
    auto* picture = dialog.findChild<QLabel*>(QStringLiteral("picture"));
    QVERIFY(frame != nullptr && picture != nullptr);
    // The picture's place is the whole inside of the frame.
    QCOMPARE(picture->parentWidget(), frame);
    // Both rectangles are in the frame's coordinates, which holds only because the frame is the
    // picture's parent.
    QCOMPARE(picture->geometry(), frame->contentsRect());
    if (match) {
      // Multiplied before dividing, as 9 / 10 alone is 0 in integers: a frame 300 wide asks for at
      // least 270.
      QVERIFY(picture->width() >= frame->width() * 9 / 10);
      QVERIFY(picture->height() >= frame->height() * 9 / 10);
      // Painted to its edges: the picture stretched over it.
      const QImage face = dialog.grab().toImage();
      const QRect inside(picture->mapTo(&dialog, QPoint(0, 0)),
                         picture->size());
      for (const QPoint& corner : {inside.topLeft(), inside.topRight(),
                                   inside.bottomLeft(), inside.bottomRight()}) {
        // The grabbed image counts device pixels: at a ratio of 2 the corner (10, 20) is read at
        // (20, 40).
        QCOMPARE(face.pixelColor(corner * face.devicePixelRatio()),
                 QColor(Qt::red));
      }
      // "Wrong Cover?" sits below the frame, above the buttons.
      QVERIFY(link->y() >= frame->geometry().bottom());
    } else {
      // Without a picture the link stands inside the frame instead of below it.
      QVERIFY(frame->geometry().contains(link->geometry()));
    }
  }

 private:
  std::unique_ptr<testing::TestHome> home_;
  std::unique_ptr<testing::LocalHttpServer> server_;
  std::unique_ptr<SettingsStore> store_;
  QFont desktop_font_;
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::CoverDownloadDialogTest)
#include "cover_download_dialog_test.moc"
