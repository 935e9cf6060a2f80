// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/gio_shell.h"

#include <sys/stat.h>

#include <QTest>

#include "playback/player.h"
#include "support/test_home.h"

namespace vellumix {

// The real desktop path: a player registered in a private XDG_DATA_HOME and
// XDG_CONFIG_HOME as the default for audio/mpeg and for playlists.
class GioShellTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void DefaultPlayerPlaysWhatItIsHanded() {
    testing::TestHome home;
    const std::string log = home.Path("played.txt");
    const std::string player =
        home.MakeFile("bin/winamp-like",
                      "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + log + "'\n");
    chmod(player.c_str(), 0755);
    home.MakeFile("data/applications/fakeplayer.desktop",
                  "[Desktop Entry]\nType=Application\nName=Fake Player\n"
                  "Exec=" +
                      player +
                      " %F\n"
                      "MimeType=audio/mpeg;audio/x-mpegurl;\n");
    home.MakeFile("config/mimeapps.list",
                  "[Default Applications]\naudio/mpeg=fakeplayer.desktop\n"
                  "audio/x-mpegurl=fakeplayer.desktop\n");
    GioShell shell;
    const PlayerInfo info = shell.DefaultPlayer();
    QVERIFY(info.found);
    QCOMPARE(info.name, std::string("Fake Player"));
    QVERIFY(info.command_line.find(player) != std::string::npos);
    QCOMPARE(PlayMenuCaption(info), std::string("&Winamp"));

    const std::string queue = home.MakeFile("cache/temp.m3u", "/m/a.mp3\r\n");
    QVERIFY(shell.OpenFile(queue, "audio/x-mpegurl"));
    QTRY_COMPARE(testing::ReadFile(log), queue + "\n");
    const std::string track = home.MakeFile("music/A/01 - x.mp3", "");
    QVERIFY(shell.OpenFile(track, ""));  // the type comes from the name
    QTRY_COMPARE(testing::ReadFile(log), queue + "\n" + track + "\n");
    // This player has no enqueue option: the caller plays instead.
    QVERIFY(!shell.Enqueue(queue));
  }
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::GioShellTest)
#include "gio_shell_test.moc"
