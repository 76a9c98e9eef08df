// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/monthtable.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace solnea {

// What every drawn calendar (preview and print, one month or twelve) has in common: the texts,
// the colours by day kind, which days get a circle, and how the days fall into week rows.

// Entries of the 16-colour palette the calendars use.
enum PaletteEntry : int {
    PaletteBlack = 0,
    PaletteBlue = 1,
    PaletteCyan = 3,
    PaletteRed = 4,
    PaletteLightGrey = 7
};

struct Rgb {
    int r, g, b;
};

constexpr Rgb paletteRgb(int index)
{
    constexpr std::array<Rgb, 16> palette = {{
        {0, 0, 0},
        {0, 0, 128},
        {0, 128, 0},
        {0, 128, 128},
        {128, 0, 0},
        {128, 0, 128},
        {128, 128, 0},
        {192, 192, 192},
        {128, 128, 128},
        {0, 0, 255},
        {0, 255, 0},
        {0, 255, 255},
        {255, 0, 0},
        {255, 0, 255},
        {255, 255, 0},
        {255, 255, 255},
    }};
    return palette[static_cast<std::size_t>(index & 15)];
}

// The weekday header, one character per column from Sunday.
inline constexpr std::array<std::string_view, 7> kWeekdayHeader = {"日", "月", "火", "水", "木", "金", "土"};

// "2011年7月": the numbers in decimal, no leading zeros or spaces.
inline std::string calendarTitle(std::int32_t year, std::int32_t month)
{
    return std::to_string(year) + "年" + std::to_string(month) + "月";
}

// Header column i (1 Sunday .. 7 Saturday): 日 red, 土 blue, the rest in the plain colour.
constexpr int headerColour(int column, int plain)
{
    return column == 1 ? PaletteRed : column == 7 ? PaletteBlue : plain;
}

// Sundays and holidays red with a circle, Saturdays blue, every other kind plain.
constexpr bool hasCircle(std::int32_t kind)
{
    return kind == KindSunday || kind == KindHoliday;
}

constexpr int dayColour(std::int32_t kind, int plain)
{
    return hasCircle(kind) ? PaletteRed : kind == KindSaturday ? PaletteBlue : plain;
}

// Week row of day d, counted from 1 below the header: the first row holds day 1 whatever its
// weekday, and each Sunday (kind 2) opens the next one.
constexpr int weekRow(const MonthTable &table, std::int32_t d)
{
    int row = table.dayKind[1] == KindSunday ? 0 : 1;
    for (std::int32_t k = 1; k <= d; ++k)
        row += table.dayKind[static_cast<std::size_t>(k)] == KindSunday ? 1 : 0;
    return row;
}

} // namespace solnea
