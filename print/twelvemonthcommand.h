#pragma once

#include "calendarstyle.h"

#include <QImage>

#include <cstdint>
#include <functional>

namespace solnea {

class PrinterSurface;

// A wall calendar of twelve month pages from a start month on, with an optional year page first.
struct TwelveMonthPlan {
    std::int32_t year = 0;
    std::int32_t startMonth = 1; // 4 for a fiscal year: April to March of the next year
    bool cover = false; // the year layout of year over the first month's picture
    CalendarLook look;
};

struct PlannedMonth {
    std::int32_t year;
    std::int32_t month;
};

// Page i (0..11) of the months: from the start month on into the next year.
constexpr PlannedMonth plannedMonth(const TwelveMonthPlan &plan, int i)
{
    const int index = plan.startMonth - 1 + i; // 0..22
    return {plan.year + index / 12, index % 12 + 1};
}

// Whether the engine can build every page of the plan.
bool planFits(const TwelveMonthPlan &plan);

// Prints the plan as one document. pictureOf(i) gives month i's picture (0..11), asked for in
// order, each once; a null picture stops the job. Each page turns to its picture as a one-page
// month does; the year page lies landscape.
class TwelveMonthCommand
{
public:
    using PictureSource = std::function<QImage(int month)>;

    TwelveMonthCommand(PrinterSurface &printer, const TwelveMonthPlan &plan);

    // False, after what was drawn, when a picture is missing or the printer did not take the job.
    bool run(const PictureSource &pictureOf);

private:
    PrinterSurface &m_printer;
    TwelveMonthPlan m_plan;
};

} // namespace solnea
