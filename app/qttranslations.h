// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QTranslator;

namespace solnea {

// Qt's own texts (the file dialog, Cancel, Yes) in the user's language: Japanese under a Japanese
// locale, from Qt's translations (qt6-translations-l10n). False when there are none for it.
bool loadQtTranslations(QTranslator &translator);

} // namespace solnea
