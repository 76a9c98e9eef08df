// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/calendarrequest.h"
#include "engine/monthtable.h"
#include "platform/joboutcome.h"

#include <cstdint>

namespace solnea {

class FaceFinder;

class PrinterSurface;
struct PageLayout;

// One press of 印刷: the sheet turned for the calendar, its page laid out over the picture and
// drawn on the printer, the document ended.
class PrintCommand
{
public:
    // faces: who the photo's cut keeps; not owned, none without.
    PrintCommand(PrinterSurface &printer, CalendarRequest request, MonthTable &table,
        const FaceFinder *faces = nullptr);

    // The page, then the document ended: what the printer made of it.
    JobOutcome run();
    // The page of run without ending the document, for documents of several pages. A printer that
    // refuses to turn the sheet gets the page on the sheet it has.
    void drawPage();

    // The page drawPage draws, laid out for the printer's sheet as it is now, in its dots.
    PageLayout layoutPage();

private:
    PrinterSurface &m_printer;
    CalendarRequest m_request;
    MonthTable &m_table;
    const FaceFinder *m_faces;
};

} // namespace solnea
