// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/calendarstyle.h"
#include "engine/monthtable.h"

#include <cstdint>

namespace solnea {

class PreviewWindowSlot;
class ScreenSource;
struct ProgramState;

// Whether the engine can build every month the calendar shows. December is the last month of a
// year: if it fits, every month does.
bool calendarFits(CalendarKind kind, std::int32_t year, std::int32_t month);

// Sizes the preview window and gives it the page of the calendar over the chosen picture, still
// hidden.
class PreviewCommand
{
public:
    PreviewCommand(
        PreviewWindowSlot &preview, const ScreenSource &screen, ProgramState &state, MonthTable &table);

    // The whole set-up; false, with the window untouched, when the engine cannot build the
    // calendar of that year and month.
    bool prepare(CalendarKind kind, std::int32_t year, std::int32_t month);
    // The look of the calendars prepare draws; the classic one until set.
    void setLook(const CalendarLook &look) { m_look = look; }

private:
    PreviewWindowSlot &m_preview;
    const ScreenSource &m_screen;
    ProgramState &m_state;
    MonthTable &m_table;
    CalendarLook m_look;
};

} // namespace solnea
