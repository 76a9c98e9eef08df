#include "qtprinter.h"

#include "japanesefont.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPrinterInfo>

#include <cmath>

namespace solnea {

namespace {

// Enough detail for a photograph on paper; more only makes the job bigger and slower.
constexpr double kPictureDotsPerInch = 300;

} // namespace

QtPrinterSurface::QtPrinterSurface(const QString &printerName, const QString &pdfPath)
    : m_printer(QPrinter::HighResolution)
{
    if (pdfPath.isEmpty()) {
        m_printer.setPrinterName(printerName);
    } else {
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setOutputFileName(pdfPath);
    }
    m_printer.setDocName(QStringLiteral("ソルネア"));
    m_printer.setFullPage(false);
    m_font.setFamily(calendarFontFamily());
}

QtPrinterSurface::~QtPrinterSurface()
{
    if (m_painter.isActive())
        m_painter.end();
}

QPainter &QtPrinterSurface::painter()
{
    if (m_ended)
        throw PrinterFailure("the document has already ended");
    if (m_couldNotStart || (!m_painter.isActive() && !m_painter.begin(&m_printer))) {
        m_couldNotStart = true; // no second attempt for every later step
        throw PrinterFailure("the printer could not start the document");
    }
    return m_painter;
}

double QtPrinterSurface::unitsPerInch() const
{
    return m_scaleMode == Points ? 72.0 : 1440.0;
}

double QtPrinterSurface::toDevice(double v) const
{
    return v * m_printer.resolution() / unitsPerInch();
}

double QtPrinterSurface::fromDevice(double v) const
{
    return v * unitsPerInch() / m_printer.resolution();
}

void QtPrinterSurface::setScaleMode(int mode)
{
    if (mode != Twips && mode != Points)
        throw PrinterFailure("unknown scale mode");
    m_scaleMode = mode;
}

void QtPrinterSurface::setOrientation(int orientation)
{
    if (orientation != Portrait && orientation != Landscape)
        throw PrinterFailure("unknown orientation");
    if (!m_printer.setPageOrientation(
            orientation == Portrait ? QPageLayout::Portrait : QPageLayout::Landscape))
        throw PrinterFailure("the printer refused the orientation");
}

double QtPrinterSurface::sheetWidth()
{
    return m_printer.pageLayout().fullRectPoints().width() * 20.0;
}

double QtPrinterSurface::sheetHeight()
{
    return m_printer.pageLayout().fullRectPoints().height() * 20.0;
}

double QtPrinterSurface::innerWidth()
{
    return m_printer.pageLayout().paintRect(QPageLayout::Point).width() * unitsPerInch() / 72.0;
}

double QtPrinterSurface::innerHeight()
{
    return m_printer.pageLayout().paintRect(QPageLayout::Point).height() * unitsPerInch() / 72.0;
}

void QtPrinterSurface::setFontName(const QString &name)
{
    // The calendar's Windows font is rarely installed here: the best Japanese Gothic stands in.
    m_font.setFamily(QFontDatabase::families().contains(name) ? name : calendarFontFamily());
    m_font.setStyleStrategy(QFont::NoFontMerging);
}

void QtPrinterSurface::setFontBold(bool bold)
{
    m_font.setBold(bold);
}

void QtPrinterSurface::setFontSize(double points)
{
    if (!(points > 0))
        throw PrinterFailure("invalid font size");
    m_font.setPointSizeF(points);
}

double QtPrinterSurface::textWidth(const QString &text)
{
    return fromDevice(QFontMetricsF(m_font, &m_printer).horizontalAdvance(text));
}

double QtPrinterSurface::textHeight(const QString &)
{
    return fromDevice(QFontMetricsF(m_font, &m_printer).height());
}

void QtPrinterSurface::printLine(const QString &text)
{
    QPainter &p = painter();
    p.setFont(m_font);
    p.setPen(m_colour);
    const QFontMetricsF metrics(m_font, &m_printer);
    p.drawText(QPointF(toDevice(m_x), toDevice(m_y) + metrics.ascent()), text);
    m_x = 0;
    m_y += fromDevice(metrics.height());
}

void QtPrinterSurface::drawCircle(double x, double y, double radius, const QColor &colour)
{
    QPainter &p = painter();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, m_drawWidth));
    p.setBrush(Qt::NoBrush);
    const double r = toDevice(radius);
    p.drawEllipse(QPointF(toDevice(x), toDevice(y)), r, r);
}

void QtPrinterSurface::paintPicture(const QImage &picture, double x, double y, double width, double height)
{
    if (picture.isNull())
        throw PrinterFailure("no picture");
    QPainter &p = painter();
    const QRectF target(toDevice(x), toDevice(y), toDevice(width), toDevice(height));
    // Scaled once to the detail the paper can show, so the job carries no more pixels than that.
    const QSize wanted(qMax(1, qRound(target.width() / m_printer.resolution() * kPictureDotsPerInch)),
        qMax(1, qRound(target.height() / m_printer.resolution() * kPictureDotsPerInch)));
    const QImage image = picture.width() > wanted.width() || picture.height() > wanted.height()
        ? picture.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        : picture;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, image);
}

void QtPrinterSurface::endDocument()
{
    if (m_couldNotStart)
        throw PrinterFailure("the printer could not start the document");
    if (m_ended || !m_painter.isActive())
        return; // nothing was drawn: no page
    m_ended = true;
    if (!m_painter.end() || m_printer.printerState() == QPrinter::Error)
        throw PrinterFailure("the printer refused the job");
}

std::unique_ptr<PrinterSurface> SystemPrinters::open(QString *problem)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull() || info.printerName().isEmpty()) {
        *problem = QStringLiteral(
            "プリンターが設定されていません。既定のプリンターを設定してから印刷して下さい。");
        return nullptr;
    }
    return std::make_unique<QtPrinterSurface>(info.printerName());
}

std::unique_ptr<PrinterSurface> PdfPrinter::open(QString *)
{
    return std::make_unique<QtPrinterSurface>(QString(), m_path);
}

} // namespace solnea
