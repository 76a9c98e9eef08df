// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/printtarget.h"

#include "platform/qtprinter.h"
#include "print/pdfoutput.h"

#include <QString>

namespace solnea {

PrintTarget::PrintTarget(std::string pdf)
    : m_pdf(std::move(pdf))
{ }

PrintTarget::~PrintTarget() = default;

std::unique_ptr<PrinterSurface> PrintTarget::open(std::string *problem)
{
    if (isPdf()) {
        m_file = std::make_unique<PdfOutput>(m_pdf);
        if (!m_file->open(problem))
            return nullptr;
        m_factory = std::make_unique<PdfPrinter>(m_file->writerPath());
    } else {
        m_factory = std::make_unique<SystemPrinters>();
    }
    QString refused;
    std::unique_ptr<PrinterSurface> surface = m_factory->open(&refused);
    if (!surface)
        *problem = refused.toStdString();
    m_surface = dynamic_cast<QtPrinterSurface *>(surface.get());
    return surface;
}

void PrintTarget::setPageBoxes(const PdfPageBoxes &boxes)
{
    if (m_surface)
        m_surface->setPageBoxes(boxes);
}

bool PrintTarget::finish(std::string *problem)
{
    return !m_file || m_file->commit(problem);
}

std::string PrintTarget::refusal() const
{
    if (isPdf())
        return "PDF を書き込めません: " + m_pdf;
    // Said as CUPS told it: held in the queue, not answering and refused are not the same.
    if (m_surface && m_surface->jobOutcome())
        return m_surface->jobOutcome()->words().toStdString();
    return "プリンターが印刷を受け付けませんでした";
}

std::string PrintTarget::done() const
{
    return isPdf() ? m_pdf : "印刷しました";
}

} // namespace solnea
