// SPDX-License-Identifier: GPL-3.0-or-later
// The "Get Album Cover" dialog through the real window, against servers on
// 127.0.0.1; where a case needs limits shorter than the program's, the
// dialog alone.
#include <sys/stat.h>
#include <unistd.h>

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "app/browse_controller.h"
#include "app/contents_view.h"
#include "app/cover_display.h"
#include "app/main_window.h"
#include "app/status_panes.h"
#include "dialogs/cover_download_dialog.h"
#include "dialogs/hyperlink.h"
#include "library/album_tree_model.h"
#include "support/fake_prompter.h"
#include "support/fake_shell.h"
#include "support/local_http_server.h"
#include "support/settings_values.h"
#include "support/test_home.h"
#include "support/window_fixture.h"

namespace vellumix {
namespace {

using testing::Answer;
using testing::HttpReply;
using testing::Write;

// Serves as the folder name under music/, as the album to select and as the title expected of the
// dialog.
constexpr char kAlbum[] = "Nirvana - 1991 - Nevermind";
// Stands both in the search reply and in the path of the cover route, so the picture is found only
// if the dialog carries the id from the one to the other.
constexpr char kGroup[] = "6b0d549b-6f03-475a-9600-a35a099950d8";

// The dialog must have a label of this object name, since the result of findChild is used unasked.
QString StatusOf(QWidget* dialog) {
  return dialog->findChild<QLabel*>(QStringLiteral("status"))->text();
}

// Keeps the event loop running while it waits, so it also works inside a modal dialog's handler.
// It returns false when the exact text has not come within 10 seconds.
bool WaitForStatus(QWidget* dialog, const QString& text) {
  return QTest::qWaitFor([&] { return StatusOf(dialog) == text; }, 10000);
}

QComboBox* SourcesOf(QWidget* dialog) {
  return dialog->findChild<QComboBox*>(QStringLiteral("sources"));
}

}  // namespace

class CoverDownloadWindowTest : public QObject, public testing::WindowFixture {
  Q_OBJECT

 private Q_SLOTS:
  void init() {
    SetUp({.exposed = true});
    server_ = std::make_unique<testing::LocalHttpServer>();
    // One server plays all the services and tells them apart by path: the search at the root, the
    // covers under /caa, Deezer under /deezer. The settings are written before the program starts.
    for (const auto& [name, value] :
         {std::pair{"MusicBrainzServer", server_->address()},
          std::pair{"CoverArtServer", server_->address() + "/caa"},
          std::pair{"DeezerServer", server_->address() + "/deezer"},
          std::pair{"ImageServer", server_->host()}}) {
      // SettingAccess takes a pointer to a string that can be changed, and `value` is const here,
      // hence the copy.
      std::string text = value;
      store_->SettingAccess(Access::kWrite, name, &text);
    }
    folder_ = home_->MakeFolder(std::string("music/") + kAlbum);
    home_->MakeFile(std::string("music/") + kAlbum + "/01 - In Bloom.mp3");
    picture_ = testing::EncodedPicture(QSize(500, 400), Qt::red, "JPEG");
    // The usual course has three steps: the search names the group, the group's cover address
    // redirects, and /front.jpg gives the picture. Tests replace single routes to break one step.
    server_->Route(
        "/ws/2/release-group/",
        Answer(200, "application/json",
               std::string("{\"release-groups\":[{\"id\":\"") + kGroup +
                   "\",\"title\":\"Nevermind\",\"first-release-date\":\"1991\","
                   "\"artist-credit\":[{\"name\":\"Nirvana\"}]}]}"));
    server_->Route(std::string("/caa/release-group/") + kGroup + "/front-500",
                   testing::Redirect(server_->address() + "/front.jpg"));
    server_->Route("/front.jpg", Answer(200, "image/jpeg", picture_));
  }
  void cleanup() {
    // The window goes first, so that nothing of it is still talking to the server when that is
    // destroyed.
    window_.reset();
    server_.reset();
    TearDown();
  }

  void AltGFindsTheCoverAndEnterSavesIt() {
    StartAtTheAlbum();
    // There is no cover yet, so the cover window found at the end can only come from the save.
    QVERIFY(window_->cover()->cover_window() == nullptr);
    QString title, progress_state;
    bool shown = false;
    // The handler has to be in place before the key is pressed, as keyClick() returns only after
    // the dialog has closed. It just collects values: a failed check in a lambda would leave the
    // lambda and not the test.
    testing::WhenModal([&](QWidget* modal) {
      title = modal->windowTitle();
      shown = WaitForStatus(modal, QStringLiteral("500 x 400"));
      auto* link = modal->findChild<Hyperlink*>();
      progress_state = link ? link->text() : QString();
      // Enter while the source box has the focus is Save.
      QComboBox* sources = SourcesOf(modal);
      sources->setFocus();
      QTest::keyClick(sources->lineEdit(), Qt::Key_Return);
    });
    QTest::keyClick(window_->contents_view(), Qt::Key_G, Qt::AltModifier);
    QVERIFY(shown);
    QCOMPARE(title, QString::fromUtf8(kAlbum));
    QCOMPARE(progress_state, QStringLiteral("Wrong Cover?"));
    // Equal to the last byte: the picture is stored as it was received and not encoded again.
    QCOMPARE(testing::ReadFile(folder_ + "/folder.jpg"), picture_);
    // The cover window shows the new picture.
    QTRY_VERIFY(!window_->cover()->loading());
    QVERIFY(window_->cover()->cover_window() != nullptr);
    QCOMPARE(window_->cover()->picture().size(), QSize(500, 400));
    QCOMPARE(window_->status_panes()->Text(kCoverPart),
             QStringLiteral("500 x 400  (200)"));
  }

  void EscapeDuringTheSearchChangesNothing() {
    const std::string old_cover =
        testing::EncodedPicture(QSize(300, 300), Qt::green, "PNG");
    // Size, colour and format all differ from the served picture, so any overwriting would show.
    home_->MakeFile(std::string("music/") + kAlbum + "/folder.jpg", old_cover);
    HttpReply silent;
    silent.kind = HttpReply::Kind::kSilent;
    // With no answer the search is still running when Escape comes.
    server_->Route("/ws/2/release-group/", silent);
    StartAtTheAlbum();
    QVERIFY(window_->cover()->cover_window() != nullptr);
    QString status;
    testing::WhenModal([&](QWidget* modal) {
      WaitForStatus(modal, QStringLiteral("Connected...searching for cover"));
      status = StatusOf(modal);
      (void)QTest::qWaitFor([&] { return server_->requests().size() == 1; },
                            10000);
      // Pressed only after the request has reached the server or the wait has run out, so that
      // Escape meets a search under way.
      QTest::keyClick(modal, Qt::Key_Escape);
    });
    window_->RunCommand(1903);
    QCOMPARE(status, QStringLiteral("Connected...searching for cover"));
    QCOMPARE(testing::ReadFile(folder_ + "/folder.jpg"), old_cover);
    QCOMPARE(window_->cover()->picture().size(), QSize(300, 300));
    // Still the one search request: nothing more was asked after Escape.
    QCOMPARE(server_->requests().size(), size_t{1});
  }

  void SwitchingTheSourceSearchesAnew() {
    // Neither source answers, so each search stays open until the test switches, and the number of
    // requests equals the number of searches begun.
    HttpReply silent;
    silent.kind = HttpReply::Kind::kSilent;
    server_->Route("/ws/2/release-group/", silent);
    server_->Route("/deezer/search/album", silent);
    StartAtTheAlbum();
    QStringList sources_seen;
    bool still_open = false;
    const auto switch_to = [&](int entry) {
      // `entry` is copied because the handler runs after switch_to() has returned; the locals of
      // the test outlive it and are taken by reference.
      return [&, entry](QWidget* modal) {
        auto* dialog = qobject_cast<CoverDownloadDialog*>(modal);
        sources_seen << QString::fromStdString(dialog->source_name());
        // The first dialog waits for one request in all, the second for two, as sources_seen grows
        // by one in each.
        const size_t asked = sources_seen.size();
        (void)QTest::qWaitFor(
            [&] { return server_->requests().size() == asked; }, 10000);
        // The same entry again is no switch.
        Q_EMIT SourcesOf(modal)->activated(SourcesOf(modal)->currentIndex());
        // Lets a close that may be pending take effect before isVisible() is asked.
        QCoreApplication::processEvents();
        still_open = modal->isVisible();
        Q_EMIT SourcesOf(modal)->activated(entry);
      };
    };
    // Each switch brings up a new modal dialog, and the handlers take them in turn: MusicBrainz
    // switches to entry 1, Deezer switches back to entry 0, and the third handler below gets
    // MusicBrainz again.
    testing::WhenModal(switch_to(1));
    testing::WhenModal(switch_to(0));
    QString paced_status, later_status;
    testing::WhenModal([&](QWidget* modal) {
      // MusicBrainz was asked less than a second ago: this search waits.
      paced_status = StatusOf(modal);
      WaitForStatus(modal, QStringLiteral("Connected...searching for cover"));
      later_status = StatusOf(modal);
      (void)QTest::qWaitFor([&] { return server_->requests().size() == 3; },
                            10000);
      QTest::mouseClick(
          modal->findChild<QPushButton*>(QStringLiteral("cancel")),
          Qt::LeftButton);
    });
    window_->RunCommand(1903);
    QVERIFY(still_open);
    QCOMPARE(sources_seen, QStringList({QStringLiteral("MusicBrainz"),
                                        QStringLiteral("Deezer")}));
    QCOMPARE(paced_status, QStringLiteral("Connecting to MusicBrainz..."));
    QCOMPARE(later_status, QStringLiteral("Connected...searching for cover"));
    // The last switch is kept in the settings although the dialog was cancelled.
    std::string chosen;
    QVERIFY(store_->SettingAccess(Access::kRead, "WWWServer", &chosen));
    QCOMPARE(chosen, std::string("MusicBrainz"));
    QCOMPARE(server_->requests().size(), size_t{3});
    // Request 0 was the first MusicBrainz search, so the order 1 and 2 shows that each switch
    // asked the newly chosen source.
    QVERIFY(server_->requests()[1].target.starts_with("/deezer/search/album?"));
    QVERIFY(server_->requests()[2].target.starts_with("/ws/2/release-group/?"));
  }

  void StorefrontLinksOpenOnlyWebPages() {
    // The local server is entered as a storefront and chosen as the source, so the dialog starts
    // with it and not with MusicBrainz.
    store_->ReplaceList(SettingsList::kStorefronts, {server_->host()});
    std::string chosen = server_->host();
    store_->SettingAccess(Access::kWrite, "WWWServer", &chosen);
    // The page address in the reply is a file: URL, which must never be opened. The picture's
    // address names no host, and "50 x 50" appears only if it was fetched from this server all the
    // same.
    server_->Route(
        "/onca/xml",
        Answer(200, "text/xml",
               "<r><Item><DetailPageURL>file:///etc/passwd</DetailPageURL>"
               "<LargeImage><URL>/tiny.png</URL></LargeImage></Item></r>"));
    const std::string tiny =
        testing::EncodedPicture(QSize(50, 50), Qt::blue, "PNG");
    server_->Route("/tiny.png", Answer(200, "image/png", tiny));
    StartAtTheAlbum();
    QStringList entries;
    bool shown = false;
    testing::WhenModal([&](QWidget* modal) {
      QComboBox* sources = SourcesOf(modal);
      for (int i = 0; i < sources->count(); ++i)
        entries << sources->itemText(i);
      shown = WaitForStatus(modal, QStringLiteral("50 x 50"));
      // Too small to be a cover: Save writes nothing.
      QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("save")),
                        Qt::LeftButton);
    });
    window_->RunCommand(1903);
    QVERIFY(shown);
    QCOMPARE(entries, QStringList({QStringLiteral("MusicBrainz"),
                                   QStringLiteral("Deezer"),
                                   QString::fromStdString(server_->host())}));
    QVERIFY(!QFile::exists(QString::fromStdString(folder_ + "/folder.jpg")));
    // "Wrong Cover?" opens the storefront, never the file address.
    testing::WhenModal([&](QWidget* modal) {
      WaitForStatus(modal, QStringLiteral("50 x 50"));
      // The link's signal is sent by hand in place of a mouse click.
      Q_EMIT modal->findChild<Hyperlink*>()->commandSent(603);
    });
    window_->RunCommand(1903);
    // The comparison is with the whole list, so a second address opened besides the storefront
    // would fail too.
    QCOMPARE(shell_.opened,
             std::vector<std::string>{"http://" + server_->host()});
  }

  void SlowOrHostileServersEndInConnectionFailed_data() {
    QTest::addColumn<int>("fault");
    QTest::newRow("redirect to a silent server") << 0;
    QTest::newRow("dripped picture") << 1;
    QTest::newRow("100 KiB header") << 2;
  }
  void SlowOrHostileServersEndInConnectionFailed() {
    QFETCH(int, fault);
    // A second server, so that the redirect leads to another address, which takes the request and
    // never answers. Declared before the dialog, it also outlives it.
    testing::LocalHttpServer silent_server;
    HttpReply silent;
    silent.kind = HttpReply::Kind::kSilent;
    silent_server.Route("/front.jpg", silent);
    // The picture itself is good in the last two rows; only the way it is delivered is at fault.
    const HttpReply picture = Answer(200, "image/jpeg", picture_);
    if (fault == 0) {
      server_->Route(std::string("/caa/release-group/") + kGroup + "/front-500",
                     testing::Redirect(silent_server.address() + "/front.jpg"));
    } else {
      server_->Route("/front.jpg", fault == 1 ? testing::Dripped(picture, 100)
                                              : testing::WithFillerHeader(
                                                    picture, 10, 20 * 1024));
    }
    // No window is started in this test, so it makes the folder of the temporary file itself.
    home_->MakeFolder("cache/vellumix");
    CoverNetwork network;
    const CoverDownloadContext context{*store_,
                                       folder_,
                                       "folder.jpg",
                                       0,
                                       &shell_,
                                       &network,
                                       home_->Path("cache/vellumix/temp.dat")};
    CoverServers servers = ReadCoverServers(*store_);
    // Only this copy is changed, which is why the dialog is built directly: through the window it
    // would run with the program's own limits.
    servers.limits = {500, 2000};
    CoverDownloadDialog dialog(nullptr, context, servers);
    QElapsedTimer clock;
    clock.start();
    // show() does not block as a modal run would, so the test goes on and WaitForStatus() drives
    // the event loop.
    dialog.show();
    QVERIFY(WaitForStatus(&dialog, QStringLiteral("Connection failed")));
    // The search waits up to a second for MusicBrainz's pace; the rest is
    // room for a loaded machine.
    QVERIFY2(clock.elapsed() < 1000 + 2 * 2000 + 1000,
             std::to_string(clock.elapsed()).c_str());
    auto* progress =
        dialog.findChild<QProgressBar*>(QStringLiteral("progress"));
    // The bar must be back at rest, at 0 of 1, and not stop where the broken download left it.
    QCOMPARE(progress->maximum(), 1);
    QCOMPARE(progress->value(), 0);
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.findChild<Hyperlink*>() == nullptr);
    // With no picture loaded, Save has nothing to write.
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("save")),
                      Qt::LeftButton);
    QVERIFY(!QFile::exists(QString::fromStdString(folder_ + "/folder.jpg")));
  }

  void ACacheFolderNotOursGetsNoCover_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("status");
    QTest::newRow("a link to elsewhere")
        << 0 << QStringLiteral("No cache: the cache folder is a link");
    QTest::newRow("another user's")
        << 1 << QStringLiteral("No cache: the cache folder is another user's");
    QTest::newRow("writable by others")
        << 2
        << QStringLiteral("No cache: others may write in the cache folder");
    QTest::newRow("a file in its place")
        << 3 << QStringLiteral("No cache: the cache folder cannot be made");
    QTest::newRow("made a link during the download")
        << 4 << QStringLiteral("No cache: the cache folder is a link");
  }
  void ACacheFolderNotOursGetsNoCover() {
    QFETCH(int, fault);
    QFETCH(QString, status);
    const std::string cache = home_->Path("cache/vellumix");
    const std::string elsewhere = home_->MakeFolder("elsewhere");
    // The link's target is the user's own and closed to others, so a refusal can only be due to
    // the link.
    QCOMPARE(chmod(elsewhere.c_str(), 0700), 0);
    switch (fault) {
      case 0:
        QCOMPARE(symlink(elsewhere.c_str(), cache.c_str()), 0);
        break;
      case 1:
        QCOMPARE(mkdir(cache.c_str(), 0700), 0);
        // Needs superuser rights; for other users the row is skipped and not failed.
        if (chown(cache.c_str(), 65534, 65534) != 0) {
          QSKIP("only the superuser can give a folder away");
        }
        break;
      case 2:
        QCOMPARE(mkdir(cache.c_str(), 0700), 0);
        // The mode given to mkdir() is cut by the umask, for example 0777 to 0755 under 022, so
        // the open mode needs a chmod() of its own.
        QCOMPARE(chmod(cache.c_str(), 0777), 0);
        break;
      case 3:
        home_->MakeFile("cache/vellumix", "x");
        break;
      case 4: {
        // The picture comes in pieces: time to swap the folder meanwhile.
        HttpReply picture = Answer(200, "image/jpeg", picture_);
        // Cuts the raw reply at every 1000 bytes: one of 2500 bytes is split at 1000 and 2000. The
        // condition keeps a cut from falling on the very end.
        for (size_t at = 1000; at < picture.raw.size(); at += 1000) {
          picture.splits.push_back(at);
        }
        server_->Route("/front.jpg", picture);
        break;
      }
    }
    // The faults 0 to 3 are already in place when the program starts; fault 4 is made only during
    // the download.
    StartAtTheAlbum();
    // The track index is written; nothing else goes there while we swap.
    if (fault == 4)
      QTRY_VERIFY(
          QFile::exists(QString::fromStdString(cache + "/vellumix.001")));
    QString shown;
    testing::WhenModal([&](QWidget* modal) {
      if (fault == 4) {
        // The folder was good when the download began, so the swap tests that it is looked at
        // again before the picture is kept.
        WaitForStatus(modal, QStringLiteral("Downloading cover..."));
        // symlink() fails on a name that is taken, so the real folder is moved aside first.
        QCOMPARE(rename(cache.c_str(), (cache + ".old").c_str()), 0);
        QCOMPARE(symlink(elsewhere.c_str(), cache.c_str()), 0);
      }
      WaitForStatus(modal, status);
      shown = StatusOf(modal);
      QTest::keyClick(modal, Qt::Key_Escape);
    });
    window_->RunCommand(1903);
    QCOMPARE(shown, status);
    // Hidden entries are listed as well, so that a temporary file with a leading dot would not be
    // missed.
    const auto entries = [](const std::string& folder) {
      return QDir(QString::fromStdString(folder))
          .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    };
    // Nothing written there, nor at a link's target.
    QCOMPARE(entries(elsewhere), QStringList());
    // Just these two faults leave a real folder at the cache path; in the others a link or a plain
    // file stands there.
    if (fault == 1 || fault == 2) QCOMPARE(entries(cache), QStringList());
    if (fault == 3) QCOMPARE(testing::ReadFile(cache), std::string("x"));
    // Nothing is asked that could not be kept.
    if (fault != 4) QCOMPARE(server_->requests().size(), size_t{0});
    QVERIFY(!QFile::exists(QString::fromStdString(folder_ + "/folder.jpg")));
  }

  void NoMatchOffersTheSite() {
    // A valid answer with an empty list, so the search itself succeeds and the outcome is "No
    // match found" and not a failed connection.
    server_->Route("/ws/2/release-group/",
                   Answer(200, "application/json", "{\"release-groups\":[]}"));
    StartAtTheAlbum();
    QString link_text;
    testing::WhenModal([&](QWidget* modal) {
      WaitForStatus(modal, QStringLiteral("No match found"));
      auto* link = modal->findChild<Hyperlink*>();
      // Without a link link_text stays empty, and the comparison after the run fails in place of a
      // null pointer being used.
      if (link == nullptr) return;
      link_text = link->text();
      Q_EMIT link->commandSent(603);
    });
    window_->RunCommand(1903);
    QCOMPARE(link_text, QStringLiteral("musicbrainz.org"));
    QCOMPARE(shell_.opened.size(), size_t{1});
    // The text shows the public name, while the address opened is the server from the settings,
    // here the local one.
    QCOMPARE(shell_.opened[0], server_->address());
  }

 private:
  // Starts the program with the album selected and its cover read.
  void StartAtTheAlbum() {
    // The order matters: the selection needs a running window, and the cover is waited for last,
    // so that later checks of the cover window do not race with the loading.
    Start();
    SelectAlbum(kAlbum);
    QCOMPARE(window_->browse()->current_album_folder(), folder_);
    QTRY_VERIFY(!window_->cover()->loading());
  }

  std::unique_ptr<testing::LocalHttpServer> server_;
  // Full path of the album's folder, where a saved folder.jpg is looked for.
  std::string folder_;
  // The encoded JPEG that /front.jpg serves, kept to compare the saved file with.
  std::string picture_;
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::CoverDownloadWindowTest)
#include "cover_download_window_test.moc"
