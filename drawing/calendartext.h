// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/calendarrules.h"

#include <QColor>
#include <QString>

namespace solnea {

// The shared calendar rules in Qt's types, for the preview and the printed page.

inline QString weekdayHeaderText(int column)
{
    const auto text = kWeekdayHeader[static_cast<std::size_t>(column - 1)];
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QString calendarTitleText(std::int32_t year, std::int32_t month)
{
    return QString::fromStdString(calendarTitle(year, month));
}

inline QColor paletteColour(int entry)
{
    const Rgb c = paletteRgb(entry);
    return QColor(c.r, c.g, c.b);
}

} // namespace solnea
