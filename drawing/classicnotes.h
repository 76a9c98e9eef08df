// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/calendarlayout.h"
#include "drawing/legiblelayout.h"

#include <QRectF>
#include <QString>

#include <vector>

namespace solnea {

// A small note beside a day number of the classic month layout.
struct ClassicNote {
    QRectF box;
    QString text;
    double pixelSize = 0;
};

// The 六曜 (and 節気) of each day right of its number, in the room before the next column and
// clear of the number's circle; smaller where that room is narrow. labelSize measures a label.
std::vector<ClassicNote> layoutClassicNotes(const CalendarLayout &layout, int innerWidth,
    const DayNotes &notes, const TextMeasure &labelSize, const FontMeasure &measure);

} // namespace solnea
