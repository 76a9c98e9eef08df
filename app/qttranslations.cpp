// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qttranslations.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace solnea {

// Fills the caller's translator for the default locale from Qt's own translations folder;
// installing it is left to the caller.
bool loadQtTranslations(QTranslator &translator)
{
    return translator.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
        QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

} // namespace solnea
