// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <QTranslator>

#include "support/test_home.h"

namespace vellumix {

// Checks that LoadTranslations picks a translation by locale and folder, that TranslationsFolder
// names the folder beside the program, and that the translation template lists a sample of the
// program's texts under their contexts. The loading cases share the one application object: a
// translator that loads becomes its child and changes what tr returns, so cleanup has to delete it
// before the next case runs. The template case reads the template as plain text.
class TranslationsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // A QTranslator takes itself off the application when it is destroyed, so deleting the children
  // is enough to bring the source texts back.
  void cleanup() {
    // Each case starts English again.
    qDeleteAll(qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly));
  }

  void TheUsersLanguageIsLoadedWhenInstalled_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("shown");
    QTest::newRow("German") << "de_DE" << true << "Dateien : %1";
    // No exact match of the country is needed: Austria gets the same German text as Germany.
    QTest::newRow("German of Austria") << "de_AT" << true << "Dateien : %1";
    QTest::newRow("English") << "en_US" << false << "Files : %1";
    QTest::newRow("no translation") << "fr_FR" << false << "Files : %1";
    QTest::newRow("C") << "C" << false << "Files : %1";
  }
  void TheUsersLanguageIsLoadedWhenInstalled() {
    QFETCH(QString, locale);
    QFETCH(bool, found);
    QFETCH(QString, shown);
    QCOMPARE(LoadTranslations(qApp, QLocale(locale),
                              QStringLiteral(VELLUMIX_TEST_TRANSLATIONS)),
             found);
    // tr looks the text up under this class's own context, so the folder of test translations must
    // have an entry for it there.
    QCOMPARE(tr("Files : %1"), shown);
  }

  void AFolderWithoutTranslationsKeepsEnglish() {
    testing::TestHome home;
    QVERIFY(!LoadTranslations(qApp, QLocale(QStringLiteral("de_DE")),
                              QString::fromStdString(home.Path("none"))));
    // A failed load must not leave an unused translator behind on the application.
    QVERIFY(qApp->findChildren<QTranslator*>().isEmpty());
    QCOMPARE(tr("Files : %1"), QStringLiteral("Files : %1"));
  }

  void TranslationsAreFoundBesideTheProgram() {
    // Compared as text, so the step up from bin stays unresolved in the result.
    QCOMPARE(TranslationsFolder(QStringLiteral("/usr/bin")),
             QStringLiteral("/usr/bin/../share/vellumix/translations"));
  }

  // The build's template offers every text to a translator in English.
  void TheTemplateHoldsTheTexts_data() {
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("text");
    QTest::newRow("status bar") << "vellumix::BrowseController"
                                << "Files : %1";
    QTest::newRow("album count") << "vellumix::MainWindow"
                                 << "Total Albums : %1";
    QTest::newRow("message box")
        << "vellumix::MainWindow"
        << "You haven't entered any start paths yet...";
    QTest::newRow("menu") << "vellumix::Menus"
                          << "Open folder";
    QTest::newRow("tree root") << "vellumix::AlbumTreeModel"
                               << "Favorites";
    QTest::newRow("no player") << "vellumix::Player"
                               << "&Play";
    QTest::newRow("About box") << "vellumix::AboutBox"
                               << "Web :";
    QTest::newRow("cover") << "vellumix::CoverWidget"
                           << "Use wheel to size";
    QTest::newRow("cover size") << "vellumix::CoverWidget"
                                << "%1 x %2  (%3)";
    QTest::newRow("dialog tree") << "vellumix::ConfigurationDialog"
                                 << "Special Folders";
    QTest::newRow("dialog button") << "vellumix::ConfigurationDialog"
                                   << "Uninstall";
    QTest::newRow("page") << "vellumix::ConfigurationPages"
                          << "Show thumbnails when artist selected";
    QTest::newRow("page text")
        << "vellumix::ConfigurationPages"
        << "Vellumix can cache album data to speed up loading time. You "
           "can hit Refresh (F5) later if you add more music.";
  }
  // Cuts the context's part out of the file before it looks for the text, since the same text
  // under another context would otherwise pass for this one.
  void TheTemplateHoldsTheTexts() {
    QFETCH(QString, context);
    QFETCH(QString, text);
    QFile file(QStringLiteral(VELLUMIX_TRANSLATION_TEMPLATE));
    QVERIFY2(file.open(QIODevice::ReadOnly), VELLUMIX_TRANSLATION_TEMPLATE);
    const QString contents = QString::fromUtf8(file.readAll());
    const qsizetype at = contents.indexOf(QStringLiteral("<name>") + context +
                                          QStringLiteral("</name>"));
    QVERIFY2(at >= 0, qPrintable(context));
    const qsizetype end = contents.indexOf(QStringLiteral("</context>"), at);
    // The text is sought as the XML spells it: &Play as &amp;Play, haven't as haven&apos;t.
    // toHtmlEscaped leaves apostrophes alone, so they are replaced afterwards; done first, their
    // new & would be escaped once more.
    QString source = text.toHtmlEscaped();
    source.replace(QLatin1Char('\''), QStringLiteral("&apos;"));
    QVERIFY2(contents.mid(at, end - at)
                 .contains(QStringLiteral("<source>") + source +
                           QStringLiteral("</source>")),
             qPrintable(text));
  }
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::TranslationsTest)
#include "translations_test.moc"
