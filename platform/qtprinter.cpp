// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qtprinter.h"

#include "platform/joboutcomemessage.h"
#include "platform/responsivewait.h"

#include <QPageLayout>
#include <QPdfWriter>

namespace solnea {

namespace {

// The device of the page: positions, line widths and font metrics are counted in its dots.
constexpr int kDeviceDotsPerInch = 1200;
// Ten points are about 3.5 mm: the least margin on a queue's page and the exact one in a PDF file.
constexpr double kMarginPoints = 10;

} // namespace

QtPrinterSurface::QtPrinterSurface(const PrintQueue &queue, std::chrono::milliseconds jobLimit, int copies)
    : m_queue(queue)
    , m_jobLimit(jobLimit)
    , m_copies(qMax(1, copies))
{
    m_document.open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(&m_document);
    // Qt's own margins unless the printer needs wider ones, as a printer's print dialog sets them.
    const QMarginsF m = queue.minimumMargins;
    // Each side is settled alone: a printer that needs 18 points left and 5 at the top gets 18 and
    // 10.
    const QMarginsF margins(qMax(kMarginPoints, m.left()), qMax(kMarginPoints, m.top()),
        qMax(kMarginPoints, m.right()), qMax(kMarginPoints, m.bottom()));
    m_writer->setPageLayout(QPageLayout(queue.pageSize, QPageLayout::Portrait, margins, QPageLayout::Point));
    m_writer->setResolution(kDeviceDotsPerInch);
    m_writer->setTitle(QStringLiteral("ソルネア"));
}

// Leaves m_queue empty, which is how endDocument() knows to finish a file instead of sending a
// job. The paper is A4 until setPaper() changes it.
QtPrinterSurface::QtPrinterSurface(const QString &pdfPath)
    : m_pdfPath(pdfPath)
    , m_writer(std::make_unique<QPdfWriter>(pdfPath))
{
    m_writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
        QMarginsF(kMarginPoints, kMarginPoints, kMarginPoints, kMarginPoints), QPageLayout::Point));
    m_writer->setResolution(kDeviceDotsPerInch);
    m_writer->setTitle(QStringLiteral("ソルネア"));
}

// A surface dropped in mid-document still has to end its painter while the writer it paints on
// exists. No job is sent from here.
QtPrinterSurface::~QtPrinterSurface()
{
    if (m_painter.isActive())
        m_painter.end();
}

// The document begins at the first request, so paper and orientation set before it apply to page
// one. Later calls return the same painter, and qMax leaves a higher page count alone.
QPainter &QtPrinterSurface::painter()
{
    if (m_ended)
        throw PrinterFailure("the document has already ended");
    if (m_couldNotStart || (!m_painter.isActive() && !m_painter.begin(m_writer.get()))) {
        m_couldNotStart = true; // no second attempt for every later step
        throw PrinterFailure("the printer could not start the document");
    }
    m_pages = qMax(m_pages, 1);
    return m_painter;
}

// Once drawing has begun, call this right before newPage(): Qt applies a changed layout to the
// next page, not to the one being painted.
void QtPrinterSurface::setOrientation(int orientation)
{
    if (orientation != Portrait && orientation != Landscape)
        throw PrinterFailure("unknown orientation");
    if (!m_writer->setPageOrientation(
            orientation == Portrait ? QPageLayout::Portrait : QPageLayout::Landscape))
        throw PrinterFailure("the printer refused the orientation");
}

QPagedPaintDevice &QtPrinterSurface::device()
{
    return *m_writer;
}

QPageLayout QtPrinterSurface::pageLayout() const
{
    return m_writer->pageLayout();
}

JobOutcome QtPrinterSurface::endDocument()
{
    using State = JobOutcome::State;
    const State done = m_queue ? State::Printing : State::Written;
    // Must come before the check for an inactive painter: a failed begin also leaves the painter
    // inactive and would otherwise be reported as done.
    if (m_couldNotStart)
        return JobOutcome::failed(State::Unfinished, QStringLiteral("印刷する文書を始められませんでした。"));
    if (m_ended || !m_painter.isActive())
        return JobOutcome::done(done); // nothing was drawn: no page
    m_ended = true;
    // Ending the painter makes Qt write the closing parts of the PDF, so neither the file nor the
    // buffer can be finished before this.
    if (!m_painter.end())
        return JobOutcome::failed(
            State::Unfinished, QStringLiteral("印刷する文書を仕上げられませんでした。"));
    QString problem;
    if (!m_queue) {
        // Written by Qt as it drew, so the pages never wait in memory beside the photos.
        if (!finishPdfFile(m_pdfPath, m_boxes, &problem))
            return JobOutcome::failed(State::Unfinished, problem);
        JobOutcome written = JobOutcome::done(done);
        written.pages = m_pages;
        return written;
    }
    const QByteArray pdf = finishedPdf(m_document.data(), m_boxes, &problem);
    // QBuffer ignores setData() while it is open, so it is closed first. Emptying it frees the raw
    // document before the wait for the print server.
    m_document.close();
    m_document.setData(QByteArray());
    if (pdf.isEmpty())
        return JobOutcome::failed(State::Unfinished, problem);
    // The job goes out on a worker thread: a slow server never freezes the window meanwhile.
    const PrintQueue queue = *m_queue;
    // Taken from the writer and not from the queue, so that a paper chosen with setPaper() is the
    // one the job asks for.
    const QString media = pageLayout().pageSize().key();
    JobOutcome outcome = runWhileResponsive([queue, pdf, media, limit = m_jobLimit, copies = m_copies] {
        return CupsClient::printPdf(
            queue.name, pdf, QStringLiteral("ソルネア"), media, limit, std::chrono::seconds(8), copies);
    });
    outcome.printer = queue.name;
    // Pages of one copy: three pages printed twice count as 3.
    outcome.pages = m_pages;
    return outcome;
}

// Setting m_ended makes later painter() and newPage() calls throw. The queue is reached only from
// endDocument(), so nothing has been sent yet.
void QtPrinterSurface::cancel()
{
    m_ended = true;
    if (m_painter.isActive())
        m_painter.end();
}

void QtPrinterSurface::newPage()
{
    // This also begins a document that has no page yet, so newPage() as the first call leaves the
    // count at 2: the first page, blank, and the new one.
    painter(); // a document that could not start has no next page either
    if (!m_writer->newPage())
        throw PrinterFailure("the printer could not start a new page");
    ++m_pages;
}

void QtPrinterSurface::setPaper(const QPageSize &paper)
{
    if (!m_writer->setPageSize(paper))
        throw PrinterFailure("the printer has no such paper");
}

std::unique_ptr<PrinterSurface> SystemPrinters::open(QString *problem)
{
    QueueLookup status = QueueLookup::Found;
    const std::optional<PrintQueue> queue
        = runWhileResponsive([limit = m_limits.lookUp, name = m_queue, &status] {
              return CupsClient::findQueue(name, limit, &status);
          });
    // problem is written only here, so the caller must pass a valid pointer and read it only when
    // the result is null.
    if (!queue) {
        *problem = queueLookupMessage(status, m_queue);
        return nullptr;
    }
    return std::make_unique<QtPrinterSurface>(*queue, m_limits.job, m_copies);
}

// Leaves the problem text untouched: a path that cannot be written shows only when the first
// painter() call throws.
std::unique_ptr<PrinterSurface> PdfPrinter::open(QString *)
{
    return std::make_unique<QtPrinterSurface>(m_path);
}

} // namespace solnea
