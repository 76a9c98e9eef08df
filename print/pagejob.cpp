// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/pagejob.h"

#include "drawing/calendarrequest.h"
#include "engine/monthtable.h"
#include "platform/printersurface.h"
#include "print/printcommand.h"

#include <memory>

namespace solnea {

// Prints one calendar page through a PrintTarget and suggests a file name for its PDF. The target
// is opened first, and without a printer the job ends there, with finish() not called. Otherwise
// the result of PrintCommand goes through finish() while the surface still exists.
JobResult printPage(const CalendarRequest &request, PrintTarget &target, const FaceFinder *faces)
{
    QString problem;
    const std::unique_ptr<PrinterSurface> printer = target.open(&problem);
    if (!printer)
        return {JobOutcome::failed(JobOutcome::State::NoServer), problem};
    MonthTable table;
    return target.finish(PrintCommand(*printer, request, table, faces).run());
}

QString pagePdfName(const CalendarRequest &request)
{
    return request.kind == CalendarKind::Year
        ? QStringLiteral("カレンダー%1年.pdf").arg(request.year)
        : QStringLiteral("カレンダー%1年%2月.pdf").arg(request.year).arg(request.month);
}

} // namespace solnea
