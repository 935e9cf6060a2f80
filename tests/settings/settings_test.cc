// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTest>
#include <algorithm>
#include <future>
#include <thread>

#include "settings/settings_load.h"
#include "support/settings_values.h"
#include "support/test_home.h"

namespace vellumix {
namespace {

using testing::Number;
using testing::Write;

// The file is read through a QSettings of its own, so the keys are checked without relying on the
// store's reading code. Sorting lets the result be compared with a sorted list.
QStringList StoredKeys(const SettingsStore& store) {
  QSettings settings(QString::fromStdString(store.FilePath()),
                     QSettings::NativeFormat);
  QStringList keys = settings.allKeys();
  keys.sort();
  return keys;
}

// Writing past the store allows contents it would not produce itself. QFile creates no folders,
// hence the mkpath. The file is closed when `file` goes out of scope, so the bytes are in place
// before a test loads them. A failed QVERIFY leaves only this helper, not the calling test.
void WriteRawFile(const SettingsStore& store, const QByteArray& contents) {
  QFile file(QString::fromStdString(store.FilePath()));
  QDir().mkpath(QFileInfo(file).absolutePath());
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(contents);
}

}  // namespace

// Each test and each data row gets a fresh home from init. The stores built under it find no
// settings file until the test writes one.
class SettingsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() { home_ = std::make_unique<testing::TestHome>(); }
  void cleanup() { home_.reset(); }

  // The name is what follows the last slash, cut at the dot: "/opt/x/vellumix2.bin" gives
  // "vellumix2". A bare name passes through unchanged.
  void ProgramNameDropsFolderAndExtension() {
    QCOMPARE(QByteArray::fromStdString(ProgramName("/usr/bin/vellumix")),
             QByteArray("vellumix"));
    QCOMPARE(QByteArray::fromStdString(ProgramName("/opt/x/vellumix2.bin")),
             QByteArray("vellumix2"));
    QCOMPARE(QByteArray::fromStdString(ProgramName("vellumix")),
             QByteArray("vellumix"));
  }

  void StoreLivesInTheMakerFolder() {
    const SettingsStore store("vellumix");
    QCOMPARE(QString::fromStdString(store.FilePath()),
             QString::fromStdString(home_->config_home()) +
                 QStringLiteral("/Orskelt/vellumix.conf"));
    // The path is known before the file exists, and the first write has to create the folder as
    // well as the file.
    QVERIFY(Write(store, "ThumbSize", 150));
    QVERIFY(QFile::exists(QString::fromStdString(store.FilePath())));
  }

  void ValuesRoundTrip() {
    const SettingsStore store("vellumix");
    QVERIFY(Write(store, "Xpos", -40));
    QCOMPARE(Number(store, "Xpos"), -40);
    // Number answers -999 for a key that is not stored, and other tests here use that value to
    // mean missing.
    QCOMPARE(Number(store, "Missing"), -999);
    // A text that is not UTF-8 comes back byte for byte.
    std::string odd = "cov\xff\xfe.jpg";
    QVERIFY(store.SettingAccess(Access::kWrite, "PicName", &odd));
    std::string read;
    QVERIFY(store.SettingAccess(Access::kRead, "PicName", &read));
    // The comparison uses bytes because a QString would replace the two bytes that are not valid
    // UTF-8 and hide a difference.
    QCOMPARE(QByteArray::fromStdString(read), QByteArray("cov\xff\xfe.jpg"));
    // A comma separates list items in the files QSettings writes, so this text also checks that a
    // value with a comma comes back as one string.
    std::string text = "caf\xc3\xa9, bar";
    QVERIFY(store.SettingAccess(Access::kWrite, "WWWServer", &text));
    QVERIFY(store.SettingAccess(Access::kRead, "WWWServer", &read));
    QCOMPARE(QByteArray::fromStdString(read), QByteArray("caf\xc3\xa9, bar"));
    // The same number again leaves the file as it is.
    const QString file = QString::fromStdString(store.FilePath());
    const QDateTime written = QFileInfo(file).lastModified();
    // The pause makes sure that a rewrite, if one happened, would get a later file time than the
    // one just noted.
    QTest::qWait(20);
    QVERIFY(Write(store, "Xpos", -40));
    QCOMPARE(QFileInfo(file).lastModified(), written);
    // A changed number must still reach the file, so the skipped write above cannot come from
    // ignoring every later write.
    QVERIFY(Write(store, "Xpos", -41));
    QCOMPARE(Number(store, "Xpos"), -41);
    // A failed read leaves the data untouched.
    int32_t untouched = 7;
    QVERIFY(!store.SettingAccess(Access::kRead, "Nothing", &untouched));
    QCOMPARE(untouched, 7);
  }

  void ListsAreDenseFromZero() {
    const SettingsStore store("vellumix");
    // The second entry holds a space and a byte that is not UTF-8, so paths must survive byte for
    // byte in lists too.
    store.ReplaceList(SettingsList::kPaths,
                      {"/music/a", "/mnt/b \xff", "/music/c"});
    QCOMPARE(store.ReadList(SettingsList::kPaths).size(), size_t{3});
    QCOMPARE(QByteArray::fromStdString(store.ReadList(SettingsList::kPaths)[1]),
             QByteArray("/mnt/b \xff"));
    // Replacing drops what was there, also entries past the new end.
    store.ReplaceList(SettingsList::kPaths, {"/x"});
    std::string entry;
    // Index 1 was "/mnt/b \xff" in the longer list, so finding nothing there shows that the old
    // entries were removed and not just hidden by a shorter count.
    QVERIFY(!store.ListSettingAccess(Access::kRead, SettingsList::kPaths, 1,
                                     &entry));
    QCOMPARE(store.ReadList(SettingsList::kPaths).size(), size_t{1});
    // A gap ends the list: "3" is never read.
    std::string value = "*.mp3";
    for (int index : {0, 1, 3}) {
      QVERIFY(store.ListSettingAccess(Access::kWrite, SettingsList::kFormats,
                                      index, &value));
    }
    QCOMPARE(store.ReadList(SettingsList::kFormats).size(), size_t{2});
    // A list that was never written reads as empty.
    QCOMPARE(store.ReadList(SettingsList::kSpecial).size(), size_t{0});
  }

  void GarbageReadsAsMissing() {
    const SettingsStore store("vellumix");
    // Each value is bad in its own way: a word, a number too large for 32 bits, an empty text, a
    // file name with a NUL inside. The Paths list has a gap at 1, so only "/a" is read. Version is
    // present, which alone marks the first run as done, even with the value 0.
    WriteRawFile(store,
                 "[General]\nThumbSize=huge\nPicSize=99999999999\n"
                 "MinTray=\nPicName=\"front.jpg\\0junk\"\nVersion=0\n"
                 "Enqueue=4294967295\n[Paths]\n0=/a\n2=/c\n");
    Settings settings;
    QCOMPARE(LoadSettings(
                 store, QSize(1000, 800),
                 [](Settings*) {
                   // qFatal ends the program, so a dialog opened by mistake cannot go unnoticed.
                   qFatal("a present Version is a finished first run");
                   return DialogResult::kCancel;
                 },
                 &settings),
             LoadResult::kContinue);
    // Comparing with a default Settings keeps the test right when a default changes.
    const Settings defaults;
    QCOMPARE(settings.thumb_size, defaults.thumb_size);
    QCOMPARE(settings.pic_size, defaults.pic_size);
    QCOMPARE(settings.min_tray, defaults.min_tray);
    // A DWORD read as signed: -1, which no check box writes.
    QCOMPARE(settings.enqueue, defaults.enqueue);
    // The text ends at the NUL, so "front.jpg\0junk" is read as "front.jpg" and not dropped as a
    // whole.
    QCOMPARE(QByteArray::fromStdString(settings.pic_name),
             QByteArray("front.jpg"));
    QCOMPARE(store.ReadList(SettingsList::kPaths).size(), size_t{1});
  }

  // Whatever the file holds, a start sees only what the Options dialog
  // (or the cover's wheel) could have written; the file keeps its bytes.
  void HostileNumbersAreFittedToTheirControls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("expected");
    // Each row is named after its input, such as "ThumbSize=0", so a failure tells which stored
    // value caused it.
    const auto row = [](const char* name, const char* stored, int expected) {
      QTest::addRow("%s=%s", name, stored)
          << QString::fromLatin1(name) << QByteArray(stored) << expected;
    };
    // Sizes outside their range move to the nearer end: 12000 becomes 500 and -5 becomes 50. Text
    // that is no number, such as "big", gives the default 120 instead.
    row("ThumbSize", "2147483647", 500);
    row("ThumbSize", "-2147483648", 50);
    row("ThumbSize", "12000", 500);
    row("ThumbSize", "0", 50);
    row("ThumbSize", "-5", 50);
    row("ThumbSize", "4294967295", 50);  // -1
    row("ThumbSize", "333", 333);
    row("ThumbSize", "big", 120);
    row("PicSize", "2147483647", 1000);  // the screen's larger extent
    row("PicSize", "-2147483648", kPicSizeMin);
    row("PicSize", "0", kPicSizeMin);
    row("PicSize", "640", 640);
    // An exponent form is not read as a whole number, so this falls back to 200 and not to the
    // upper bound of 1000.
    row("PicSize", "1e9", 200);
    // Values outside a choice are not moved to the nearer end but replaced by one fixed value per
    // setting: SchemeTrack 2 becomes 0, and ThumbClick -2147483648 becomes 1.
    row("SchemeTrack", "2", 0);
    row("SchemeAlbum", "-1", 0);
    row("RemoveThe", "2147483647", 0);
    row("ThumbShow", "5", 1);
    row("ThumbShow", "0", 0);
    row("ThumbClick", "-2147483648", 1);
    row("Enqueue", "1", 1);
    row("MinTray", "3", 1);
    row("PicShow", "x1", 1);
    row("Cache", "7", 0);
    row("Cache", "1", 1);
    // 2 is the last valid view, and 3 falls back to 0, not to 2.
    row("DefaultView", "2", 2);
    row("DefaultView", "3", 0);
    row("DefaultView", "-2147483648", 0);
    row("TrayAction", "1", 1);
    row("TrayAction", "7", 2);  // any other value is random tracks
    row("TrayAction", "-1", 2);
  }
  void HostileNumbersAreFittedToTheirControls() {
    QFETCH(QString, name);
    QFETCH(QByteArray, stored);
    QFETCH(int, expected);
    const SettingsStore store("vellumix");
    // Version keeps the first-run dialog away. Startup=1 tells of a run that finished, without
    // which the start would switch the cache off and the row "Cache=1" would fail.
    WriteRawFile(store, "[General]\nVersion=117\nStartup=1\n" +
                            name.toLatin1() + '=' + stored + '\n');
    // The stored number is noted before the load and compared at the end, so a start that wrote
    // the fitted value back would be caught.
    const int32_t before = Number(store, name.toLatin1().constData());
    Settings settings;
    QCOMPARE(LoadSettings(
                 store, QSize(1000, 800),
                 [](Settings*) { return DialogResult::kCancel; }, &settings),
             LoadResult::kContinue);
    // The table links a setting's name to its member in Settings, so one test body can check every
    // numeric setting. A misspelt name in a row fails at the QVERIFY before the iterator is used.
    const auto setting = std::find_if(
        std::begin(kNumberSettings), std::end(kNumberSettings),
        [&](const NumberSetting& s) { return name == QLatin1String(s.name); });
    QVERIFY(setting != std::end(kNumberSettings));
    QCOMPARE(settings.*setting->member, expected);
    QCOMPARE(Number(store, name.toLatin1().constData()), before);
  }

  // On a screen of 1000 by 800, sizes are cut to the screen and positions to four times its
  // extent, giving x 4000 and y -3200. A negative position such as -300 is kept as saved.
  void HostilePlacementFitsTheScreen_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QRect>("placement");
    QTest::addColumn<int>("splitter");
    QTest::newRow("as saved")
        << QByteArray("Xpos=-300\nYpos=20\nXsize=640\nYsize=480\nxSep=310\n")
        << QRect(-300, 20, 640, 480) << 310;
    QTest::newRow("largest numbers")
        << QByteArray(
               "Xpos=2147483647\nYpos=-2147483648\nXsize=2147483647\n"
               "Ysize=2147483647\nxSep=2147483647\n")
        << QRect(4000, -3200, 1000, 800) << 1000;
    // One unusable number discards the whole rectangle. The substitute is centred: 750 by 560 at
    // (1000 - 750) / 2 = 125 and (800 - 560) / 2 = 120. The splitter is judged separately and
    // falls back to 1000 / 4 = 250.
    QTest::newRow("negative sizes")
        << QByteArray("Xpos=1\nYpos=2\nXsize=-640\nYsize=480\nxSep=-7\n")
        << QRect(125, 120, 750, 560) << 250;
    // Xsize and Ysize are good here, but a bad Xpos still makes the whole rectangle fall back.
    QTest::newRow("not numbers")
        << QByteArray("Xpos=a\nYpos=2\nXsize=640\nYsize=480\nxSep=wide\n")
        << QRect(125, 120, 750, 560) << 250;
  }
  void HostilePlacementFitsTheScreen() {
    QFETCH(QByteArray, stored);
    QFETCH(QRect, placement);
    QFETCH(int, splitter);
    const SettingsStore store("vellumix");
    WriteRawFile(store, "[General]\n" + stored);
    Settings settings;
    QCOMPARE(ReadWindowPlacement(store, QSize(1000, 800), &settings),
             placement);
    QCOMPARE(settings.splitter_position, splitter);
    // With no screen known, a bound no window reaches.
    QVERIFY(ReadWindowPlacement(store, QSize(), &settings).width() <= 8192);
  }

  void BinaryJunkFileStartsWithDefaults() {
    const SettingsStore store("vellumix");
    QByteArray junk;
    // The cast keeps the low byte of the product. Since 7919 is odd, each run of 256 steps yields
    // every byte value once, zero and line ends included, and the junk is the same in each run.
    for (int i = 0; i < 4096; ++i) junk.append(static_cast<char>(i * 7919));
    WriteRawFile(store, junk);
    Settings settings;
    bool dialog_shown = false;
    LoadSettings(
        store, QSize(1000, 800),
        [&](Settings*) {
          // The dialog must appear because no Version can be read from the junk, so the start
          // counts as a first run. Answering kOk lets it go on.
          dialog_shown = true;
          return DialogResult::kOk;
        },
        &settings);
    QVERIFY(dialog_shown);
    QCOMPARE(settings.thumb_size, 120);
    QCOMPARE(QByteArray::fromStdString(settings.pic_name),
             QByteArray("folder.jpg"));
  }

  void FirstRunWritesPlacementAndDefaults() {
    const SettingsStore store("vellumix");
    Settings settings;
    QStringList keys_at_dialog;
    std::vector<int32_t> placement_at_dialog;
    const LoadResult result = LoadSettings(
        store, QSize(1000, 800),
        [&](Settings*) {
          // The keys and numbers are taken inside the callback, because only there can it be seen
          // what was stored before the user answered.
          keys_at_dialog = StoredKeys(store);
          for (const char* name : {"Xpos", "Ypos", "Xsize", "Ysize", "xSep",
                                   "SavePos", "Version"}) {
            placement_at_dialog.push_back(Number(store, name));
          }
          return DialogResult::kOk;
        },
        &settings);
    // The splitter is written as 200 on a first run, unlike the 250 used when a later read finds
    // none. The final -999 means that Version is still missing while the dialog is open.
    QCOMPARE(placement_at_dialog,
             (std::vector<int32_t>{125, 120, 750, 560, 200, 1, -999}));
    QCOMPARE(result, LoadResult::kContinue);
    // Twenty keys are expected. Version and Startup are not among them, since they are written
    // only after the dialog.
    QStringList expected = {
        QStringLiteral("Cache"),       QStringLiteral("DefaultView"),
        QStringLiteral("Enqueue"),     QStringLiteral("MinTray"),
        QStringLiteral("PicName"),     QStringLiteral("PicShow"),
        QStringLiteral("PicSize"),     QStringLiteral("RemoveThe"),
        QStringLiteral("SavePos"),     QStringLiteral("SchemeAlbum"),
        QStringLiteral("SchemeTrack"), QStringLiteral("ThumbClick"),
        QStringLiteral("ThumbShow"),   QStringLiteral("ThumbSize"),
        QStringLiteral("TrayAction"),  QStringLiteral("Xpos"),
        QStringLiteral("Xsize"),       QStringLiteral("Ypos"),
        QStringLiteral("Ysize"),       QStringLiteral("xSep")};
    expected.sort();
    QCOMPARE(keys_at_dialog, expected);
    const Settings defaults;
    // The table drives the comparison, so a numeric setting added to it is covered without a
    // change here.
    for (const NumberSetting& setting : kNumberSettings) {
      QCOMPARE(Number(store, setting.name), defaults.*setting.member);
    }
    // Version is stored only once the dialog has been accepted, so a first run that breaks off
    // earlier is a first run again next time.
    QCOMPARE(Number(store, "Version"), 117);
    QCOMPARE(Number(store, "Startup"), 0);  // missing, so written 0
    QCOMPARE(settings.cache, 0);
  }

  void FirstRunCancelOrUninstallLeavesNothing_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("cancel") << static_cast<int>(DialogResult::kCancel);
    QTest::newRow("uninstall") << static_cast<int>(DialogResult::kUninstall);
  }
  void FirstRunCancelOrUninstallLeavesNothing() {
    QFETCH(int, answer);
    // A second program name has its own file in the same maker folder, which shows how far the
    // deletion reaches.
    const SettingsStore other("vellumix-renamed");
    QVERIFY(Write(other, "Version", 117));
    const SettingsStore store("vellumix");
    Settings settings;
    QCOMPARE(LoadSettings(
                 store, QSize(1000, 800),
                 [&](Settings*) {
                   // The dialog stores a list before it is answered, so the deletion also has to
                   // remove what was written while it was open.
                   store.ReplaceList(SettingsList::kPaths, {"/m"});
                   return static_cast<DialogResult>(answer);
                 },
                 &settings),
             LoadResult::kExit);
    // The maker's settings go as a whole, under every program name.
    QVERIFY(!QFile::exists(QString::fromStdString(store.FilePath())));
    QVERIFY(!QFile::exists(QString::fromStdString(other.FilePath())));
    QVERIFY(!QDir(QString::fromStdString(store.MakerFolder())).exists());
  }

  // The deletion removes the settings file but not a file of another kind beside it, so the maker
  // folder has to stay as well.
  void DeleteKeepsForeignFiles() {
    const SettingsStore store("vellumix");
    QVERIFY(Write(store, "Version", 117));
    const std::string foreign = store.MakerFolder() + "/notes.txt";
    QFile file(QString::fromStdString(foreign));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    DeleteSettingsTree(store);
    QVERIFY(!QFile::exists(QString::fromStdString(store.FilePath())));
    QVERIFY(QFile::exists(QString::fromStdString(foreign)));
    // The store works again after a deletion.
    QVERIFY(Write(store, "ThumbSize", 99));
    QCOMPARE(Number(store, "ThumbSize"), 99);
  }

  // Startup is 1 after a run that finished and 0 while one is under way. Finding 0 means the last
  // run broke off, so the cache is off for this run. A missing value counts as finished. After
  // each start the stored value is 0.
  void StartupGuard_data() {
    QTest::addColumn<int>("startup");  // -1: no value
    QTest::addColumn<int>("cache_in_memory");
    QTest::addColumn<int>("startup_after");
    QTest::newRow("last run finished") << 1 << 1 << 0;
    QTest::newRow("no value") << -1 << 1 << 0;
    QTest::newRow("last run died") << 0 << 0 << 0;
  }
  void StartupGuard() {
    QFETCH(int, startup);
    QFETCH(int, cache_in_memory);
    QFETCH(int, startup_after);
    // Both ways of writing the Startup mark must give the same result: directly, and through the
    // future. The two passes share one home, and the first leaves Startup at 0, so each pass sets
    // up all its values again.
    for (const bool on_a_thread : {false, true}) {
      const SettingsStore store("vellumix");
      QVERIFY(Write(store, "Version", 117));
      QVERIFY(Write(store, "Cache", 1));
      if (startup >= 0) {
        Write(store, "Startup", startup);
      } else {
        // The temporary QSettings is destroyed at the end of the statement, which writes the
        // removal to the file before the load.
        QSettings(QString::fromStdString(store.FilePath()),
                  QSettings::NativeFormat)
            .remove(QStringLiteral("Startup"));
      }
      Settings settings;
      std::future<void> written;
      // The dialog callback may be empty because Version is stored, so this is not a first run.
      LoadSettings(store, QSize(800, 600), {}, &settings,
                   on_a_thread ? &written : nullptr);
      // The mark may still be on its way to the file. Waiting here keeps the checks below from
      // reading the old value. The future is valid only if a write was handed to it.
      if (written.valid()) written.get();
      QCOMPARE(settings.cache, cache_in_memory);
      QCOMPARE(Number(store, "Cache"), 1);  // the stored value never changes
      QCOMPARE(Number(store, "Startup"), startup_after);
    }
  }

  // The values are added step by step: the rectangle counts only when all four numbers are stored
  // and the sizes are usable, while the splitter is judged separately.
  void WindowPlacement() {
    const SettingsStore store("vellumix");
    Settings settings;
    // Nothing stored: the first-run placement, and a quarter of the screen.
    QCOMPARE(ReadWindowPlacement(store, QSize(1000, 800), &settings),
             QRect(125, 120, 750, 560));
    QCOMPARE(settings.splitter_position, 250);
    QVERIFY(Write(store, "Xpos", 10));
    QVERIFY(Write(store, "Ypos", 20));
    QVERIFY(Write(store, "Xsize", 640));
    // A splitter at 0 counts as none stored, so the quarter of the screen is used.
    QVERIFY(Write(store, "xSep", 0));
    // A fresh Settings keeps the splitter position of the previous read from passing for the
    // result of this one.
    settings = Settings();
    QCOMPARE(ReadWindowPlacement(store, QSize(1000, 800), &settings),
             QRect(125, 120, 750, 560));  // "Ysize" missing
    QCOMPARE(settings.splitter_position, 250);
    QVERIFY(Write(store, "Ysize", 480));
    QVERIFY(Write(store, "xSep", 310));
    settings = Settings();
    QCOMPARE(ReadWindowPlacement(store, QSize(1000, 800), &settings),
             QRect(10, 20, 640, 480));
    QCOMPARE(settings.splitter_position, 310);
    // A width of 0 is as bad as a missing one and drops the other three good numbers too.
    QVERIFY(Write(store, "Xsize", 0));
    QCOMPARE(ReadWindowPlacement(store, QSize(1000, 800), &settings),
             QRect(125, 120, 750, 560));
  }

  void SavingPlacement_data() {
    QTest::addColumn<int>("save_position");
    QTest::addColumn<bool>("minimised");
    QTest::addColumn<int>("view");
    QTest::addColumn<PlacementParts>("parts");
    QTest::addColumn<QRect>("stored");  // after the exit
    QTest::addColumn<int>("splitter");
    // `before` is what the test stores first and `outer` is the window at exit. Their four numbers
    // all differ, so a mix of the two is noticed.
    const QRect before(5, 6, 700, 500), outer(33, 44, 500, 400);
    constexpr PlacementParts kAll = PlacementParts::kAll;
    QTest::newRow("saved") << 1 << false << 0 << kAll << outer << 180;
    QTest::newRow("list view") << 1 << false << 1 << kAll << outer << 180;
    // View 2 has no splitter to save, so the stored 200 stays although the rectangle is updated.
    QTest::newRow("jukebox keeps the splitter")
        << 1 << false << 2 << kAll << outer << 200;
    QTest::newRow("minimised") << 1 << true << 0 << kAll << before << 200;
    QTest::newRow("not wanted") << 0 << false << 0 << kAll << before << 200;
    // A platform that tells no position: the stored one is not lost.
    QTest::newRow("size only") << 1 << false << 0 << PlacementParts::kSizeOnly
                               << QRect(before.topLeft(), outer.size()) << 180;
    // Still where the start put it for want of a screen that shows the
    // saved placement: that one is kept for when the screen is back.
    QTest::newRow("kept for its screen")
        << 1 << false << 0 << PlacementParts::kNone << before << 180;
  }
  void SavingPlacement() {
    QFETCH(int, save_position);
    QFETCH(bool, minimised);
    QFETCH(int, view);
    QFETCH(PlacementParts, parts);
    QFETCH(QRect, stored);
    QFETCH(int, splitter);
    const SettingsStore store("vellumix");
    QVERIFY(Write(store, "SavePos", save_position));
    QVERIFY(Write(store, "Xpos", 5));
    QVERIFY(Write(store, "Ypos", 6));
    QVERIFY(Write(store, "Xsize", 700));
    QVERIFY(Write(store, "Ysize", 500));
    QVERIFY(Write(store, "xSep", 200));
    Settings settings;
    settings.default_view = view;
    // View 2 reports a splitter of 0. Writing it would lose the position that the other views go
    // back to.
    settings.splitter_position = view == 2 ? 0 : 180;
    SaveWindowPlacement(store, settings, QRect(33, 44, 500, 400), minimised,
                        parts);
    QCOMPARE(QRect(Number(store, "Xpos"), Number(store, "Ypos"),
                   Number(store, "Xsize"), Number(store, "Ysize")),
             stored);
    QCOMPARE(Number(store, "xSep"), splitter);
  }

  void ListsReadFromWorkerThreads() {
    const SettingsStore store("vellumix");
    store.ReplaceList(SettingsList::kFormats, {"*.mp3", "*.flac"});
    // The readers only count, and the check is made on the main thread after the join, since a
    // QCOMPARE inside a worker would leave only that worker's function.
    std::atomic<int> bad_reads{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
      readers.emplace_back([&] {
        for (int i = 0; i < 100; ++i) {
          const size_t n = store.ReadList(SettingsList::kFormats).size();
          // The list always has two or three entries, so any other count means a reader saw a
          // replacement half done, such as after the old entries were removed and before the new
          // ones were written.
          if (n != 2 && n != 3) ++bad_reads;  // old list or new, whole
        }
      });
    }
    for (int i = 0; i < 50; ++i) {
      // A write to an unrelated key in the same file goes between the replacements, so readers
      // also meet changes that must not disturb the list.
      QVERIFY(Write(store, "PicSize", i));
      store.ReplaceList(SettingsList::kFormats,
                        i % 2 ? std::vector<std::string>{"*.mp3", "*.flac"}
                              : std::vector<std::string>{"*.a", "*.b", "*.c"});
    }
    for (std::thread& reader : readers) reader.join();
    QCOMPARE(bad_reads.load(), 0);
  }

 private:
  std::unique_ptr<testing::TestHome> home_;
};

}  // namespace vellumix

// The moc output is included last because the class it belongs to is defined above in this .cc.
VELLUMIX_TEST_MAIN(vellumix::SettingsTest)
#include "settings_test.moc"
