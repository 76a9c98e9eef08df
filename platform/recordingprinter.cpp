/*
 * Stands in for a printer by keeping each drawing step in public lists and answering measurements
 * with plain arithmetic instead of a real font. Every operation first goes through call(), which
 * logs the name and may throw; only then does it change state or record anything, so a failed step
 * leaves no trace but its log entry. Font, colour, pen width and position persist between calls
 * and are copied into each text or circle as it is drawn. The scale mode decides the unit of inner
 * sizes and text measures, so it has to be set before they are asked for.
 */
#include "recordingprinter.h"

#include <QPageSize>
#include <QPainter>

namespace solnea {

namespace {
// A4 in twips and a quarter inch (360 twips) of margin on every side.
constexpr double kShortSide = 11906;
constexpr double kLongSide = 16838;
constexpr double kMargin = 360;
} // namespace

void RecordingPrinterSurface::failOn(const QString &operation, int n)
{
    // One failure is armed at a time, and a new call replaces it. Counts are not reset here, so n
    // counts from the creation of the printer: after two newPage calls, the next one is number 3.
    m_failing = operation;
    m_failingAt = n;
}

void RecordingPrinterSurface::call(const QString &operation)
{
    operations.append(operation);
    // The count starts at 0 for a name not seen before, so the first call is number 1, and failing
    // calls count too.
    const int count = ++m_counts[operation];
    if (operation == m_failing && (m_failingAt == 0 || m_failingAt == count))
        throw PrinterFailure(operation.toStdString());
}

void RecordingPrinterSurface::setScaleMode(int mode)
{
    call("setScaleMode");
    scaleMode = mode;
}

void RecordingPrinterSurface::setOrientation(int o)
{
    call("setOrientation");
    orientation = o;
}

double RecordingPrinterSurface::sheetWidth()
{
    call("sheetWidth");
    return orientation == Portrait ? kShortSide : kLongSide;
}

double RecordingPrinterSurface::sheetHeight()
{
    call("sheetHeight");
    return orientation == Portrait ? kLongSide : kShortSide;
}

double RecordingPrinterSurface::innerWidth()
{
    call("innerWidth");
    // Portrait gives 11906 - 720 = 11186 twips, or 559.3 in points. The sheet sizes above stay in
    // twips in either mode.
    return ((orientation == Portrait ? kShortSide : kLongSide) - 2 * kMargin) * perTwip();
}

double RecordingPrinterSurface::innerHeight()
{
    call("innerHeight");
    return ((orientation == Portrait ? kLongSide : kShortSide) - 2 * kMargin) * perTwip();
}

void RecordingPrinterSurface::setFontName(const QString &name)
{
    call("setFontName");
    m_font = name;
}

void RecordingPrinterSurface::setFontBold(bool bold)
{
    call("setFontBold");
    m_bold = bold;
}

void RecordingPrinterSurface::setFontSize(double points)
{
    call("setFontSize");
    m_size = points;
}

double RecordingPrinterSurface::textWidth(const QString &text)
{
    call("textWidth");
    double w = 0;
    for (QChar c : text)
        w += c.unicode() < 128 ? m_size / 2 : m_size;
    // Two ASCII letters at size 12 make 12 points, so 240.3 in twips or 12.015 in points.
    return w * 20 * perTwip() + 0.3 * perTwip(); // a fraction, so the floors matter
}

double RecordingPrinterSurface::textHeight(const QString &)
{
    call("textHeight");
    return m_size * 1.25 * 20 * perTwip() + 0.4 * perTwip();
}

void RecordingPrinterSurface::setCurrentX(double x)
{
    call("setCurrentX");
    m_x = x;
}

void RecordingPrinterSurface::setCurrentY(double y)
{
    call("setCurrentY");
    m_y = y;
}

double RecordingPrinterSurface::currentX()
{
    call("currentX");
    return m_x;
}

double RecordingPrinterSurface::currentY()
{
    call("currentY");
    return m_y;
}

void RecordingPrinterSurface::setForeColor(const QColor &colour)
{
    call("setForeColor");
    m_colour = colour;
}

void RecordingPrinterSurface::setDrawWidth(int devicePixels)
{
    call("setDrawWidth");
    m_drawWidth = devicePixels;
}

void RecordingPrinterSurface::printLine(const QString &text)
{
    call("printLine");
    // The position is stored before it moves. The next line then starts at x 0 and, at size 12,
    // 300 twips lower, without the fraction textHeight adds.
    texts.push_back({text, m_x, m_y, m_colour, m_size, m_bold, m_font});
    m_x = 0;
    m_y += m_size * 1.25 * 20 * perTwip();
}

void RecordingPrinterSurface::drawCircle(double x, double y, double radius, const QColor &colour)
{
    call("drawCircle");
    circles.push_back({x, y, radius, colour, m_drawWidth});
}

void RecordingPrinterSurface::paintPicture(
    const QImage &picture, double x, double y, double width, double height)
{
    call("paintPicture");
    pictures.push_back({picture.size(), x, y, width, height});
}

void RecordingPrinterSurface::endDocument()
{
    call("endDocument");
    ++pagesEnded;
}

void RecordingPrinterSurface::newPage()
{
    call("newPage");
    ++newPages;
}

void RecordingPrinterSurface::setPaper(const QPageSize &size)
{
    call("setPaper");
    paper = size.key();
}

void RecordingPrinterSurface::paintPage(const PagePainting &paint)
{
    call("paintPage");
    // At 15 twips to a unit, a portrait area is about 745.7 by 1074.5, which toSize() rounds to an
    // image of 746 by 1075 pixels.
    const double longSide = (kLongSide - 2 * kMargin) / 15;
    const double shortSide = (kShortSide - 2 * kMargin) / 15;
    const QSizeF area = orientation == Portrait ? QSizeF(shortSide, longSide) : QSizeF(longSide, shortSide);
    QImage page(area.toSize(), QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The inner block ends the painter before the image is stored. If paint throws, neither
        // list grows, so images and orientations keep matching by index.
        QPainter painter(&page);
        paint(painter, area, 1.0);
    }
    pageImages.push_back(page);
    pageOrientations.push_back(orientation);
}

} // namespace solnea
