#include "recordingprinter.h"

namespace solnea {

namespace {
// A4 in twips and a quarter inch (360 twips) of margin on every side.
constexpr double kShortSide = 11906;
constexpr double kLongSide = 16838;
constexpr double kMargin = 360;
} // namespace

void RecordingPrinterSurface::failOn(const QString &operation, int n)
{
    m_failing = operation;
    m_failingAt = n;
}

void RecordingPrinterSurface::call(const QString &operation)
{
    operations.append(operation);
    const int count = ++m_counts[operation];
    if (operation == m_failing && (m_failingAt == 0 || m_failingAt == count))
        throw PrinterFailure(operation.toStdString());
}

void RecordingPrinterSurface::setScaleMode(int mode)
{
    call("ScaleMode");
    scaleMode = mode;
}

void RecordingPrinterSurface::setOrientation(int o)
{
    call("Orientation");
    orientation = o;
}

double RecordingPrinterSurface::Width()
{
    call("Width");
    return orientation == Portrait ? kShortSide : kLongSide;
}

double RecordingPrinterSurface::Height()
{
    call("Height");
    return orientation == Portrait ? kLongSide : kShortSide;
}

double RecordingPrinterSurface::ScaleWidth()
{
    call("ScaleWidth");
    return ((orientation == Portrait ? kShortSide : kLongSide) - 2 * kMargin) * perTwip();
}

double RecordingPrinterSurface::ScaleHeight()
{
    call("ScaleHeight");
    return ((orientation == Portrait ? kLongSide : kShortSide) - 2 * kMargin) * perTwip();
}

void RecordingPrinterSurface::setFontName(const QString &name)
{
    call("FontName");
    m_font = name;
}

void RecordingPrinterSurface::setFontBold(bool bold)
{
    call("FontBold");
    m_bold = bold;
}

void RecordingPrinterSurface::setFontSize(double points)
{
    call("FontSize");
    m_size = points;
}

double RecordingPrinterSurface::TextWidth(const QString &text)
{
    call("TextWidth");
    double w = 0;
    for (QChar c : text)
        w += c.unicode() < 128 ? m_size / 2 : m_size;
    return w * 20 * perTwip() + 0.3 * perTwip(); // a fraction, so the floors matter
}

double RecordingPrinterSurface::TextHeight(const QString &)
{
    call("TextHeight");
    return m_size * 1.25 * 20 * perTwip() + 0.4 * perTwip();
}

void RecordingPrinterSurface::setCurrentX(double x)
{
    call("CurrentX=");
    m_x = x;
}

void RecordingPrinterSurface::setCurrentY(double y)
{
    call("CurrentY=");
    m_y = y;
}

double RecordingPrinterSurface::CurrentX()
{
    call("CurrentX");
    return m_x;
}

double RecordingPrinterSurface::CurrentY()
{
    call("CurrentY");
    return m_y;
}

void RecordingPrinterSurface::setForeColor(const QColor &colour)
{
    call("ForeColor");
    m_colour = colour;
}

void RecordingPrinterSurface::setDrawWidth(int devicePixels)
{
    call("DrawWidth");
    m_drawWidth = devicePixels;
}

void RecordingPrinterSurface::Print(const QString &text)
{
    call("Print");
    texts.push_back({text, m_x, m_y, m_colour, m_size, m_bold, m_font});
    m_x = 0;
    m_y += m_size * 1.25 * 20 * perTwip();
}

void RecordingPrinterSurface::Circle(double x, double y, double radius, const QColor &colour)
{
    call("Circle");
    circles.push_back({x, y, radius, colour, m_drawWidth});
}

void RecordingPrinterSurface::PaintPicture(const QImage &picture, double x, double y, double width, double height)
{
    call("PaintPicture");
    pictures.push_back({picture.size(), x, y, width, height});
}

void RecordingPrinterSurface::EndDoc()
{
    call("EndDoc");
    ++pagesEnded;
}

} // namespace solnea
