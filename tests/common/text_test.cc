// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/text.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QTest>
#include <ctime>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "common/atomic_file.h"
#include "common/clock.h"
#include "common/command_line.h"
#include "common/numbers.h"
#include "common/parallel_parts.h"
#include "common/path.h"
#include "common/random.h"
#include "support/test_home.h"

namespace vellumix {
namespace {

// What is in an atomic write's place before it commits.
enum TargetKind { kNothing, kFile, kLink, kFifo, kFolder };

// Carries the length over with the data, so zero bytes and bytes that are not UTF-8 take part in
// the comparison, and QCOMPARE can print both sides when they differ.
QByteArray Bytes(const std::string& text) {
  return QByteArray::fromStdString(text);
}

}  // namespace

// Checks the small helpers that the rest of the program builds on, from cutting texts to replacing
// files. Qt Test runs a slot once per row of the slot named like it with _data, and once if there
// is none. The tests share no state: the class has no fields, and a test that touches files makes
// its own TestHome.
class CommonTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Positions count bytes from 1, and 0 stands for no match. A start below 1 gives a negative
  // result, which is neither of the two.
  void FindText_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<int>("position");
    // A pattern that is the whole text gives 0 although the bytes agree, so a result of 0 does not
    // prove that the two differ.
    QTest::newRow("equal is never found")
        << 1 << QByteArray("abc") << QByteArray("abc") << 0;
    QTest::newRow("inside") << 1 << QByteArray("abcd") << QByteArray("bc") << 2;
    QTest::newRow("start past it")
        << 3 << QByteArray("abcd") << QByteArray("bc") << 0;
    QTest::newRow("start below one")
        << 0 << QByteArray("abcd") << QByteArray("b") << -2;
    QTest::newRow("empty text") << 1 << QByteArray("") << QByteArray("a") << 0;
    QTest::newRow("case matters")
        << 1 << QByteArray("xabcx") << QByteArray("Abc") << 0;
    QTest::newRow("at the end")
        << 1 << QByteArray("xxab") << QByteArray("ab") << 3;
    // Two bytes fit into four for the last time at position 3, and a search that starts right
    // there must still try it.
    QTest::newRow("start at last candidate")
        << 3 << QByteArray("xxab") << QByteArray("ab") << 3;
    // The result counts from the beginning of the text, not from the start: the search begins on
    // the first "b" and answers 2, not 1.
    QTest::newRow("first of two")
        << 2 << QByteArray("abab") << QByteArray("b") << 2;
    QTest::newRow("empty pattern")
        << 1 << QByteArray("abc") << QByteArray("") << 0;
    // The pattern begins inside a character: c3 a9 is one letter in UTF-8, and its second byte is
    // byte 3 of the text.
    QTest::newRow("high bytes")
        << 1 << QByteArray("a\xc3\xa9z") << QByteArray("\xa9z") << 3;
  }
  void FindText() {
    QFETCH(int, start);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, pattern);
    QFETCH(int, position);
    // Qualified, because inside the class the plain name would mean this slot.
    QCOMPARE(
        vellumix::FindText(start, text.toStdString(), pattern.toStdString()),
        position);
  }

  void CuttingTexts() {
    QCOMPARE(Bytes(LeftText("abcdef", 0)), QByteArray());
    QCOMPARE(Bytes(LeftText("abcdef", 2)), QByteArray("ab"));
    QCOMPARE(Bytes(LeftText("ab", 9)), QByteArray("ab"));
    QCOMPARE(Bytes(MidText("abcdef", 2, 0)), QByteArray());
    QCOMPARE(Bytes(MidText("abcdef", 2, 3)), QByteArray("cde"));
    // A count that runs past the end is cut down: nine bytes are asked for from offset 4, and the
    // two that are there come back. An offset past the end gives an empty text.
    QCOMPARE(Bytes(MidText("abcdef", 4, 9)), QByteArray("ef"));
    QCOMPARE(Bytes(MidText("abc", 7, 1)), QByteArray());
    QCOMPARE(Bytes(RightText("abcdef", 0)), QByteArray());
    QCOMPARE(Bytes(RightText("abcdef", 2)), QByteArray("ef"));
    QCOMPARE(Bytes(RightText("ab", 5)), QByteArray("ab"));
    QCOMPARE(TextLength(""), size_t{0});
    QCOMPARE(TextLength("a\xc3\xa9"), size_t{3});
    // Cutting around a found pattern, as callers do.
    const std::string text = "Artist - Album";
    // FindText counts from 1 and the cuts from 0, hence p - 1. Here p is 7: the left cut takes 6
    // bytes, the rest starts at 6 + 3 = 9 and is 14 - 9 = 5 bytes long.
    const int p = vellumix::FindText(1, text, " - ");
    QCOMPARE(Bytes(LeftText(text, p - 1)), QByteArray("Artist"));
    QCOMPARE(Bytes(MidText(text, p - 1 + 3, text.size() - (p - 1 + 3))),
             QByteArray("Album"));
  }

  void ChangingTexts() {
    std::string text = "AbZ [\xc3\x89]";
    // Only ASCII letters change. The two bytes of the capital in brackets stay as they are, so
    // UTF-8 cannot be damaged.
    LowerText(&text);
    QCOMPARE(Bytes(text), QByteArray("abz [\xc3\x89]"));
    QCOMPARE(Bytes(RemoveText("a - b - c", " - ")), QByteArray("abc"));
    // Matches do not overlap: the first two bytes go, and the single one left is no match.
    QCOMPARE(Bytes(RemoveText("aaa", "aa")), QByteArray("a"));
    QCOMPARE(Bytes(RemoveText("D:\\", "\\")), QByteArray("D:"));
    QCOMPARE(Bytes(CutText("abc", 5)), QByteArray("abc"));
    // The limit counts bytes, but a cut never splits this character: three bytes would end between
    // c3 and a9, so both go and two bytes remain.
    QCOMPARE(Bytes(CutText("ab\xc3\xa9", 3)), QByteArray("ab"));
  }

  void Trimming_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("trimmed");
    QTest::addColumn<QByteArray>("right_trimmed");
    QTest::newRow("both sides")
        << QByteArray("  a b \r\n") << QByteArray("a b") << QByteArray("  a b");
    QTest::newRow("blanks only")
        << QByteArray("   ") << QByteArray() << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("tabs") << QByteArray("\tx\t") << QByteArray("x")
                          << QByteArray("\tx");
    // Control bytes go from the right end, so nothing is left here. The next row shows that the
    // left end is treated differently: there blanks and tabs go, but a 0x01 stays.
    QTest::newRow("controls only")
        << QByteArray("\x01\x02") << QByteArray() << QByteArray();
    QTest::newRow("leading control stays")
        << QByteArray("\x01x ") << QByteArray("\x01x") << QByteArray("\x01x");
  }
  void Trimming() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, trimmed);
    QFETCH(QByteArray, right_trimmed);
    std::string in_place = text.toStdString();
    // TrimText works in place and returns the new length, so both the number and the text are
    // checked. The cast is needed because QCOMPARE wants the same type on both sides.
    QCOMPARE(TrimText(&in_place), static_cast<size_t>(trimmed.size()));
    QCOMPARE(Bytes(in_place), trimmed);
    QCOMPARE(Bytes(TrimRightText(text.toStdString())), right_trimmed);
  }

  void Paths_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<QByteArray>("name");
    // Without a slash the whole path answers for both the folder and the name, so a caller cannot
    // tell from an empty folder that there was none.
    QTest::newRow("plain name")
        << QByteArray("file.mp3") << QByteArray("file.mp3")
        << QByteArray("file.mp3");
    QTest::newRow("deep") << QByteArray("/music/a/b.mp3")
                          << QByteArray("/music/a") << QByteArray("b.mp3");
    QTest::newRow("trailing slash")
        << QByteArray("/music/") << QByteArray("/music") << QByteArray();
    // What stands before the only slash is nothing, so the folder of the root is empty and not
    // "/".
    QTest::newRow("root") << QByteArray("/") << QByteArray() << QByteArray();
    // The bytes ff and fe never occur in UTF-8. File names on Linux may hold them, so paths must
    // pass through without any conversion.
    QTest::newRow("odd bytes") << QByteArray("/m\xff/n\xfe")
                               << QByteArray("/m\xff") << QByteArray("n\xfe");
  }
  void Paths() {
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, folder);
    QFETCH(QByteArray, name);
    QCOMPARE(Bytes(FolderOfPath(path.toStdString())), folder);
    QCOMPARE(Bytes(NameOfPath(path.toStdString())), name);
  }

  // A mask has to cover the name to its last byte. Case is ignored on either side, '*' takes any
  // run of bytes, an empty one too, and '?' takes one.
  void FindMasks_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("mask");
    QTest::addColumn<bool>("matches");
    QTest::newRow("extension")
        << QByteArray("01 a.mp3") << QByteArray("*.mp3") << true;
    QTest::newRow("case") << QByteArray("01 A.MP3") << QByteArray("*.mp3")
                          << true;
    QTest::newRow("other extension")
        << QByteArray("a.mp3x") << QByteArray("*.mp3") << false;
    QTest::newRow("longer extension")
        << QByteArray("a.flac") << QByteArray("*.fla") << false;
    QTest::newRow("dots") << QByteArray("a.b.mp3") << QByteArray("*.mp3")
                          << true;
    QTest::newRow("question mark")
        << QByteArray("ab") << QByteArray("a?") << true;
    QTest::newRow("star in the middle")
        << QByteArray("abcxyz") << QByteArray("a*z") << true;
    QTest::newRow("exact") << QByteArray("folder.jpg")
                           << QByteArray("folder.jpg") << true;
    // The first ".mp3" fits the mask but does not end the name. The star has to take more, up to
    // "a.mp3", before the rest matches at the end.
    QTest::newRow("backtracking")
        << QByteArray("a.mp3.mp3") << QByteArray("*.mp3") << true;
    // A '*' or '?' in the name is a byte like any other.
    QTest::newRow("star in the name")
        << QByteArray("*x.mp3") << QByteArray("*.mp3") << true;
    QTest::newRow("name of stars")
        << QByteArray("**") << QByteArray("*") << true;
    QTest::newRow("question mark in the name")
        << QByteArray("?b") << QByteArray("*b") << true;
    QTest::newRow("only the extension")
        << QByteArray(".mp3") << QByteArray("*.mp3") << true;
    // Three bytes cannot hold the four that follow the star, so a comparison of endings needs to
    // look at the length first.
    QTest::newRow("shorter than the ending")
        << QByteArray("mp3") << QByteArray("*.mp3") << false;
    QTest::newRow("case of the mask")
        << QByteArray("a.flac") << QByteArray("*.FLAC") << true;
    QTest::newRow("empty name") << QByteArray("") << QByteArray("*") << true;
  }
  void FindMasks() {
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, mask);
    QFETCH(bool, matches);
    QCOMPARE(MatchesFindMask(name.toStdString(), mask.toStdString()), matches);
  }

  void MakingFolders() {
    testing::TestHome home;
    const std::string deep = home.Path("a/b\xff/c");
    QVERIFY(MakeFolders(deep));
    QCOMPARE(FileSizeOf(deep), 0u);  // a folder
    QVERIFY(MakeFolders(deep));      // already there
    const std::string file = home.MakeFile("f/file", "x");
    // A regular file stands where a folder is needed, so nothing can be made below it and the
    // failure must be reported.
    QVERIFY(!MakeFolders(file + "/below"));
  }

  void FileSizes() {
    testing::TestHome home;
    const std::string file = home.MakeFile("m/a.MP3", "12345");
    home.MakeFolder("m/sub");
    QCOMPARE(FileSizeOf(file), 5u);
    // The last part of the path may be a mask. It finds a.MP3 in spite of the case and gives that
    // file's size.
    QCOMPARE(FileSizeOf(home.Path("m/*.mp3")), 5u);
    // 0xFFFFFFFF says that nothing was found, be it the file or its folder. A folder that exists
    // gives 0, so 0 must not be taken for a path that is not there.
    QCOMPARE(FileSizeOf(home.Path("m/*.flac")), 0xFFFFFFFFu);
    QCOMPARE(FileSizeOf(home.Path("m/sub")), 0u);
    QCOMPARE(FileSizeOf(home.Path("gone/x")), 0xFFFFFFFFu);
  }

  void Numbers_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<uint>("number");
    QTest::newRow("largest") << QByteArray("4294967295") << 4294967295u;
    // The value is kept modulo 2^32 and does not stop at the largest: 4294967296 is 2^32 itself
    // and comes out as 0.
    QTest::newRow("wraps") << QByteArray("4294967296") << 0u;
    QTest::newRow("empty") << QByteArray() << 0u;
    QTest::newRow("plain") << QByteArray("117") << 117u;
  }
  void Numbers() {
    QFETCH(QByteArray, text);
    QFETCH(uint, number);
    QCOMPARE(TextToNumber(text.toStdString()), number);
  }

  void NumberTexts() {
    QCOMPARE(Bytes(NumberToText(-12)), QByteArray("-12"));
    QCOMPARE(Bytes(NumberToText(0)), QByteArray("0"));
    QCOMPARE(Bytes(NumberToText(2147483647)), QByteArray("2147483647"));
    // Written as a difference because 2147483648 alone does not fit an int. The smallest value has
    // no positive counterpart, so a conversion cannot simply negate it first.
    QCOMPARE(Bytes(NumberToText(-2147483647 - 1)), QByteArray("-2147483648"));
  }

  void Geometry() {
    // 1025 * 75 / 100 is 768.75 and rounds to 769. An exact half goes to the even neighbour: 0.5
    // to 0, 1.5 to 2 and 2.5 to 2 in the lines that follow.
    QCOMPARE(PercentOf(1025, 75), 769);
    QCOMPARE(PercentOf(50, 1), 0);
    QCOMPARE(PercentOf(150, 1), 2);
    QCOMPARE(PercentOf(250, 1), 2);
    QCOMPARE(PercentOf(1000, 75), 750);
    // Half of what is left over: (1024 - 300) / 2 = 362. With 301 the half is 361.5 and 362 is
    // expected as well. Something larger than its space gets a negative offset, (640 - 800) / 2 =
    // -80.
    QCOMPARE(CenterOffset(300, 1024), 362);
    QCOMPARE(CenterOffset(301, 1024), 362);
    QCOMPARE(CenterOffset(800, 640), -80);
  }

  void PercentOfSaturates_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("expected");
    constexpr int kMax = std::numeric_limits<int32_t>::max();
    constexpr int kMin = std::numeric_limits<int32_t>::min();
    QTest::newRow("largest at 100") << kMax << 100 << kMax;
    QTest::newRow("largest at 200") << kMax << 200 << kMax;
    QTest::newRow("largest at -200") << kMax << -200 << kMin;
    QTest::newRow("smallest at 200") << kMin << 200 << kMin;
    // The exact result is 2^31, one more than an int holds, so it stops at the largest value
    // instead of turning negative.
    QTest::newRow("smallest at -100") << kMin << -100 << kMax;
    // The product is close to 2^62. It needs 64 bits before the division by 100, and the quotient
    // is still far beyond the int range.
    QTest::newRow("both extreme") << kMax << kMax << kMax;
    QTest::newRow("screen at 1000") << 1920 << 1000 << 19200;
  }

  void PercentOfSaturates() {
    QFETCH(int, value);
    QFETCH(int, percent);
    QFETCH(int, expected);
    QCOMPARE(PercentOf(value, percent), expected);
  }

  void CommandLine() {
    const std::vector<std::string> args = {"vellumix", "/music/Audio Files",
                                           ""};
    // Filled beforehand to show that the call replaces the old contents. The same is done again
    // before the index past the end, where the text must come back empty too.
    std::string out = "stale";
    QCOMPARE(CommandLineArgument(args, 1, &out), ArgumentResult::kPresent);
    QCOMPARE(Bytes(out), QByteArray("/music/Audio Files"));
    QCOMPARE(CommandLineArgument(args, 2, &out), ArgumentResult::kEmpty);
    QCOMPARE(Bytes(out), QByteArray());
    out = "stale";
    QCOMPARE(CommandLineArgument(args, 3, &out), ArgumentResult::kMissing);
    QCOMPARE(Bytes(out), QByteArray());
    // No fixed buffer may cut an argument: 5000 bytes go in and 5000 must come out.
    const std::string long_argument(5000, 'x');
    const std::vector<std::string> long_args = {"vellumix", long_argument};
    QCOMPARE(CommandLineArgument(long_args, 1, &out), ArgumentResult::kPresent);
    QCOMPARE(out.size(), long_argument.size());
  }

  void Random() {
    RandomGenerator generator;
    generator.RandomSeed(1);
    // From seed 1 the generator gives the powers of 16807 modulo 2147483647: 16807, then its
    // square 282475249, then the cube reduced to 1622650073. The bound equals the modulus, so the
    // values show up unscaled.
    QCOMPARE(generator.RandomBelow(2147483647), 16807u);
    QCOMPARE(generator.RandomBelow(2147483647), 282475249u);
    QCOMPARE(generator.RandomBelow(2147483647), 1622650073u);
    // A seed above 2^31, as a tick count can be, still gives values in range.
    generator.RandomSeed(0xFFFFFFFFu);
    for (int i = 0; i < 1000; ++i) QVERIFY(generator.RandomBelow(10) < 10);
    QCOMPARE(generator.RandomBelow(1), 0u);
    // Nothing lies below 0, yet the call must return, and without a division by zero.
    QCOMPARE(generator.RandomBelow(0), 0u);
    // Two generators keep their own state.
    RandomGenerator a, b;
    a.RandomBelow(100);
    // Both generators start alike and have drawn once when the compared value is drawn. With a
    // shared state, the draws of one would move the other along and the values would differ.
    QCOMPARE(a.RandomBelow(2147483647), [&] {
      b.RandomBelow(100);
      return b.RandomBelow(2147483647);
    }());
  }

  void SystemClockCountsFrom1601() {
    SystemClock clock;
    // File times count steps of 100 ns, so a second is 10000000 of them.
    const uint64_t before =
        static_cast<uint64_t>(std::time(nullptr)) * 10000000ULL;
    const uint64_t now = clock.FileTimeNow();
    // time() reads a coarse clock that may lag a second boundary behind.
    const uint64_t after =
        static_cast<uint64_t>(std::time(nullptr) + 2) * 10000000ULL;
    // The steps from 1601 to 1970: 134774 days of 86400 seconds, times 10000000.
    constexpr uint64_t k1970 = 116444736000000000ULL;
    QVERIFY(now >= k1970 + before && now <= k1970 + after);
    const uint32_t tick = clock.TickCount();
    // The unsigned difference stays right even if the 32-bit counter wraps to 0 between the two
    // calls.
    QVERIFY(clock.TickCount() - tick < 1000u);  // monotonic, in milliseconds
  }

  void AtomicWrites() {
    testing::TestHome home;
    const std::string path = home.MakeFile("out/list.txt", "old contents");
    QVERIFY(WriteFileAtomically(path, "new\r\n"));
    QCOMPARE(Bytes(testing::ReadFile(path)), QByteArray("new\r\n"));
    {
      // A writer that never commits leaves the old file and no temporary.
      AtomicFileWriter writer(path);
      QVERIFY(writer.ok());
      writer.Write(std::string(200000, 'x'));
    }
    QCOMPARE(Bytes(testing::ReadFile(path)), QByteArray("new\r\n"));
    // The one file listed is list.txt itself.
    QCOMPARE(QDir(QString::fromStdString(home.Path("out")))
                 .entryList(QDir::Files)
                 .size(),
             1);
    // Large contents arrive whole.
    const std::string big(300000, 'y');
    QVERIFY(WriteFileAtomically(path, big));
    QCOMPARE(testing::ReadFile(path).size(), big.size());
    // A folder that does not exist fails, reported as such.
    QVERIFY(!WriteFileAtomically(home.Path("missing/x.txt"), "x"));
  }

  void AtomicWriteThatCannotReplace() {
    testing::TestHome home;
    // A folder in the way makes the final rename fail: the result says so
    // and no temporary file is left behind.
    const std::string folder = home.MakeFolder("out/taken");
    // Lets the test see that the folder survives the failed write with its contents.
    home.MakeFile("out/taken/inside", "keep");
    QVERIFY(!WriteFileAtomically(folder, "lost"));
    QCOMPARE(Bytes(testing::ReadFile(folder + "/inside")), QByteArray("keep"));
    QCOMPARE(QDir(QString::fromStdString(home.Path("out")))
                 .entryList(QDir::Files)
                 .size(),
             0);
  }

  // A commit can hold the file it replaced, so that freeing its blocks waits
  // for the holder; what is in the target's place is never opened. A commit
  // that fails holds nothing and leaves no temporary file.
  void AtomicWriteHoldsWhatItReplaced_data() {
    // The kinds travel as int, a type that Qt's meta type system knows without any registration.
    QTest::addColumn<int>("target");
    QTest::newRow("nothing") << int{kNothing};
    QTest::newRow("a file") << int{kFile};
    QTest::newRow("a link") << int{kLink};
    QTest::newRow("a FIFO") << int{kFifo};
    QTest::newRow("a folder") << int{kFolder};
  }
  void AtomicWriteHoldsWhatItReplaced() {
    QFETCH(int, target);
    testing::TestHome home;
    // The file the link leads to. It must keep its contents, because the commit replaces the link
    // itself and does not write through it.
    const std::string elsewhere = home.MakeFile("elsewhere", "linked to");
    const std::string path = home.Path("out/index");
    home.MakeFolder("out");
    if (target == kFile) home.MakeFile("out/index", "old index");
    if (target == kLink) QVERIFY(symlink(elsewhere.c_str(), path.c_str()) == 0);
    if (target == kFifo) QVERIFY(mkfifo(path.c_str(), 0600) == 0);
    if (target == kFolder) home.MakeFile("out/index/inside", "kept");
    // Descriptors of this process on `path` + `suffix`.
    const auto held = [&](std::string_view suffix) {
      // Linux lists the open descriptors of a process as links in /proc/self/fd. Once a file has
      // lost its name, the link's text ends in " (deleted)", which is how the replaced file is
      // told from the new one at the same path.
      int count = 0;
      const std::string gone = path + std::string(suffix);
      DIR* fds = opendir("/proc/self/fd");
      while (const dirent* fd = fds != nullptr ? readdir(fds) : nullptr) {
        char link_target[4096];
        const std::string link = std::string("/proc/self/fd/") + fd->d_name;
        const ssize_t size =
            readlink(link.c_str(), link_target, sizeof link_target);
        // readlink adds no terminator, so the length has to come from its result. For "." and
        // "..", which are no links, it is -1 and they are passed over.
        if (size > 0 && std::string_view(link_target, size) == gone) ++count;
      }
      if (fds != nullptr) closedir(fds);
      return count;
    };
    // Declared outside the block, so that the hold is still there after the writer is gone.
    ReplacedFile replaced;
    {
      AtomicFileWriter writer(path);
      writer.Write("new index");
      QCOMPARE(writer.Commit(&replaced), target != kFolder);
    }
    QCOMPARE(Bytes(testing::ReadFile(elsewhere)), QByteArray("linked to"));
    if (target == kFolder) {
      QCOMPARE(Bytes(testing::ReadFile(path + "/inside")), QByteArray("kept"));
      // After a failed commit no descriptor may be left on the folder either.
      QCOMPARE(held(""), 0);
      QCOMPARE(QDir(QString::fromStdString(home.Path("out")))
                   .entryList(QDir::Files)
                   .size(),
               0);
      return;
    }
    QCOMPARE(Bytes(testing::ReadFile(path)), QByteArray("new index"));
    // A file, a link and a FIFO are each held by one descriptor, under the path they had. For the
    // link this means the link itself, not what it points to.
    QCOMPARE(held(" (deleted)"), target == kNothing ? 0 : 1);
    // Closing the last descriptor on a file without a name lets the kernel free its blocks, so
    // this is the moment the caller can put off.
    replaced.Close();
    QCOMPARE(held(" (deleted)"), 0);
  }

  // Sorted in parts and merged, equal items keep their order, whatever the
  // number of parts: a few rows make one, more make as many as the machine
  // allows.
  void StableSortsInParts() {
    // The sizes include an empty list and an odd one, 40001, which no even number of parts can
    // divide equally.
    for (const size_t n : {0, 7, 5000, 13000, 40001}) {
      std::vector<std::pair<int, size_t>> items;
      uint32_t state = 12345;
      for (size_t i = 0; i < n; ++i) {
        // A fixed start and unsigned arithmetic, which wraps by definition, give the same rows on
        // every run.
        state = state * 1103515245u + 12345u;
        // Keys run from 0 to 96, so 5000 rows hold about 50 of each. The second member is the
        // row's old place: by_key ignores it, but the comparison at the end sees it, so two equal
        // keys that changed places are noticed.
        items.emplace_back(static_cast<int>((state >> 16) % 97), i);
      }
      const auto by_key = [](const auto& a, const auto& b) {
        return a.first < b.first;
      };
      std::vector<std::pair<int, size_t>> expected = items;
      std::stable_sort(expected.begin(), expected.end(), by_key);
      StableSortInParts(&items, by_key);
      QVERIFY2(items == expected, qPrintable(QString::number(n)));
    }
  }
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::CommonTest)
#include "text_test.moc"
