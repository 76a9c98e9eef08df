#include "twelvemonthcommand.h"

#include "calendar.h"
#include "pictureholder.h"
#include "printcommand.h"
#include "printersurface.h"
#include "programstate.h"

namespace solnea {

bool planFits(const TwelveMonthPlan &plan)
{
    const PlannedMonth last = plannedMonth(plan, 11);
    return monthFits(last.year, last.month) && (!plan.cover || monthFits(plan.year, 12));
}

TwelveMonthCommand::TwelveMonthCommand(PrinterSurface &printer, const TwelveMonthPlan &plan)
    : m_printer(printer)
    , m_plan(plan)
{ }

bool TwelveMonthCommand::run(const PictureSource &pictureOf)
{
    if (!planFits(m_plan))
        return false;
    ProgramState state;
    MonthTable table;
    bool first = true;
    bool complete = true;
    // Turning the sheet comes before the new page: setOrientation only reaches pages not yet begun.
    const auto page = [&](const QImage &picture, CalendarKind kind, std::int32_t year, std::int32_t month) {
        PictureHolder holder;
        holder.setPicture(picture);
        const bool portrait = kind == CalendarKind::Month && picture.height() > picture.width();
        try {
            if (!first) {
                m_printer.setOrientation(portrait ? PrinterSurface::Portrait : PrinterSurface::Landscape);
                m_printer.newPage();
            }
        } catch (const PrinterFailure &) {
            complete = false;
            return;
        }
        first = false;
        PrintCommand command(m_printer, holder, state, table);
        command.setLook(m_plan.look);
        command.drawPage(kind, year, month);
    };

    for (int i = 0; i < 12 && complete; ++i) {
        const QImage picture = pictureOf(i);
        if (picture.isNull()) {
            complete = false;
            break;
        }
        if (i == 0 && m_plan.cover)
            page(picture, CalendarKind::Year, m_plan.year, 1);
        const PlannedMonth m = plannedMonth(m_plan, i);
        page(picture, CalendarKind::Month, m.year, m.month);
    }
    try {
        m_printer.endDocument();
    } catch (const PrinterFailure &) {
        return false;
    }
    return complete;
}

} // namespace solnea
