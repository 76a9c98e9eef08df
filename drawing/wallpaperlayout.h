// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/calendarstyle.h"
#include "drawing/fontmeasure.h"
#include "drawing/pagelayout.h"
#include "drawing/panelposition.h"
#include "engine/daynotes.h"

#include <QDate>
#include <QRect>

#include <cstdint>
#include <optional>

namespace solnea {

class DetailMap;

// A desktop's calendar: what it shows and the screen it goes on.
struct WallpaperPage {
    QSize screen; // device pixels: the page's size
    double pixelRatio = 1; // device pixels to the desktop's pixel (HiDPI)
    CalendarStyle style = CalendarStyle::Legible; // classic: the preview's calendar, else one panel
    QRect available; // what panels, docks and task bars leave free, relative to the screen; empty: all
    QRectF icons; // where the desktop keeps its icons, in pixels; empty: none
    PanelPosition position = PanelPosition::Auto;
    bool twelveMonths = false; // the year, else one month
    std::int32_t year = 0;
    std::int32_t month = 1;
    bool era = false; // 和暦 in the title
    bool koyomi = false; // 六曜 and 二十四節気 (旧暦 on each lunar month's first day) in the cells
    bool mondayFirst = false;
    int weekRows = 5; // the month's week rows: 5, the sixth week sharing the fifth row's cells, or 6
    std::optional<QDate> today; // marked where the calendar shows it
    MonthNotes notes; // 雑節, 行事 and the user's events under the month's days; none at dayCount 0
    QString family; // the calendar's font
};

struct WallpaperLayout {
    PageLayout page;
    PanelPosition position = PanelPosition::BottomRight; // where the panel went
    QRectF panel;
    bool darkPanel = false;
};

// The photo covers the whole screen, cut to its proportions where it keeps the most detail; the
// calendar sits on one translucent panel inside the free area, in the chosen place or the calmest,
// light or dark by the photo under it so that every text keeps a contrast of 4.5:1. Sizes follow
// the screen's height with floors that keep the smallest text readable. nullopt when the engine
// cannot build a month of it.
std::optional<WallpaperLayout> layoutWallpaper(
    const WallpaperPage &page, const QImage &photo, const DetailMap &detail, const FontMeasure &measure);

} // namespace solnea
