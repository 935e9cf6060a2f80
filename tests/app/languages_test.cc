// SPDX-License-Identifier: GPL-3.0-or-later
// The German and French translations the build compiles: complete, true
// to the English texts' placeholders and accelerators, shown by the
// program in the user's language, and never clipped by their labels.
#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTranslator>
#include <QTreeWidget>
#include <QXmlStreamReader>
#include <memory>

#include "app/menus.h"
#include "app/translations.h"
#include "dialogs/about_box.h"
#include "dialogs/configuration_dialog.h"
#include "settings/settings.h"
#include "support/fake_prompter.h"
#include "support/fake_shell.h"
#include "support/test_home.h"

namespace vellumix {
namespace {

// Checks the German and French translations twice over: as Linguist files, and as the texts real
// widgets show. The first half parses the .ts files into messages and compares each translation
// with its source text, and each file with the template of the program's texts. The second half
// loads the compiled translations into qApp, then builds the menus and dialogs and reads their
// captions or measures their labels. Loading has to come before the widgets are made, and
// cleanup() removes the translators so that the next case starts in English.
struct Message {
  QString context;
  QString source;
  QString translation;
  QString type;  // "unfinished", "vanished", ... or empty when done
};

struct TsFile {
  QString language;
  QList<Message> messages;
};

// The text of the element the reader is at; Linguist writes a carriage
// return as <byte value="xd"/>.
QString ElementText(QXmlStreamReader* xml) {
  QString text;
  for (int depth = 1; depth > 0 && !xml->atEnd();) {
    xml->readNext();
    if (xml->isCharacters()) {
      text += xml->text();
    } else if (xml->isStartElement()) {
      ++depth;
      if (xml->name() == QLatin1String("byte")) {
        const QString value =
            xml->attributes().value(QLatin1String("value")).toString();
        // Drops the leading "x" and reads the rest as hexadecimal: "xd" becomes "d", which is 13,
        // the carriage return.
        text += QChar(value.mid(1).toUShort(nullptr, 16));
      }
    } else if (xml->isEndElement()) {
      --depth;
    }
  }
  return text;
}

// Reads a Qt Linguist file.
bool ReadTs(const QString& path, TsFile* ts) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  QXmlStreamReader xml(&file);
  QString context;
  Message message;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    const auto name = xml.name();
    if (name == QLatin1String("TS")) {
      ts->language =
          xml.attributes().value(QLatin1String("language")).toString();
    } else if (name == QLatin1String("name")) {
      // Remembered for all messages that follow, until the next name element.
      context = xml.readElementText();
    } else if (name == QLatin1String("message")) {
      // Starts from a blank message, so no text or type of the one before is carried over.
      message = Message{context, {}, {}, {}};
    } else if (name == QLatin1String("source")) {
      message.source = ElementText(&xml);
    } else if (name == QLatin1String("translation")) {
      message.type = xml.attributes().value(QLatin1String("type")).toString();
      message.translation = ElementText(&xml);
      // Stored when the translation has been read, which relies on the source element coming
      // before it.
      ts->messages << message;
    }
  }
  return !xml.hasError();
}

QString SourceTranslation(const QString& language) {
  // The build supplies the folder as a string literal that is joined to the file name: "de" gives
  // vellumix_de.ts in that folder.
  return QStringLiteral(VELLUMIX_SOURCE_TRANSLATIONS "/vellumix_%1.ts")
      .arg(language);
}

// What a translation must keep of its English text.
struct Shape {
  QStringList placeholders;
  qsizetype ampersands, tabs, returns, line_breaks;
  bool trailing_dots;
  bool operator==(const Shape&) const = default;
};

// Ampersands are counted, not compared by letter, so a translation may choose another accelerator
// but may not drop it.
Shape ShapeOf(const QString& text) {
  // Matches "%1", "%L2" and "%n". Being static, the expression is compiled once for all messages.
  static const QRegularExpression placeholder(QStringLiteral("%L?[0-9]+|%n"));
  Shape shape{{},
              text.count(QLatin1Char('&')),
              text.count(QLatin1Char('\t')),
              text.count(QLatin1Char('\r')),
              text.count(QLatin1Char('\n')),
              text.endsWith(QStringLiteral("..."))};
  for (const auto& match : placeholder.globalMatch(text))
    shape.placeholders << match.captured();
  // Sorted because word order differs between languages: "%1 of %2" and "%2: %1" both give %1, %2.
  // A placeholder used twice stays in the list twice.
  shape.placeholders.sort();
  return shape;
}

QString Describe(const Shape& shape) {
  return QStringLiteral("[%1] & %2, tabs %3, CR %4, lines %5, dots %6")
      .arg(shape.placeholders.join(QLatin1Char(' ')))
      .arg(shape.ampersands)
      .arg(shape.tabs)
      .arg(shape.returns)
      .arg(shape.line_breaks)
      .arg(shape.trailing_dots);
}

// The width the label's text needs, line by line.
int TextWidth(const QLabel* label) {
  int width = 0;
  for (const QString& line : label->text().split(QLatin1Char('\n')))
    width = std::max(width, label->fontMetrics().horizontalAdvance(line));
  return width;
}

// A label narrower (or, wrapping, shorter) than its text, or a check box
// or radio button narrower than its text; empty when none is.
QString ClippedLabels(const QWidget* dialog) {
  QStringList clipped;
  for (const QLabel* label : dialog->findChildren<QLabel*>()) {
    // isVisibleTo() leaves out labels that are hidden within the dialog, whose geometry says
    // nothing about what the user sees.
    if (label->text().isEmpty() || !label->isVisibleTo(dialog)) continue;
    const QRect inside = label->contentsRect();
    // A wrapping label can always break its lines, so its height is what may run short. Otherwise
    // the text has to fit the contents rectangle, which excludes margins and frame.
    const bool fits =
        label->wordWrap()
            ? label->heightForWidth(label->width()) <= label->height()
            : TextWidth(label) <= inside.width();
    if (!fits) {
      clipped << QStringLiteral("\"%1\" (%2 x %3)")
                     .arg(label->text())
                     .arg(label->width())
                     .arg(label->height());
    }
  }
  // A check box or radio button needs its mark, the gap and its text.
  for (const QAbstractButton* button :
       dialog->findChildren<QAbstractButton*>()) {
    // Push buttons are left out; other buttons with a text, tool buttons among them, are measured.
    if (qobject_cast<const QPushButton*>(button) != nullptr ||
        button->text().isEmpty() || !button->isVisibleTo(dialog)) {
      continue;
    }
    if (button->sizeHint().width() > button->width()) {
      clipped << QStringLiteral("\"%1\" (%2 x %3)")
                     .arg(button->text())
                     .arg(button->width())
                     .arg(button->height());
    }
  }
  return clipped.join(QStringLiteral(", "));
}

}  // namespace

class LanguagesTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Looks among the direct children of qApp, the object that LoadTranslations() is given. Deleting
  // a QTranslator also uninstalls it from the application.
  void cleanup() {
    // Each case starts English again.
    qDeleteAll(qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly));
  }

  void EveryMessageIsTranslated_data() { Languages(); }
  void EveryMessageIsTranslated() {
    QFETCH(QString, language);
    TsFile ts;
    QVERIFY(ReadTs(SourceTranslation(language), &ts));
    // Catches a file saved under the wrong language's name.
    QCOMPARE(ts.language, language);
    QVERIFY(!ts.messages.isEmpty());
    for (const Message& message : ts.messages) {
      const QByteArray where =
          (message.context + QStringLiteral(": ") + message.source).toUtf8();
      // Any type at all fails, "unfinished" as well as "vanished"; a finished message has none.
      QVERIFY2(message.type.isEmpty(), where);
      QVERIFY2(!message.translation.trimmed().isEmpty(), where);
      const Shape source = ShapeOf(message.source);
      const Shape translation = ShapeOf(message.translation);
      QVERIFY2(source == translation,
               qPrintable(QStringLiteral("%1: %2 became %3")
                              .arg(QString::fromUtf8(where), Describe(source),
                                   Describe(translation))));
    }
  }

  // A text the program gained since is offered in the template; the
  // translation must have it too.
  void EveryTextOfTheProgramHasATranslation_data() { Languages(); }
  // Looks up each message of the template in the translation and gathers all that are missing, so
  // one run names the whole lot.
  void EveryTextOfTheProgramHasATranslation() {
    QFETCH(QString, language);
    TsFile template_ts, ts;
    QVERIFY(
        ReadTs(QStringLiteral(VELLUMIX_TRANSLATION_TEMPLATE), &template_ts));
    QVERIFY(ReadTs(SourceTranslation(language), &ts));
    // Keyed by context and source together, since the same English text may occur in two contexts
    // and needs a translation in each.
    QSet<QString> translated;
    for (const Message& message : ts.messages)
      translated << message.context + QLatin1Char('\n') + message.source;
    QStringList missing;
    for (const Message& message : template_ts.messages) {
      if (!translated.contains(message.context + QLatin1Char('\n') +
                               message.source)) {
        missing << message.context + QStringLiteral(": ") + message.source;
      }
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("; "))));
  }

  // The compiled translation of the user's locale, as the program loads it.
  void TheProgramSpeaksTheUsersLanguage_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("menus");
    QTest::addColumn<QString>("about");
    QTest::addColumn<QString>("configuration");
    QTest::newRow("German")
        << "de_DE"
        << QStringList{QStringLiteral("&Datei"), QStringLiteral("&Ansicht"),
                       QStringLiteral("&Gehe zu"),
                       QStringLiteral("&Wiedergabe")}
        << "Über"
        << "Konfiguration";
    // The country must not matter: fr_CA has to fall back to the plain French translation.
    QTest::newRow("French of Canada")
        << "fr_CA"
        << QStringList{QStringLiteral("&Fichier"), QStringLiteral("&Affichage"),
                       QStringLiteral("&Naviguer"), QStringLiteral("&Lecture")}
        << "À propos"
        << "Configuration";
  }
  void TheProgramSpeaksTheUsersLanguage() {
    QFETCH(QString, locale);
    QFETCH(QStringList, menus);
    QFETCH(QString, about);
    QFETCH(QString, configuration);
    // Must come before the menu bar and the dialogs, whose texts are looked up as they are built.
    QVERIFY(LoadTranslations(qApp, QLocale(locale),
                             QStringLiteral(VELLUMIX_BUILT_TRANSLATIONS)));
    QMenuBar bar;
    // The handler does nothing because the test reads the captions and runs no command.
    BuildMainMenu(&bar, [](int) {});
    QStringList shown;
    QSet<QChar> accelerators;
    for (QAction* menu : bar.actions()) {
      shown << menu->text();
      // For "&Datei" the mark is at 0 and the letter is "D", kept as "d" so that a clash between
      // upper and lower case counts too.
      const qsizetype at = menu->text().indexOf(QLatin1Char('&'));
      QVERIFY(at >= 0);
      // Alt and the letter open one menu only.
      QVERIFY2(!accelerators.contains(menu->text().at(at + 1).toLower()),
               qPrintable(menu->text()));
      accelerators << menu->text().at(at + 1).toLower();
    }
    QCOMPARE(shown, menus);
    testing::FakeShell shell;
    QCOMPARE(AboutBox(nullptr, &shell).windowTitle(), about);
    Dialogs dialogs;
    QCOMPARE(dialogs.configuration->windowTitle(), configuration);
  }

  // A longer text never gets cut by its control.
  void NoLabelOfTheDialogsIsClipped_data() {
    QTest::addColumn<QString>("locale");
    QTest::newRow("English") << "en_US";
    QTest::newRow("German") << "de_DE";
    QTest::newRow("French") << "fr_FR";
  }
  void NoLabelOfTheDialogsIsClipped() {
    QFETCH(QString, locale);
    // The result is not checked here, since the English row works with the source texts
    // themselves.
    LoadTranslations(qApp, QLocale(locale),
                     QStringLiteral(VELLUMIX_BUILT_TRANSLATIONS));
    testing::FakeShell shell;
    AboutBox box(nullptr, &shell);
    box.show();
    // Widths and heights are final only once the layout has run for the shown window.
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QVERIFY2(ClippedLabels(&box).isEmpty(), qPrintable(ClippedLabels(&box)));

    Dialogs dialogs;
    QTreeWidget* tree = dialogs.configuration->page_tree();
    // Walks through nested items as well as top ones. Selecting an item switches the page, as a
    // click by the user would.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
      tree->setCurrentItem(*it);
      // Lets the new page be laid out before its labels are measured.
      QCoreApplication::processEvents();
      // An item without a page of its own has nothing to measure.
      if (dialogs.configuration->current_page() == nullptr) continue;
      const QString clipped =
          ClippedLabels(dialogs.configuration->current_page());
      QVERIFY2(clipped.isEmpty(),
               qPrintable((*it)->text(0) + QStringLiteral(": ") + clipped));
    }
  }

 private:
  // The Configuration dialog over its own settings file.
  struct Dialogs {
    Dialogs() {
      // Made in the body, after the members whose addresses it takes. The dialog keeps working
      // with them, so they have to outlive it.
      configuration = std::make_unique<ConfigurationDialog>(
          nullptr, static_cast<int>(ConfigurationPageId::kFormats),
          ConfigurationContext{&store, &settings, &prompter, &browse_folder,
                               [] {}});
      configuration->show();
      QCoreApplication::processEvents();
    }
    // First, so that the private home exists before the store opens and is still there when the
    // store closes.
    testing::TestHome home;
    SettingsStore store{"vellumix"};
    Settings settings;
    testing::FakePrompter prompter;
    std::string browse_folder;
    // Last, so that it is destroyed before the store, settings and prompter it uses.
    std::unique_ptr<ConfigurationDialog> configuration;
  };

  // Shared by both tests of the .ts files; the value is the code used in the file name and in the
  // file's language attribute.
  static void Languages() {
    QTest::addColumn<QString>("language");
    QTest::newRow("German") << "de";
    QTest::newRow("French") << "fr";
  }
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::LanguagesTest)
#include "languages_test.moc"
