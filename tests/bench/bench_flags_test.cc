// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench_flags.h"

#include <QTest>
#include <string>
#include <vector>

#include "support/test_home.h"

namespace vellumix::bench {

// Runs the benchmarks' flag reader over command lines built by hand. Each test collects words in
// strings, points an argv at them, asks for flags by name with a default to fall back on, and
// takes the verdict from Valid last. One test reads good values of every kind; the other gets one
// bad argument list per row and expects defaults and a refusal.
class BenchFlagsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void ReadsEveryKindAndKeepsDefaults() {
    std::vector<std::string> words = {"bench",  "--albums", "100000",
                                      "--keep", "/tmp/x",   "--shape",
                                      "flat",   "--sizes",  "20000,50000"};
    std::vector<char*> argv;
    // The pointers lead into the strings, so words must not grow after this loop: a reallocation
    // would leave them dangling.
    for (std::string& word : words) argv.push_back(word.data());
    BenchFlags flags(static_cast<int>(argv.size()), argv.data());
    QCOMPARE(flags.Number("--albums", 20000), 100000);
    QCOMPARE(flags.Number("--runs", 9), 9);
    QCOMPARE(flags.Text("--keep", ""), std::string("/tmp/x"));
    QCOMPARE(flags.Choice("--shape", "nested", {"nested", "flat"}),
             std::string("flat"));
    QCOMPARE(flags.Numbers("--sizes", {1}), (std::vector<int>{20000, 50000}));
    QVERIFY(flags.Valid("usage"));
  }

  // Anything not understood stops the run rather than measuring something
  // else than was asked for.
  void RefusesWhatItCannotRead_data() {
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::newRow("unknown flag") << QByteArrayList{"--album", "5"};
    QTest::newRow("no value") << QByteArrayList{"--runs", "3", "--albums"};
    QTest::newRow("not a number") << QByteArrayList{"--albums", "20k"};
    QTest::newRow("empty") << QByteArrayList{"--albums", ""};
    QTest::newRow("below the minimum") << QByteArrayList{"--runs", "0"};
    QTest::newRow("negative") << QByteArrayList{"--albums", "-5"};
    QTest::newRow("too large") << QByteArrayList{"--albums", "99999999999"};
    QTest::newRow("two for one") << QByteArrayList{"--runs", "3,4"};
    QTest::newRow("bad size in a list")
        << QByteArrayList{"--sizes", "20000,,50000"};
    QTest::newRow("not a choice") << QByteArrayList{"--shape", "round"};
  }
  void RefusesWhatItCannotRead() {
    QFETCH(QByteArrayList, arguments);
    std::vector<std::string> words = {"bench"};
    for (const QByteArray& argument : arguments) {
      words.push_back(argument.toStdString());
    }
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    BenchFlags flags(static_cast<int>(argv.size()), argv.data());
    QCOMPARE(flags.Number("--albums", 20000), 20000);
    // Not compared, since the row "no value" passes a readable 3 here while other rows leave the
    // flag out.
    flags.Number("--runs", 9);
    // One bad entry voids the whole list: "20000,,50000" gives the default {1, 2}, not the two
    // readable sizes.
    QCOMPARE(flags.Numbers("--sizes", {1, 2}), (std::vector<int>{1, 2}));
    QCOMPARE(flags.Choice("--shape", "nested", {"nested", "flat"}),
             std::string("nested"));
    QVERIFY(!flags.Valid("usage"));
  }
};

}  // namespace vellumix::bench

VELLUMIX_TEST_MAIN(vellumix::bench::BenchFlagsTest)
#include "bench_flags_test.moc"
