// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/calendarstyle.h"
#include "engine/monthtable.h"
#include "platform/screenmetrics.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace solnea {

// The size a caption takes in the calendar font: what a label of the classic preview grows to.
using TextMeasure = std::function<QSize(const QString &)>;

// One label of the classic preview, numbered as its label elements always were. A label is as
// large as its caption and keeps its left edge, so topLeft is where it is placed and where it
// stays.
struct LabelPlacement {
    int index = 0;
    QPoint topLeft;
    QString caption;
    int colour = 0; // palette entry
};

struct CirclePlacement {
    QPoint centre;
    int radius = 9;
    int colour = 0;
};

// What a classic calendar puts on the preview: how many label elements it numbers (1 up to
// elementCount), where each shown one goes, and the circles drawn beneath them.
struct CalendarLayout {
    int elementCount = 0;
    std::vector<LabelPlacement> labels;
    std::vector<CirclePlacement> circles;
};

// One month over an inner area of scaleWidth x scaleHeight. table receives the month table.
// nullopt when the engine cannot build the month (a year past its limit).
std::optional<CalendarLayout> layoutMonthCalendar(int scaleWidth, int scaleHeight, Orientation orientation,
    std::int32_t year, std::int32_t month, const TextMeasure &measure, MonthTable &table);

// Twelve months over the screen; cell is the template label's stored box. table ends with December.
std::optional<CalendarLayout> layoutYearCalendar(
    const ScreenMetrics &screen, QSize cell, std::int32_t year, MonthTable &table);

// The circle round day d of a label whose top-left corner ends up at labelTopLeft.
CirclePlacement dayCircle(QPoint labelTopLeft, std::int32_t d);

} // namespace solnea
