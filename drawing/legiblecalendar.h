// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/calendarstyle.h"
#include "drawing/legiblelayout.h"
#include "drawing/pagelayout.h"

#include <QImage>

#include <cstdint>
#include <optional>

namespace solnea {

class FaceFinder;

// The legible calendar of a year or a month over an area in layout units (1/96 inch on paper,
// pixels on a screen); the same for the preview, the wallpaper, render and print.
// look.notes puts 雑節 and 行事 in the month's cells; the user's events come in notes, which then
// stands for all three groups (notesOfMonth with addEventNotes).
std::optional<LegibleLayout> layoutLegibleCalendar(CalendarKind kind, QSizeF area, std::int32_t year,
    std::int32_t month, const CalendarLook &look, const MonthNotes *notes = nullptr);

// The page of that calendar: picture covering the layout's area, the panels toned from what lies
// under them, the rings and texts in the inks that keep their contrast there. pixels: how many
// picture pixels the area gets (its size on a screen, more on paper).
// position: where a one-month panel goes over the photo (Bottom keeps it where the layout put it;
// Auto: the calm place of the photo's detail); the photo itself is cut where its detail is.
// Today's place in a legible layout: its panel (0 for a month, the month's number in a year) and day.
struct LegibleToday {
    int panel = -1; // none
    int day = 0;
};
LegibleToday legibleToday(
    CalendarKind kind, std::int32_t year, std::int32_t month, const std::optional<QDate> &today);

// faces: who the cut keeps and the panel leaves free (none without); focus: the point kept.
PageLayout legiblePage(const LegibleLayout &layout, const QImage &picture, QSize pixels,
    PanelPosition position = PanelPosition::Bottom, LegibleToday today = {},
    const FaceFinder *faces = nullptr, std::optional<QPointF> focus = {});

} // namespace solnea
