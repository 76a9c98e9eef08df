#pragma once

#include "cupsclient.h"
#include "printersurface.h"

#include <QBuffer>
#include <QFont>
#include <QPainter>

#include <chrono>
#include <memory>
#include <optional>

class QPageLayout;
class QPdfWriter;

namespace solnea {

// The printer operations on Qt's PDF writer: a PDF file, or a PDF document that ending the
// document hands to a CUPS queue as one job. Nothing here talks to CUPS before that.
class QtPrinterSurface final : public PrinterSurface
{
public:
    QtPrinterSurface(const PrintQueue &queue, std::chrono::milliseconds jobLimit);
    explicit QtPrinterSurface(const QString &pdfPath);
    ~QtPrinterSurface() override;

    void setScaleMode(int mode) override;
    void setOrientation(int orientation) override;
    double sheetWidth() override;
    double sheetHeight() override;
    double innerWidth() override;
    double innerHeight() override;
    void setFontName(const QString &name) override;
    void setFontBold(bool bold) override;
    void setFontSize(double points) override;
    double textWidth(const QString &text) override;
    double textHeight(const QString &text) override;
    void setCurrentX(double x) override { m_x = x; }
    void setCurrentY(double y) override { m_y = y; }
    double currentX() override { return m_x; }
    double currentY() override { return m_y; }
    void setForeColor(const QColor &colour) override { m_colour = colour; }
    void setDrawWidth(int devicePixels) override { m_drawWidth = devicePixels; }
    void printLine(const QString &text) override;
    void drawCircle(double x, double y, double radius, const QColor &colour) override;
    void paintPicture(const QImage &picture, double x, double y, double width, double height) override;
    void endDocument() override;
    void newPage() override;
    void paintPage(const PagePainting &paint) override;
    void setPaper(const QPageSize &paper) override;
    // What CUPS made of the job endDocument sent; none for a PDF file or before that.
    const std::optional<JobOutcome> &jobOutcome() const { return m_outcome; }

private:
    double unitsPerInch() const;
    double toDevice(double v) const; // scale unit -> device pixels
    double fromDevice(double v) const;
    QPainter &painter();
    void embolden(QPainter &p, QPointF origin, const QString &text);

    double resolution() const;
    QPageLayout pageLayout() const;

    std::optional<PrintQueue> m_queue; // none: a PDF file
    std::chrono::milliseconds m_jobLimit {0};
    QBuffer m_document;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    QFont m_font;
    int m_scaleMode = Twips;
    double m_x = 0;
    double m_y = 0;
    QColor m_colour = Qt::black;
    int m_drawWidth = 1;
    bool m_ended = false;
    bool m_couldNotStart = false;
    std::optional<JobOutcome> m_outcome;
};

// How long the print server may take: a look-up that takes longer finds no printer, a job that
// takes longer is refused.
struct PrintServerLimits {
    std::chrono::milliseconds lookUp = std::chrono::seconds(3);
    std::chrono::milliseconds job = std::chrono::seconds(30);
};

class SystemPrinters final : public PrinterFactory
{
public:
    explicit SystemPrinters(PrintServerLimits limits = {})
        : m_limits(limits)
    { }
    std::unique_ptr<PrinterSurface> open(QString *problem) override;

private:
    PrintServerLimits m_limits;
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
