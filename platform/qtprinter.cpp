#include "qtprinter.h"

#include "japanesefont.h"
#include "responsivewait.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace solnea {

namespace {

// Enough detail for a photograph on paper; more only makes the job bigger and slower.
constexpr double kPictureDotsPerInch = 300;
// The device of the page: positions, line widths and font metrics are counted in its dots.
constexpr int kDeviceDotsPerInch = 1200;
constexpr double kMarginPoints = 10;

bool hasBoldFace(const QString &family)
{
    const QStringList styles = QFontDatabase::styles(family);
    return std::any_of(styles.begin(), styles.end(),
        [&family](const QString &style) { return QFontDatabase::weight(family, style) >= QFont::DemiBold; });
}

} // namespace

QtPrinterSurface::QtPrinterSurface(const PrintQueue &queue, std::chrono::milliseconds jobLimit)
    : m_queue(queue)
    , m_jobLimit(jobLimit)
{
    m_document.open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(&m_document);
    // Qt's own margins unless the printer needs wider ones, as a printer's print dialog sets them.
    const QMarginsF m = queue.minimumMargins;
    const QMarginsF margins(qMax(kMarginPoints, m.left()), qMax(kMarginPoints, m.top()),
        qMax(kMarginPoints, m.right()), qMax(kMarginPoints, m.bottom()));
    m_writer->setPageLayout(QPageLayout(queue.pageSize, QPageLayout::Portrait, margins, QPageLayout::Point));
    m_writer->setResolution(kDeviceDotsPerInch);
    m_writer->setTitle(QStringLiteral("ソルネア"));
    m_font.setFamily(calendarFontFamily());
}

QtPrinterSurface::QtPrinterSurface(const QString &pdfPath)
    : m_writer(std::make_unique<QPdfWriter>(pdfPath))
{
    m_writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
        QMarginsF(kMarginPoints, kMarginPoints, kMarginPoints, kMarginPoints), QPageLayout::Point));
    m_writer->setResolution(kDeviceDotsPerInch);
    m_writer->setTitle(QStringLiteral("ソルネア"));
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
    if (m_couldNotStart || (!m_painter.isActive() && !m_painter.begin(m_writer.get()))) {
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
    return v * resolution() / unitsPerInch();
}

double QtPrinterSurface::fromDevice(double v) const
{
    return v * unitsPerInch() / resolution();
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
    if (!m_writer->setPageOrientation(
            orientation == Portrait ? QPageLayout::Portrait : QPageLayout::Landscape))
        throw PrinterFailure("the printer refused the orientation");
}

double QtPrinterSurface::sheetWidth()
{
    return pageLayout().fullRectPoints().width() * 20.0;
}

double QtPrinterSurface::sheetHeight()
{
    return pageLayout().fullRectPoints().height() * 20.0;
}

double QtPrinterSurface::innerWidth()
{
    return pageLayout().paintRect(QPageLayout::Point).width() * unitsPerInch() / 72.0;
}

double QtPrinterSurface::innerHeight()
{
    return pageLayout().paintRect(QPageLayout::Point).height() * unitsPerInch() / 72.0;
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
    return fromDevice(QFontMetricsF(m_font, m_writer.get()).horizontalAdvance(text));
}

double QtPrinterSurface::textHeight(const QString &)
{
    return fromDevice(QFontMetricsF(m_font, m_writer.get()).height());
}

void QtPrinterSurface::printLine(const QString &text)
{
    QPainter &p = painter();
    p.setFont(m_font);
    p.setPen(m_colour);
    const QFontMetricsF metrics(m_font, m_writer.get());
    const QPointF origin(toDevice(m_x), toDevice(m_y) + metrics.ascent());
    p.drawText(origin, text);
    if (m_font.bold() && !hasBoldFace(m_font.family()))
        embolden(p, origin, text);
    m_x = 0;
    m_y += fromDevice(metrics.height());
}

// The PDF embeds a font's own faces and never thickens one: a family without a bold face would
// print its bold text as regular. The outlines of such text are traced over it, a twenty-fourth
// of the em wide, as FreeType thickens it on the screen; the text itself stays text in the PDF.
void QtPrinterSurface::embolden(QPainter &p, QPointF origin, const QString &text)
{
    constexpr int kOutlinePixels = 1000; // outlines taken large, then scaled: no hinting shows
    const double em = m_font.pointSizeF() * resolution() / 72.0;
    QFont outlineFont = m_font;
    outlineFont.setPixelSize(kOutlinePixels);
    QPainterPath outline;
    outline.addText(QPointF(0, 0), outlineFont, text);
    const QPainterPath path = QTransform::fromTranslate(origin.x(), origin.y())
                                  .scale(em / kOutlinePixels, em / kOutlinePixels)
                                  .map(outline);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.strokePath(path, QPen(m_colour, em / 24, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.restore();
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
    const QSize wanted(qMax(1, qRound(target.width() / resolution() * kPictureDotsPerInch)),
        qMax(1, qRound(target.height() / resolution() * kPictureDotsPerInch)));
    const QImage image = picture.width() > wanted.width() || picture.height() > wanted.height()
        ? picture.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        : picture;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, image);
}

double QtPrinterSurface::resolution() const
{
    return m_writer->resolution();
}

QPageLayout QtPrinterSurface::pageLayout() const
{
    return m_writer->pageLayout();
}

void QtPrinterSurface::endDocument()
{
    if (m_couldNotStart)
        throw PrinterFailure("the printer could not start the document");
    if (m_ended || !m_painter.isActive())
        return; // nothing was drawn: no page
    m_ended = true;
    if (!m_painter.end())
        throw PrinterFailure("the document could not be finished");
    if (!m_queue)
        return;
    // The job goes out on a worker thread: a slow server never freezes the window meanwhile.
    const QByteArray pdf = m_document.data();
    const PrintQueue queue = *m_queue;
    const QString media = pageLayout().pageSize().key();
    const JobOutcome outcome = runWhileResponsive([queue, pdf, media, limit = m_jobLimit] {
        return CupsClient::printPdf(queue.name, pdf, QStringLiteral("ソルネア"), media, limit);
    });
    if (!outcome.accepted)
        throw PrinterFailure(outcome.reason.toStdString());
}

void QtPrinterSurface::newPage()
{
    painter(); // a document that could not start has no next page either
    if (!m_writer->newPage())
        throw PrinterFailure("the printer could not start a new page");
}

void QtPrinterSurface::setPaper(const QPageSize &paper)
{
    if (!m_writer->setPageSize(paper))
        throw PrinterFailure("the printer has no such paper");
}

void QtPrinterSurface::paintPage(const PagePainting &paint)
{
    QPainter &p = painter();
    const double dotsPerUnit = resolution() / 96.0;
    const QSizeF area = pageLayout().paintRect(QPageLayout::Point).size() * (96.0 / 72.0);
    p.save();
    p.scale(dotsPerUnit, dotsPerUnit);
    paint(p, area, dotsPerUnit);
    p.restore();
}

std::unique_ptr<PrinterSurface> SystemPrinters::open(QString *problem)
{
    const std::optional<PrintQueue> queue
        = runWhileResponsive([limit = m_limits.lookUp] { return CupsClient::defaultQueue(limit); });
    if (!queue) {
        *problem = QStringLiteral(
            "プリンターが設定されていません。既定のプリンターを設定してから印刷してください。");
        return nullptr;
    }
    return std::make_unique<QtPrinterSurface>(*queue, m_limits.job);
}

std::unique_ptr<PrinterSurface> PdfPrinter::open(QString *)
{
    return std::make_unique<QtPrinterSurface>(m_path);
}

} // namespace solnea
