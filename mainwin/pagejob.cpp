// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/pagejob.h"

#include "engine/monthtable.h"
#include "platform/printersurface.h"
#include "platform/qtprinter.h"
#include "print/pdfsaving.h"
#include "print/printcommand.h"

#include <memory>

namespace solnea {

// Carries one page to a printer or a PDF through the same draw(), so both outputs come from the
// same picture, look and date. The program state is held by reference and must outlive the job.
PageJob::PageJob(PictureHolder picture, ProgramState &state, const Page &page)
    : m_picture(std::move(picture))
    , m_state(state)
    , m_page(page)
{ }

bool PageJob::draw(PrinterSurface &surface)
{
    // A new table for each run, so nothing is carried over from an earlier drawing.
    MonthTable table;
    PrintCommand command(surface, m_picture, m_state, table);
    command.setLook(m_page.look);
    return command.run(m_page.kind, m_page.year, m_page.month);
}

// If no printer opens, problem holds whatever open() put there; a failed draw is worded here, so
// problem must not be null.
bool PageJob::print(PrinterFactory &printers, QString *problem)
{
    const std::unique_ptr<PrinterSurface> printer = printers.open(problem);
    if (!printer)
        return false;
    if (draw(*printer))
        return true;
    // Said as CUPS told it: held in the queue, not answering and refused are not the same.
    const auto *sent = dynamic_cast<const QtPrinterSurface *>(printer.get());
    *problem = sent && sent->jobOutcome()
        ? sent->jobOutcome()->words()
        : QStringLiteral("プリンターが印刷を受け付けませんでした。プリンターの状態を確かめてください。");
    return false;
}

bool PageJob::savePdf(const QString &path, QString *problem)
{
    return saveAsPdf(
        path, [this](PrinterSurface &pdf) { return draw(pdf); }, problem);
}

// Year 2025 and month 4 give カレンダー2025年4月.pdf; the month is not padded.
QString PageJob::pdfName() const
{
    return m_page.kind == CalendarKind::Year
        ? QStringLiteral("カレンダー%1年.pdf").arg(m_page.year)
        : QStringLiteral("カレンダー%1年%2月.pdf").arg(m_page.year).arg(m_page.month);
}

} // namespace solnea
