// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/printtarget.h"

#include "platform/joboutcomemessage.h"
#include "platform/qtprinter.h"
#include "print/pdfoutput.h"

#include <QDir>

namespace solnea {

// Sends a job to a printer or, when m_pdf is set, to a PDF. For a PDF, open creates m_file and
// lets the PDF printer write to its writer path; finish, called once the document has ended,
// commits that file only if the outcome was accepted. The target must therefore live from open
// until finish.
PrintTarget::PrintTarget(PrinterFactory &printers)
    : m_printers(&printers)
{ }

PrintTarget::PrintTarget(const QString &pdf)
    : m_pdf(pdf)
{ }

PrintTarget::~PrintTarget() = default;

std::unique_ptr<PrinterSurface> PrintTarget::open(QString *problem)
{
    if (!isPdf())
        return m_printers->open(problem);
    m_file = std::make_unique<PdfOutput>(m_pdf);
    if (!m_file->open(problem))
        return nullptr;
    return PdfPrinter(m_file->writerPath()).open(problem);
}

JobResult PrintTarget::finish(const JobOutcome &outcome)
{
    JobResult result {outcome, QString()};
    if (!outcome.accepted) {
        // Said as the printer told it: held in the queue, not answering and refused are not the same.
        result.problem = isPdf() && outcome.state != JobOutcome::State::Unfinished
            ? QStringLiteral("PDF を書き込めません: %1").arg(QDir::toNativeSeparators(m_pdf))
            : jobOutcomeMessage(outcome);
        return result;
    }
    // ok() looks only at problem, so a message left there by commit turns an accepted outcome into
    // a failed job.
    if (m_file)
        m_file->commit(&result.problem);
    return result;
}

} // namespace solnea
