// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/pdffinishing.h"
#include "platform/printersurface.h"

#include <QBuffer>
#include <QMap>
#include <QPainter>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QPdfWriter;

namespace solnea {

// A printer that writes down what is asked of it, on an A4 sheet with quarter-inch margins; the
// pages go into a PDF in memory. It can be told to fail an operation.
class RecordingPrinterSurface final : public PrinterSurface
{
public:
    RecordingPrinterSurface();
    ~RecordingPrinterSurface() override;

    // Fail the n-th call (1-based) of the named operation, or every call when n is 0.
    void failOn(const QString &operation, int n = 0);

    void setPaper(const QPageSize &paper) override;
    void setOrientation(int orientation) override;
    QPagedPaintDevice &device() override;
    QPainter &painter() override; // recorded as "begin" when it starts the document
    void newPage() override;
    void setPageBoxes(const PdfPageBoxes &boxes) override { pageBoxes = boxes; }
    // The outcome set below, or Refused when endDocument was told to fail.
    JobOutcome endDocument() override;
    void cancel() override;

    QStringList operations; // every call, in order
    int orientation = Portrait;
    int pagesEnded = 0;
    bool cancelled = false;
    int newPages = 0;
    std::vector<int> pageOrientations; // the orientation of each page begun
    QString paper; // the name of the paper set, empty for the default
    std::optional<PdfPageBoxes> pageBoxes;
    JobOutcome outcome = JobOutcome::done(JobOutcome::State::Printing); // what endDocument tells
    QByteArray document() const { return m_document.data(); } // once ended

private:
    void call(const QString &operation);

    QString m_failing;
    int m_failingAt = 0;
    QMap<QString, int> m_counts;
    QBuffer m_document;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
};

// Hands out a fresh recording page for every job and keeps each, so a test reads what a job that
// is over asked of its printer; each document ends with outcome.
class RecordingPrinters final : public PrinterFactory
{
public:
    std::unique_ptr<PrinterSurface> open(QString *problem) override;

    int opened = 0;
    QString refusal; // not empty: there is no printer, and this is why
    JobOutcome outcome = JobOutcome::done(JobOutcome::State::Printing);
    std::vector<std::unique_ptr<RecordingPrinterSurface>> pages;
};

} // namespace solnea
