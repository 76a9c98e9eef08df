// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/joboutcome.h"

#include <QString>

#include <memory>

namespace solnea {

class PdfOutput;
class PrinterFactory;
class PrinterSurface;

// What a print job came to: the printer's (or the PDF's) outcome, and what the user is told when
// it did not go through.
struct JobResult {
    JobOutcome outcome;
    QString problem; // in Japanese; empty when the job went through
    bool ok() const { return problem.isEmpty(); }
};

// Where a print job's pages go, for the window and the command line alike: the printers' default
// queue, or a PDF by name through the one atomic writer (a temporary name the leftovers sweep
// knows, the umask's mode, synced), so a failed one never replaces an old file.
class PrintTarget
{
public:
    explicit PrintTarget(PrinterFactory &printers);
    explicit PrintTarget(const QString &pdf);
    ~PrintTarget();
    PrintTarget(const PrintTarget &) = delete;
    PrintTarget &operator=(const PrintTarget &) = delete;

    // The surface to draw on; null with *problem set when there is none.
    std::unique_ptr<PrinterSurface> open(QString *problem);
    bool isPdf() const { return !m_pdf.isEmpty(); }
    const QString &pdfPath() const { return m_pdf; }
    // After the document ended with outcome: the PDF becomes whole under its name.
    JobResult finish(const JobOutcome &outcome);

private:
    PrinterFactory *m_printers = nullptr;
    QString m_pdf;
    std::unique_ptr<PdfOutput> m_file;
};

} // namespace solnea
