// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace vellumix {

// Finds the translations by a path fixed at build time, relative to the program's folder, and
// installs up to two translators from them and from Qt's own folder. Qt's is tried only after the
// program's own has loaded.
QString TranslationsFolder(const QString& program_folder) {
  return QDir(program_folder)
      .filePath(QStringLiteral(VELLUMIX_TRANSLATIONS_FROM_PROGRAM));
}

bool LoadTranslations(QCoreApplication* app, const QLocale& locale,
                      const QString& folder) {
  auto* own = new QTranslator(app);
  if (!own->load(locale, QStringLiteral("vellumix"), QStringLiteral("_"),
                 folder)) {
    delete own;
    return false;  // English: Qt's buttons stay English as well
  }
  QCoreApplication::installTranslator(own);
  auto* qt = new QTranslator(app);
  if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(qt);
  } else {
    // The result stays true: the program's own texts are translated already.
    delete qt;
  }
  return true;
}

}  // namespace vellumix
