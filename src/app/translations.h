// SPDX-License-Identifier: GPL-3.0-or-later
// The user's language: the program's own translation and Qt's, when one is
// installed for the user's locale. Without one, the texts stay English.
#ifndef VELLUMIX_APP_TRANSLATIONS_H_
#define VELLUMIX_APP_TRANSLATIONS_H_

#include <QLocale>
#include <QString>

class QCoreApplication;

namespace vellumix {

// Where the program's translations are installed, beside the executable
// in `program_folder`.
QString TranslationsFolder(const QString& program_folder);

// Installs into `app` the translation of `locale` found in `folder`
// ("vellumix_<language>.qm") and Qt's own for the same language; the
// translators belong to `app`. True when the program's own was found.
bool LoadTranslations(QCoreApplication* app, const QLocale& locale,
                      const QString& folder);

}  // namespace vellumix

#endif  // VELLUMIX_APP_TRANSLATIONS_H_
