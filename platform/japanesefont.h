// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace solnea {

// The family for the calendar's "ＭＳ ゴシック": that font where it is installed, else the best
// installed Japanese Gothic, so every character (digits too) comes from one Japanese font instead
// of a Latin font that borrows the kanji.
QString calendarFontFamily();

// The family of the wall calendar: Noto Sans CJK JP (a real Regular and Bold) as fontconfig
// finds it, else the calendar family above.
QString wallFontFamily();

// The family used for the windows' own texts: a Japanese Gothic as well.
QString interfaceFontFamily();

} // namespace solnea
