// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/calendarstyle.h"
#include "drawing/pagelayout.h"

#include <QImage>
#include <QSizeF>

#include <cstdint>

namespace solnea {

class FaceFinder;
class PrinterSurface;

// The one-page month or year in the wall look, on a sheet of size (any unit: millimetres of
// paper, pixels of a screen; only its proportions count).
// The month's photo sits around the look's focus, else where faces finds people, else where its
// detail is.
PageLayout layoutWallPage(CalendarKind kind, QSizeF size, const CalendarLook &look, std::int32_t year,
    std::int32_t month, const QImage &picture, const FaceFinder *faces = nullptr);

// That page drawn into an image of size pixels.
QImage renderWallPage(CalendarKind kind, QSize size, const CalendarLook &look, std::int32_t year,
    std::int32_t month, const QImage &picture, const FaceFinder *faces = nullptr);

// A laid-out page on the printer's current sheet, which the layout spans edge to edge.
void paintOnSheet(PrinterSurface &printer, const PageLayout &layout);

// That page on the printer's sheet, portrait for a month and landscape for a year.
void printWallPage(PrinterSurface &printer, const QImage &picture, const CalendarLook &look,
    CalendarKind kind, std::int32_t year, std::int32_t month, const FaceFinder *faces = nullptr);

} // namespace solnea
