// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/list_export.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QTest>
#include <atomic>

#include "support/collection.h"
#include "support/failing_disk.h"
#include "support/test_home.h"

namespace vellumix {
namespace {

using testing::Count;
using testing::ReadFile;

// Checks the export of album lists as text and of the HTML catalogue with its pages and pictures.
// The small formatting functions are compared directly with the strings they return, while the
// list and catalogue tests write into a TestHome and read the files back. The catalogue tests
// start from Plan, add albums, run ExportHtml and then inspect out/Vell1.html onwards and the
// numbered pictures in out/Vell. Write failures are provoked with a locked folder, a file size
// limit or a folder standing where a file should go. The two constants here are the exact start
// and end expected of a page.
constexpr char kHead[] =
    "<HTML>\r\n<HEAD><head><meta http-equiv=\"Content-Type\" "
    "content=\"text/html; charset=utf-8\"></HEAD>\r\n<BODY>\r\n";
constexpr char kEnd[] = "</TABLE>\r\n</BODY>\r\n</HTML>";

// stat follows links and accepts folders too, so this says only that something can be reached
// under the name, not that it is a regular file.
bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

}  // namespace

class ListExportTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() { home_ = std::make_unique<testing::TestHome>(); }
  void cleanup() { home_.reset(); }

  // A blank followed by a dash becomes one tab, and whatever follows the dash stays. "A - 1991 -
  // B" has two such pairs and becomes "A", tab, " 1991", tab, " B", with the blanks after the
  // dashes kept.
  void TabSeparatedForm_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tabbed");
    QTest::newRow("one pair") << QStringLiteral("Nirvana - Nevermind")
                              << QStringLiteral("Nirvana\t Nevermind");
    QTest::newRow("several")
        << QStringLiteral("A - 1991 - B") << QStringLiteral("A\t 1991\t B");
    QTest::newRow("no blank after")
        << QStringLiteral("A -B") << QStringLiteral("A\tB");
    // Only the first dash has a blank before it, so it turns into the tab and the second remains
    // as text.
    QTest::newRow("double dash")
        << QStringLiteral("A --B") << QStringLiteral("A\t-B");
    // Dashes without a blank before them are part of the name. The blank at the end is not trimmed
    // either.
    QTest::newRow("without pair")
        << QStringLiteral("Jay-Z-Live ") << QStringLiteral("Jay-Z-Live ");
    QTest::newRow("at the end")
        << QStringLiteral("A -") << QStringLiteral("A\t");
  }
  void TabSeparatedForm() {
    QFETCH(QString, name);
    QFETCH(QString, tabbed);
    QCOMPARE(QString::fromStdString(TabSeparated(name.toStdString())), tabbed);
  }

  void TextListsAreWrittenByteForByte() {
    // "Bad\nName" would spread over two lines of the list, so it is left out of both forms and
    // three of the four names remain.
    const std::vector<std::string> names = {"Cream - Wheels", "Björk - Post",
                                            "Bad\nName", "Solo"};
    const std::string path = home_->Path("list.txt");
    QVERIFY(WriteAlbumList(path, names, false));
    QCOMPARE(ReadFile(path),
             std::string("Cream - Wheels\r\nBjörk - Post\r\nSolo\r\n"));
    QVERIFY(WriteAlbumList(path, names, true));  // replaces the old list
    QCOMPARE(ReadFile(path),
             std::string("Cream\t Wheels\r\nBjörk\t Post\r\nSolo\r\n"));
    // An empty list still replaces the file. It ends up with no bytes but is not deleted.
    QVERIFY(WriteAlbumList(path, {}, false));
    QCOMPARE(ReadFile(path), std::string());
    QVERIFY(Exists(path));
  }

  void AFailedListWriteKeepsTheOldFile() {
    const std::string path = home_->MakeFile("lists/old.txt", "old\r\n");
    {
      // The guard lives only inside these braces, so it has ended by the time the old file is read
      // back. Where a folder cannot be locked, the write would succeed and the test would mean
      // nothing, hence the skip.
      testing::ReadOnlyFolder locked(home_->Path("lists"));
      if (!locked.ok()) QSKIP("no way to lock a folder here");
      QVERIFY(!WriteAlbumList(path, {"New"}, false));
    }
    QCOMPARE(ReadFile(path), std::string("old\r\n"));
    // A full disk: the old list stays, and no temporary file is left.
    const std::vector<std::string> many(5000, "A long album name - Title");
    {
      testing::FileSizeLimit limit(4096);
      QVERIFY(!WriteAlbumList(path, many, false));
    }
    QCOMPARE(ReadFile(path), std::string("old\r\n"));
    // Hidden entries are listed as well, so a leftover temporary file would show up even if its
    // name began with a dot.
    QCOMPARE(
        QDir(QString::fromStdString(home_->Path("lists")))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{QStringLiteral("old.txt")});
  }

  // The part of the file name that the mask's extension matches is taken off, and a long remainder
  // is shortened.
  void TrackNames_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("name");
    QTest::newRow("mp3") << QStringLiteral(
                                "Nirvana - 01 - Smells Like Teen "
                                "Spirit.mp3")
                         << QStringLiteral("*.mp3")
                         << QStringLiteral(
                                "Nirvana - 01 - Smells Like Teen Spirit");
    QTest::newRow("any case")
        << QStringLiteral("01 - Song.MP3") << QStringLiteral("*.mp3")
        << QStringLiteral("01 - Song");
    QTest::newRow("album format")
        << QStringLiteral("02 - Song.flac") << QStringLiteral("*.flac")
        << QStringLiteral("02 - Song");
    // The question mark stands for one character, so "*.og?" matches ".ogg" and all four
    // characters of it are removed.
    QTest::newRow("open mask")
        << QStringLiteral("03 - Song.ogg") << QStringLiteral("*.og?")
        << QStringLiteral("03 - Song");
    QTest::newRow("59 characters")
        << QString(55, QLatin1Char('a')) + QStringLiteral("b.mp3")
        << QStringLiteral("*.mp3")
        << QString(55, QLatin1Char('a')) + QStringLiteral("b");
    // Sixty characters without the extension are too many: the first 57 are kept and an underscore
    // marks the cut, which makes 58. The closing b shows that the end of the name is what gets
    // lost.
    const QString sixty = QString(59, QLatin1Char('a')) + QStringLiteral("b");
    QTest::newRow("60 characters")
        << sixty + QStringLiteral(".mp3") << QStringLiteral("*.mp3")
        << QString(57, QLatin1Char('a')) + QStringLiteral("_");
    // 70 letters take 140 bytes in UTF-8. A cut after 57 bytes would fall inside the 29th letter,
    // while a cut after 57 characters keeps 114 whole bytes.
    const QString letters = QString(70, QChar(0x00E9));  // é, two bytes each
    QTest::newRow("characters, not bytes")
        << letters + QStringLiteral(".mp3") << QStringLiteral("*.mp3")
        << QString(57, QChar(0x00E9)) + QStringLiteral("_");
  }
  void TrackNames() {
    QFETCH(QString, file);
    QFETCH(QString, mask);
    QFETCH(QString, name);
    QCOMPARE(QString::fromStdString(CatalogueTrackName(
                 file.toUtf8().toStdString(), mask.toStdString())),
             name);
  }

  void AlbumBlocks() {
    std::vector<std::string> tracks;
    for (int i = 1; i <= 12; ++i) tracks.push_back("T" + std::to_string(i));
    // Albums are numbered from zero, so 5 is the sixth album and its block ends with a page break.
    // The same number names its picture, Vell/5.jpg. The title holds each character that has to be
    // escaped.
    const std::string block = HtmlAlbumBlock(5, "A & <B> \"C\"", tracks);
    const std::string column =
        "<TD valign=\"top\" width=\"320\" nowrap><font size=\"1\">\r\n";
    std::string expected =
        "<hr align=\"left\" height=\"2\" width=\"760\"><strong>A &amp; "
        "&lt;B&gt; &quot;C&quot;</strong>\r\n"
        "<TABLE cellspacing=\"0\" cellpadding=\"5\"><TR><TD><img "
        "src=\"Vell/5.jpg\" width=\"120\" height=\"120\"></img></TD>\r\n" +
        column;
    for (int i = 1; i <= 10; ++i)
      expected += "T" + std::to_string(i) + "<br>\r\n";
    // The eleventh track closes the first column and opens the second, which then holds T11 and
    // T12. The final closing tags are written once, after the last column.
    expected += "</font></TD>\r\n" + column + "T11<br>\r\nT12<br>\r\n";
    expected +=
        "</font>\r\n</TD>\r\n</TR>\r\n</TABLE><P STYLE=\"page-break-before: "
        "always\">\r\n";
    QCOMPARE(block, expected);
    // Not the sixth: no break; no tracks: no column but the first.
    const std::string plain = HtmlAlbumBlock(6, "X", {});
    QCOMPARE(Count(plain, column), 1);
    QVERIFY(
        plain.ends_with("<font size=\"1\">\r\n</font>\r\n</TD>\r\n</TR>\r\n"
                        "</TABLE>\r\n"));
    // 8 + 2 + 7 + 2 + 7 bytes: three tags with a line end between them and none after the last.
    QCOMPARE(std::string(HtmlPageEnd()).size(), size_t{26});
  }

  // A page holds 48 albums, and a new one is started as soon as the current one is full. Exactly
  // 48 albums therefore give a second page without any, and 97 give 48, 48 and 1. No albums at all
  // still give one page.
  void Pages_data() {
    QTest::addColumn<int>("albums");
    QTest::addColumn<QList<int>>("per_page");
    QTest::newRow("empty") << 0 << QList<int>{0};
    QTest::newRow("one") << 1 << QList<int>{1};
    QTest::newRow("48") << 48 << QList<int>{48, 0};
    QTest::newRow("49") << 49 << QList<int>{48, 1};
    QTest::newRow("97") << 97 << QList<int>{48, 48, 1};
  }
  void Pages() {
    QFETCH(int, albums);
    QFETCH(QList<int>, per_page);
    HtmlExportPlan plan = Plan("out");
    for (int k = 0; k < albums; ++k) {
      const std::string folder = home_->MakeFolder("m/" + std::to_string(k));
      plan.albums.push_back({"Album " + std::to_string(k), folder, "*.mp3"});
    }
    // Progress is reported once for each album, with the number finished so far, so the last value
    // equals the total. The nullptr before it means that nothing can stop the export.
    std::vector<int> steps;
    QVERIFY(ExportHtml(
        plan, {nullptr, [&steps](int done) { steps.push_back(done); }}));
    QCOMPARE(static_cast<int>(steps.size()), albums);
    if (albums > 0) QCOMPARE(steps.back(), albums);
    // k counts through all pages and is not reset between them: the second page has to begin with
    // album 48.
    int k = 0;
    for (int page = 0; page < per_page.size(); ++page) {
      const std::string text = ReadFile(
          home_->Path("out/Vell" + std::to_string(page + 1) + ".html"));
      QVERIFY(text.starts_with(kHead));
      QVERIFY(text.ends_with(kEnd));
      QCOMPARE(Count(text, "<strong>"), per_page[page]);
      for (int i = 0; i < per_page[page]; ++i, ++k) {
        // The closing tag is part of the search, otherwise "Album 1" would also be found in "Album
        // 10".
        QVERIFY(Count(text,
                      "<strong>Album " + std::to_string(k) + "</strong>") == 1);
        // The album folders are empty, so these pictures can only come from the fallback in the
        // plan.
        QVERIFY(Exists(home_->Path("out/Vell/" + std::to_string(k) + ".jpg")));
      }
      // Every page breaks after its 6th, 12th, ... album.
      QCOMPARE(Count(text, "page-break-before"), per_page[page] / 6);
      if (per_page[page] == 0) {
        QCOMPARE(text, std::string(kHead) + kEnd);
      }
    }
    // Pages are numbered from 1 and pictures from 0. The first unused names are therefore page
    // count plus one and the album count itself.
    QVERIFY(!Exists(home_->Path(
        "out/Vell" + std::to_string(per_page.size() + 1) + ".html")));
    QVERIFY(
        !Exists(home_->Path("out/Vell/" + std::to_string(albums) + ".jpg")));
  }

  void TracksOfTheAlbumsOwnFormat() {
    HtmlExportPlan plan = Plan("out");
    // The files end in ".FLAC" while the album's mask is "*.flac", so the match must ignore case.
    testing::MakeTracks(*home_, "m/big", 101, 25, " - Song.FLAC");
    testing::MakeTracks(*home_, "m/small", 11, 10, " - Tune.mp3");
    home_->MakeFile("m/small/notes.txt");
    home_->MakeFolder("m/small/extra.mp3");  // a folder is no track
    plan.albums.push_back({"Big", home_->Path("m/big"), "*.flac"});
    plan.albums.push_back({"Small", home_->Path("m/small"), "*.mp3"});
    plan.albums.push_back({"Gone", home_->Path("m/gone"), "*.mp3"});
    QVERIFY(ExportHtml(plan, {}));
    const std::string page = ReadFile(home_->Path("out/Vell1.html"));
    // The titles cut the page into one piece per album, so that the counts below cannot pick up a
    // neighbour's tracks.
    const size_t small = page.find("<strong>Small");
    const size_t gone = page.find("<strong>Gone");
    const std::string big_block = page.substr(0, small);
    const std::string small_block = page.substr(small, gone - small);
    // At most twenty tracks of an album are listed, which is two full columns of ten.
    QCOMPARE(Count(big_block, " - Song<br>"), 20);
    QCOMPARE(Count(big_block, "<TD valign=\"top\""), 2);
    // Ten in each column.
    const size_t second = big_block.rfind("<TD valign=\"top\"");
    QCOMPARE(Count(big_block.substr(second), "<br>"), 10);
    QCOMPARE(Count(small_block, " - Tune<br>"), 10);
    // Ten tracks fill the first column exactly, and no empty second one may follow.
    QCOMPARE(Count(small_block, "<TD valign=\"top\""), 1);
    QCOMPARE(Count(small_block, "notes"), 0);
    QCOMPARE(Count(small_block, "extra"), 0);
    // The folder of this album does not exist. Its title is still written, without tracks, and the
    // export counts as successful.
    QCOMPARE(Count(page.substr(gone), "<br>"), 0);
  }

  void ListsTheFirstTwentyTracksByName() {
    // As the album's track list orders them: without regard to case, so the
    // two names of 19 are "bridge" then "Coda" and the 20s are left out.
    QStringList by_name;
    // Together with the names added below this makes 25 entries, at indexes 0 to 24. Numbers are
    // padded to two digits so that the order by text is also the order by number.
    for (int i = 1; i <= 18; ++i) {
      by_name << QStringLiteral("%1 - Song").arg(i, 2, 10, QLatin1Char('0'));
    }
    // Compared by bytes, "Coda" would come before "bridge", since capitals have the lower codes.
    // This pair therefore tells the two orders apart.
    by_name << QStringLiteral("19 - bridge") << QStringLiteral("19 - Coda");
    for (int i = 20; i <= 24; ++i) {
      by_name << QStringLiteral("%1 - Outtake").arg(i);
    }
    // Made in an order of their own, which the listing then scrambles.
    for (int i : {7, 22, 0,  19, 13, 3,  24, 10, 18, 5,  21, 15, 1,
                  9, 23, 12, 4,  17, 20, 8,  2,  14, 11, 6,  16}) {
      home_->MakeFile("m/big/" + by_name[i].toStdString() + ".mp3");
    }
    HtmlExportPlan plan = Plan("out");
    plan.albums.push_back({"Big", home_->Path("m/big"), "*.mp3"});
    QVERIFY(ExportHtml(plan, {}));
    const std::string page = ReadFile(home_->Path("out/Vell1.html"));
    QStringList listed;
    // Each track line ends with the break tag. The search back from there finds the end of the
    // line before, and the name starts one character later, which also works for the first track
    // below a column's opening line.
    for (size_t end = page.find("<br>\r\n"); end != std::string::npos;
         end = page.find("<br>\r\n", end + 1)) {
      const size_t start = page.rfind('\n', end) + 1;
      listed << QString::fromStdString(page.substr(start, end - start));
    }
    // Indexes 0 to 19 end with "19 - Coda", so the five outtakes must be missing.
    QCOMPARE(listed, by_name.mid(0, 20));
  }

  // The order is the plan's picture name in the album folder, then folder.jpg there, then
  // default.jpg in the fallback folder, and last the built-in picture. Albums a, b and c each stop
  // one step further along.
  void PicturesFallBackInTurn() {
    const std::string cover = "cover bytes";
    home_->MakeFile("m/a/cover.png", cover);
    home_->MakeFile("m/a/folder.jpg", "not this");
    home_->MakeFile("m/b/folder.jpg", "folder bytes");
    home_->MakeFolder("m/c");
    home_->MakeFile("cwd/default.jpg", "default bytes");
    HtmlExportPlan plan = Plan("out");
    plan.pic_name = "cover.png";
    plan.fallback_folder = home_->Path("cwd");
    for (const char* album : {"a", "b", "c"}) {
      plan.albums.push_back(
          {album, home_->Path(std::string("m/") + album), "*.mp3"});
    }
    QVERIFY(ExportHtml(plan, {}));
    // The bytes are copied as they are: the source is a .png file, yet the copy carries the .jpg
    // name that the page refers to.
    QCOMPARE(ReadFile(home_->Path("out/Vell/0.jpg")), cover);
    QCOMPARE(ReadFile(home_->Path("out/Vell/1.jpg")),
             std::string("folder bytes"));
    QCOMPARE(ReadFile(home_->Path("out/Vell/2.jpg")),
             std::string("default bytes"));
    // Without default.jpg the built-in picture serves.
    unlink(home_->Path("cwd/default.jpg").c_str());
    // The second run writes into the same folder and has to replace the pictures already there.
    // 2.jpg changes from the default to the built-in one.
    QVERIFY(ExportHtml(plan, {}));
    QCOMPARE(ReadFile(home_->Path("out/Vell/2.jpg")), plan.builtin_picture);
    QCOMPARE(ReadFile(home_->Path("out/Vell/0.jpg")), cover);
  }

  void AFailedPictureKeepsTheDefaultForTheNext() {
    home_->MakeFile("cwd/default.jpg", "default bytes");
    HtmlExportPlan plan = Plan("out");
    plan.fallback_folder = home_->Path("cwd");
    plan.albums.push_back({"a", home_->MakeFolder("m/a"), "*.mp3"});
    plan.albums.push_back({"b", home_->MakeFolder("m/b"), "*.mp3"});
    // The folder makes the first album's picture fail. The default must still be available to the
    // second album, and the export must go on to its end.
    home_->MakeFolder("out/Vell/0.jpg");  // no picture can take this name
    QVERIFY(ExportHtml(plan, {}));
    QCOMPARE(ReadFile(home_->Path("out/Vell/1.jpg")),
             std::string("default bytes"));
  }

  void AStopKeepsWholePages() {
    HtmlExportPlan plan = Plan("out");
    for (int k = 0; k < 60; ++k) {
      plan.albums.push_back({"Album " + std::to_string(k),
                             home_->MakeFolder("m/" + std::to_string(k)),
                             "*.mp3"});
    }
    int done = 0;
    // Both callbacks share done. After the 50th album the progress call sets it to 50, and the
    // stop is seen before the album with index 50 is begun. The first page keeps its 48 albums,
    // the second gets 48 and 49 and is still closed properly, and the result is false.
    QVERIFY(!ExportHtml(plan, {[&done] { return done == 50; },
                               [&done](int count) { done = count; }}));
    QCOMPARE(Count(ReadFile(home_->Path("out/Vell1.html")), "<strong>"), 48);
    const std::string second = ReadFile(home_->Path("out/Vell2.html"));
    QVERIFY(second.ends_with(kEnd));
    QCOMPARE(Count(second, "<strong>"), 2);
    QVERIFY(Exists(home_->Path("out/Vell/49.jpg")));
    QVERIFY(!Exists(home_->Path("out/Vell/50.jpg")));
  }

  void AnUnwritableFolderWritesNothing() {
    const std::string out = home_->MakeFolder("locked");
    HtmlExportPlan plan = Plan("locked");
    plan.albums.push_back({"A", home_->MakeFolder("m/a"), "*.mp3"});
    {
      testing::ReadOnlyFolder locked(out);
      if (!locked.ok()) QSKIP("no way to lock a folder here");
      QVERIFY(ExportHtml(plan, {}));  // goes on, reports nothing
    }
    // Nothing at all may be there: no page, no picture folder and no hidden temporary file.
    QVERIFY(
        QDir(QString::fromStdString(out))
            .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
  }

  void AFullDiskLeavesNoPartialPicture() {
    home_->MakeFile("m/a/folder.jpg", std::string(64 * 1024, 'x'));
    home_->MakeFile("m/b/folder.jpg", "small");
    HtmlExportPlan plan = Plan("out");
    plan.albums.push_back({"A", home_->Path("m/a"), "*.mp3"});
    plan.albums.push_back({"B", home_->Path("m/b"), "*.mp3"});
    {
      // The first picture has 65536 bytes against a limit of 16384, so copying it must fail, while
      // the pages and the other picture fit.
      testing::FileSizeLimit limit(16 * 1024);
      QVERIFY(ExportHtml(plan, {}));
    }
    // The big picture failed whole; the built-in one took its place.
    QCOMPARE(ReadFile(home_->Path("out/Vell/0.jpg")), plan.builtin_picture);
    QCOMPARE(ReadFile(home_->Path("out/Vell/1.jpg")), std::string("small"));
    // Exactly the two finished pictures may be present. A partly written copy under another name
    // would make this list longer.
    QCOMPARE(QDir(QString::fromStdString(home_->Path("out/Vell")))
                 .entryList(QDir::Files | QDir::Hidden),
             QStringList({QStringLiteral("0.jpg"), QStringLiteral("1.jpg")}));
    QVERIFY(ReadFile(home_->Path("out/Vell1.html")).ends_with(kEnd));
  }

 private:
  // The output folder is made here, before the export runs. The fallback folder is made empty, so
  // an album without a picture of its own gets the built-in one unless the test changes these
  // fields.
  HtmlExportPlan Plan(const std::string& output) {
    HtmlExportPlan plan;
    plan.output_folder = home_->MakeFolder(output);
    plan.pic_name = "folder.jpg";
    plan.fallback_folder = home_->MakeFolder("nowhere");
    plan.builtin_picture = "built-in";
    return plan;
  }

  // Replaced before each test, so file names such as out/Vell1.html can be reused without meeting
  // the output of an earlier test.
  std::unique_ptr<testing::TestHome> home_;
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::ListExportTest)
#include "list_export_test.moc"
