// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/fontmeasure.h"
#include "drawing/pagelayout.h"

#include <QRectF>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace solnea {

// Colours by meaning; the panel behind a text decides the shade.
enum class Ink : std::uint8_t { Plain, Title, Red, Blue };

struct LegibleText {
    QRectF box; // the measured text, where it is drawn
    QString text;
    double pixelSize = 0;
    bool bold = false;
    Ink ink = Ink::Plain;
    TextRole role = TextRole::Day;
    int panel = 0; // index into LegibleLayout::panels
};

// The holiday mark: a ring centred on its day number, inside the day's cell.
struct LegibleRing {
    QPointF centre;
    double radius = 0;
    double penWidth = 1;
    QRectF cell;
    int panel = 0;
};

// The legible calendar over an area: translucent panels, the texts on them and the rings.
struct LegibleLayout {
    QRectF area;
    std::vector<QRectF> panels;
    std::vector<LegibleText> texts;
    std::vector<LegibleRing> rings;
};

// The small texts of a day: its 六曜, the 節気 on its day, the 旧暦 date; each may be empty. extras:
// its 雑節, 行事 and events (daynotes.h), shortened with an ellipsis where the cell is too narrow.
struct DayNote {
    QString rokuyo;
    QString term;
    QString lunar;
    QStringList extras;
};
using DayNotes = std::array<DayNote, 32>; // index 1..31

// One month. The panel takes the lower part of the area; each holiday names itself in its cell.
// nullopt when the engine cannot build the month.
std::optional<LegibleLayout> layoutLegibleMonth(QSizeF area, std::int32_t year, std::int32_t month, bool era,
    const DayNotes *notes, const FontMeasure &measure);

// Twelve months, 4 x 3 on a wide area and 3 x 4 on a tall one, under a title panel.
std::optional<LegibleLayout> layoutLegibleYear(
    QSizeF area, std::int32_t year, bool era, const FontMeasure &measure);

} // namespace solnea
