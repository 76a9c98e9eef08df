#pragma once

#include "calendarstyle.h"
#include "monthtable.h"
#include "previewcommand.h"

#include <QString>

#include <cstdint>

namespace solnea {

class PictureHolder;
class PrinterSurface;
struct ProgramState;

// One press of 印刷: the page set up with the picture over the whole sheet, the calendar drawn
// on it, the document ended. A failing step is skipped and the rest still runs.
class PrintCommand
{
public:
    PrintCommand(
        PrinterSurface &printer, const PictureHolder &holder, ProgramState &state, MonthTable &table);

    // False when the printer did not take the job.
    bool run(CalendarKind kind, std::int32_t year, std::int32_t month);
    // The page of run without ending the document, for documents of several pages.
    void drawPage(CalendarKind kind, std::int32_t year, std::int32_t month);
    // The look of the calendars drawn; the classic one until set.
    void setLook(const CalendarLook &look) { m_look = look; }

    void setUpMonthPage();
    void setUpYearPage();
    void printMonthCalendar(std::int32_t year, std::int32_t month);
    void printYearCalendar(std::int32_t year);
    void printLegiblePage(CalendarKind kind, std::int32_t year, std::int32_t month);

private:
    // A 六曜 in small type on a day's line, in the classic look.
    void printNote(double x, double lineTop, double lineHeight, const QString &text);

private:
    PrinterSurface &m_printer;
    const PictureHolder &m_holder;
    ProgramState &m_state;
    MonthTable &m_table;
    CalendarLook m_look;
};

} // namespace solnea
