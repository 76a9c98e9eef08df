// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/calendar.h"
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

// The weekday column (1 Sunday .. 7 Saturday) of a date of year 1 or later, by the engine's count.
inline int weekdayColumn(std::int32_t year, std::int32_t month, std::int32_t day)
{
    return columnOfCode(weekdayCode(daysBefore(year, month) + day));
}

// "月曜日" for column 2.
inline QString weekdayNameText(int column)
{
    return weekdayHeaderText(column) + QStringLiteral("曜日");
}

// "2027年3月15日（月）", as every date the windows show is written.
inline QString dateText(std::int32_t year, std::int32_t month, std::int32_t day)
{
    return QStringLiteral("%1年%2月%3日（%4）")
        .arg(year)
        .arg(month)
        .arg(day)
        .arg(weekdayHeaderText(weekdayColumn(year, month, day)));
}

inline QColor paletteColour(int entry)
{
    const Rgb c = paletteRgb(entry);
    return QColor(c.r, c.g, c.b);
}

} // namespace solnea
