// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/calendarstyle.h"
#include "drawing/fontmeasure.h"
#include "drawing/pagelayout.h"
#include "engine/monthtable.h"

#include <QImage>
#include <QSizeF>

#include <cstdint>

namespace solnea {

// The sheet a calendar is printed on, as the printer gives it for the orientation chosen.
struct PrintedSheet {
    QSizeF sheetTwips; // the whole sheet
    QSizeF innerPoints; // the printable area
    double dotsPerInch = 1200; // the device's dots: the unit of the page laid out
};

// The classic printed calendar: picture stretched over the whole sheet from the printable area's
// top-left, the calendar in the printer's font at 30 points (a month) or 23 (a year), positions
// counted in points and made whole as the printed calendar has always had them. The page is in
// the device's dots, from the printable area's top-left. measure: the device's font measure, in
// its dots. Without a picture the calendar is laid out alone; a month the engine cannot build
// keeps only its title, a year leaves such months out. table receives the month table (December
// for a year).
PageLayout layoutClassicPrintedPage(const PrintedSheet &sheet, CalendarKind kind, std::int32_t year,
    std::int32_t month, const CalendarLook &look, const QImage &picture, const FontMeasure &measure,
    MonthTable &table);

// The family the printed classic calendar asks for, or the Japanese Gothic standing in for it.
QString classicPrintFamily();

} // namespace solnea
