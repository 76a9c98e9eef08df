// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/calendarstyle.h"
#include "drawing/pagelayout.h"
#include "engine/monthtable.h"
#include "platform/screenmetrics.h"

#include <QFont>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <functional>
#include <optional>

namespace solnea {

class FaceFinder;

// The calendar as the preview window shows it over an area of pixels (the window's drawing area).
struct PreviewPageInput {
    CalendarKind kind = CalendarKind::Year;
    std::int32_t year = 0;
    std::int32_t month = 1;
    CalendarLook look;
    QSize area;
    Orientation orientation = Orientation::Landscape; // as the window's frame gave it
    ScreenMetrics screen; // the year layout spreads over the screen
    QImage picture;
    double devicePixelRatio = 1; // the legible look covers the area at the screen's own pixels
    const MonthNotes *notes = nullptr; // the month's 雑節, 行事 and events when the caller has them
    const FaceFinder *faces = nullptr; // the faces the legible look's cut keeps; not owned
};

// The classic look: the picture stretched over the area, the labels of the calendar font where
// the label array put them, circles beneath them and the small notes of --koyomi. The legible
// look: the picture covering the area, the calendar on panels. nullopt when the engine cannot
// build the calendar; table then stays as it was, else it holds the month shown, or December.
std::optional<PageLayout> layoutPreviewPage(const PreviewPageInput &input, MonthTable &table);

// The picture the preview window would show on a screen, drawn without any window: no
// decorations, a menu bar of kPreviewMenuBarHeight. pictureSize (the picture's own size) decides
// the shape; picture is asked for once, when the page needs it. orientation receives the
// calendar's. A null image when the engine cannot build the calendar. notes: the month's 雑節,
// 行事 and events when the caller has them (PreviewPageInput::notes).
QImage drawPreviewPicture(CalendarKind kind, std::int32_t year, std::int32_t month, const CalendarLook &look,
    const ScreenMetrics &screen, QSize pictureSize, const std::function<QImage()> &picture,
    Orientation *orientation, const MonthNotes *notes = nullptr, const FaceFinder *faces = nullptr);

// The classic preview's label font: 12 points at 96 dots per inch, bold, from the one Japanese font.
QFont classicPreviewFont();

} // namespace solnea
