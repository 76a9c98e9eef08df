// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/cupsclient.h"
#include "platform/pdffinishing.h"
#include "platform/printersurface.h"

#include <QBuffer>
#include <QPainter>

#include <chrono>
#include <memory>
#include <optional>

class QPageLayout;
class QPdfWriter;

namespace solnea {

// The printer operations on Qt's PDF writer: a PDF file, or a PDF document that ending the
// document hands to a CUPS queue as one job. Nothing here talks to CUPS before that. Ending the
// document finishes the PDF, file or job alike (pdffinishing.h): its text reads as it is drawn.
class QtPrinterSurface final : public PrinterSurface
{
public:
    QtPrinterSurface(const PrintQueue &queue, std::chrono::milliseconds jobLimit, int copies = 1);
    explicit QtPrinterSurface(const QString &pdfPath);
    ~QtPrinterSurface() override;

    void setPaper(const QPageSize &paper) override;
    void setOrientation(int orientation) override;
    QPagedPaintDevice &device() override;
    QPainter &painter() override;
    void newPage() override;
    JobOutcome endDocument() override;
    void cancel() override;
    void setPageBoxes(const PdfPageBoxes &boxes) override { m_boxes = boxes; }

private:
    QPageLayout pageLayout() const;

    std::optional<PrintQueue> m_queue; // none: a PDF file
    QString m_pdfPath;
    std::optional<PdfPageBoxes> m_boxes;
    std::chrono::milliseconds m_jobLimit {0};
    QBuffer m_document;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    bool m_ended = false;
    bool m_couldNotStart = false;
    int m_copies = 1;
    int m_pages = 0; // begun so far
};

// How long the print server may take: a look-up that takes longer finds no printer, a job that
// takes longer is refused.
struct PrintServerLimits {
    std::chrono::milliseconds lookUp = std::chrono::seconds(3);
    std::chrono::milliseconds job = std::chrono::seconds(30);
};

// The CUPS queues: the default one, or the one the user chose in the print dialog, copies times.
class SystemPrinters final : public PrinterFactory
{
public:
    explicit SystemPrinters(PrintServerLimits limits = {}, QString queue = {}, int copies = 1)
        : m_limits(limits)
        , m_queue(std::move(queue))
        , m_copies(copies)
    { }
    std::unique_ptr<PrinterSurface> open(QString *problem) override;

private:
    PrintServerLimits m_limits;
    QString m_queue; // empty: the default
    int m_copies;
};

class PdfPrinter final : public PrinterFactory
{
public:
    explicit PdfPrinter(QString path)
        : m_path(std::move(path))
    { }
    std::unique_ptr<PrinterSurface> open(QString *problem) override;

private:
    QString m_path;
};

} // namespace solnea
