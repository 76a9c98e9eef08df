// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/calendarstyle.h"
#include "engine/monthtable.h"

#include <cstdint>

namespace solnea {

class PictureHolder;
class PrinterSurface;
struct PageLayout;
struct ProgramState;

// One press of 印刷: the sheet turned for the calendar, its page laid out over the picture and
// drawn on the printer, the document ended.
class PrintCommand
{
public:
    PrintCommand(
        PrinterSurface &printer, const PictureHolder &holder, ProgramState &state, MonthTable &table);

    // False when the printer did not take the job.
    bool run(CalendarKind kind, std::int32_t year, std::int32_t month);
    // The page of run without ending the document, for documents of several pages. A printer that
    // refuses to turn the sheet gets the page on the sheet it has.
    void drawPage(CalendarKind kind, std::int32_t year, std::int32_t month);
    // The look of the calendars drawn; the classic one until set.
    void setLook(const CalendarLook &look) { m_look = look; }

    // The page drawPage draws, laid out for the printer's sheet as it is now, in its dots.
    PageLayout layoutPage(CalendarKind kind, std::int32_t year, std::int32_t month);

private:
    PrinterSurface &m_printer;
    const PictureHolder &m_holder;
    ProgramState &m_state;
    MonthTable &m_table;
    CalendarLook m_look;
};

} // namespace solnea
