// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/imprint.h"
#include "drawing/panelposition.h"
#include "engine/daynotes.h"

#include <QDate>
#include <QPointF>

#include <cstdint>
#include <optional>
#include <string_view>

namespace solnea {

// A year of twelve months, or one month.
enum class CalendarKind { Year, Month };

// How the last calendar was laid out: Portrait only for a one-month page of a tall picture.
enum class Orientation : std::int32_t { None = 0, Portrait = 1, Landscape = 2 };

// Classic: the calendar as it has always been drawn. Legible: a photo-covering picture with the
// calendar on panels sized to the area, readable over any photo. Wall: the photo across the top,
// the month on white paper below, as a printed wall calendar.
enum class CalendarStyle { Classic, Legible, Wall };

constexpr std::optional<CalendarStyle> calendarStyleFromName(std::string_view name)
{
    if (name == "classic")
        return CalendarStyle::Classic;
    if (name == "legible")
        return CalendarStyle::Legible;
    if (name == "wall")
        return CalendarStyle::Wall;
    return std::nullopt;
}

// The name the command line and the files spell a style by.
constexpr std::string_view calendarStyleName(CalendarStyle style)
{
    switch (style) {
    case CalendarStyle::Classic:
        return "classic";
    case CalendarStyle::Legible:
        return "legible";
    case CalendarStyle::Wall:
        break;
    }
    return "wall";
}

// What the user chose for every calendar the program draws.
struct CalendarLook {
    CalendarStyle style = CalendarStyle::Classic;
    bool era = false; // 和暦 in the titles
    bool koyomi = false; // 六曜, 二十四節気 (and 旧暦 in the legible style) in the month cells
    NoteGroups notes {}; // 雑節, 行事 and the user's events in the month cells (--notes); none by default
    PanelPosition position = PanelPosition::Auto; // where the wallpaper's calendar sits on the photo
    std::optional<QDate> today = std::nullopt; // marked in the legible look and the wallpaper where shown
    // Wall look, for customers abroad (--no-koyomi-holidays): no 暦注, holidays coloured, not named.
    bool abroad = false;
    ImprintBand imprint = {}; // wall look: a company's band at the foot of every page (名入れ)
    std::optional<QPointF> focus = std::nullopt; // the point of the photo every crop keeps (--focus)
};

} // namespace solnea
