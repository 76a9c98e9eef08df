#pragma once

#include "calendarstyle.h"
#include "monthtable.h"

#include <cstdint>
#include <functional>

class QImage;

namespace solnea {

class PreviewWindowSlot;
class ScreenSource;
struct ProgramState;

enum class CalendarKind { Year, Month };

// Whether the engine can build every month the calendar shows. December is the last month of a
// year: if it fits, every month does.
bool calendarFits(CalendarKind kind, std::int32_t year, std::int32_t month);

// Sizes the preview window, paints the picture and lays the calendar out on it, still hidden.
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
    // For a picture still being read when prepare starts: the legible look needs only the picture's
    // size (in the holder) to set the window up, and takes the picture from here, once, when it
    // paints.
    void setPictureStillReading(std::function<QImage()> take) { m_stillReading = std::move(take); }

    void prepareMonthWindow();
    void prepareYearWindow();
    void showMonthCalendar(std::int32_t year, std::int32_t month);
    void showYearCalendar(std::int32_t year);
    void showLegibleCalendar(CalendarKind kind, std::int32_t year, std::int32_t month);

private:
    PreviewWindowSlot &m_preview;
    const ScreenSource &m_screen;
    ProgramState &m_state;
    MonthTable &m_table;
    CalendarLook m_look;
    std::function<QImage()> m_stillReading;
};

} // namespace solnea
