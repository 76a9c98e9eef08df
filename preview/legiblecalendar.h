#pragma once

#include "calendarstyle.h"
#include "legiblelayout.h"
#include "previewcommand.h"

#include <QImage>

#include <cstdint>
#include <optional>

class QPainter;

namespace solnea {

// The legible calendar of a year or a month over an area in layout units (1/96 inch on paper,
// pixels on a screen); the same for the preview, the wallpaper, render and print.
std::optional<LegibleLayout> layoutLegibleCalendar(
    CalendarKind kind, QSizeF area, std::int32_t year, std::int32_t month, const CalendarLook &look);

// Paints picture covering the layout's area and the calendar over it. pixels: how many picture
// pixels the area gets (its size on a screen, more on paper).
void paintLegibleCalendar(
    QPainter &painter, const QImage &picture, QSize pixels, const LegibleLayout &layout);

} // namespace solnea
