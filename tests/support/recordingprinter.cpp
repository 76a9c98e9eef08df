// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/recordingprinter.h"

#include <QPageLayout>
#include <QPdfWriter>

namespace solnea {

// Records the printing calls of a job while its pages are drawn into a PDF in memory. The
// operations a test can make fail pass through call, which logs them and throws when a scripted
// failure is due, before any state changes. The painter starts on first use, and endDocument or
// cancel ends it, which completes the PDF. RecordingPrinters keeps each surface and gives the job
// a thin forwarding handle, so the record outlasts the job.
RecordingPrinterSurface::RecordingPrinterSurface()
{
    m_document.open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(&m_document);
    m_writer->setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18), QPageLayout::Point));
}

RecordingPrinterSurface::~RecordingPrinterSurface()
{
    if (m_painter.isActive())
        m_painter.end();
}

void RecordingPrinterSurface::failOn(const QString &operation, int n)
{
    m_failing = operation;
    m_failingAt = n;
}

// Logged and counted before the check, so a failed call shows in operations too. After
// failOn("newPage", 2) the first newPage passes and the second throws.
void RecordingPrinterSurface::call(const QString &operation)
{
    operations.append(operation);
    const int count = ++m_counts[operation];
    if (operation == m_failing && (m_failingAt == 0 || m_failingAt == count))
        throw PrinterFailure(operation.toStdString());
}

void RecordingPrinterSurface::setPaper(const QPageSize &size)
{
    call("setPaper");
    m_writer->setPageSize(size);
    paper = size.key();
}

void RecordingPrinterSurface::setOrientation(int o)
{
    call("setOrientation");
    m_writer->setPageOrientation(o == Portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    orientation = o;
}

QPagedPaintDevice &RecordingPrinterSurface::device()
{
    return *m_writer;
}

QPainter &RecordingPrinterSurface::painter()
{
    // A begin that throws leaves the painter inactive, so the next use tries again and counts as
    // another begin.
    if (!m_painter.isActive()) {
        call("begin");
        m_painter.begin(m_writer.get());
        pageOrientations.push_back(orientation);
    }
    return m_painter;
}

void RecordingPrinterSurface::newPage()
{
    call("newPage");
    // Begins the document if nothing was drawn yet, so the blank first page exists before the
    // break.
    painter();
    m_writer->newPage();
    ++newPages;
    pageOrientations.push_back(orientation);
}

JobOutcome RecordingPrinterSurface::endDocument()
{
    // The scripted failure becomes an outcome here instead of leaving as an exception; the painter
    // then stays active.
    try {
        call("endDocument");
    } catch (const PrinterFailure &failure) {
        return JobOutcome::failed(JobOutcome::State::Refused, QString::fromStdString(failure.what()));
    }
    if (m_painter.isActive())
        m_painter.end();
    ++pagesEnded;
    return outcome;
}

void RecordingPrinterSurface::cancel()
{
    call("cancel");
    if (m_painter.isActive())
        m_painter.end();
    cancelled = true;
}

namespace {

// The job's handle on a page the factory keeps.
class KeptPage final : public PrinterSurface
{
public:
    explicit KeptPage(RecordingPrinterSurface &page)
        : m_page(page)
    { }
    void setPaper(const QPageSize &paper) override { m_page.setPaper(paper); }
    void setOrientation(int orientation) override { m_page.setOrientation(orientation); }
    QPagedPaintDevice &device() override { return m_page.device(); }
    QPainter &painter() override { return m_page.painter(); }
    void newPage() override { m_page.newPage(); }
    void setPageBoxes(const PdfPageBoxes &boxes) override { m_page.setPageBoxes(boxes); }
    JobOutcome endDocument() override { return m_page.endDocument(); }
    void cancel() override { m_page.cancel(); }

private:
    // Belongs to RecordingPrinters, which must outlive this handle; the page is on the heap, so
    // growth of the pages vector does not move it.
    RecordingPrinterSurface &m_page;
};

} // namespace

std::unique_ptr<PrinterSurface> RecordingPrinters::open(QString *problem)
{
    if (!refusal.isEmpty()) {
        *problem = refusal;
        return nullptr;
    }
    ++opened;
    pages.push_back(std::make_unique<RecordingPrinterSurface>());
    // Copied at opening: a later change of the factory's outcome reaches only later jobs.
    pages.back()->outcome = outcome;
    return std::make_unique<KeptPage>(*pages.back());
}

} // namespace solnea
