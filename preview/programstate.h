// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/calendarstyle.h"

#include <cstdint>

namespace solnea {

// The calendar the preview shows: 壁紙に設定 draws the same one at the screen's own pixels.
struct ShownCalendar {
    bool twelveMonths = false;
    std::int32_t year = 0; // 0: none shown yet
    std::int32_t month = 1;
    bool era = false;
    bool koyomi = false;
    NoteGroups notes {}; // in the month's cells where the look has room for them
    CalendarStyle style = CalendarStyle::Classic;
};

// The values the windows share for the whole run.
struct ProgramState {
    Orientation orientation = Orientation::None;
    ShownCalendar shown;
};

} // namespace solnea
