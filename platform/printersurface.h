#pragma once

#include <QColor>
#include <QImage>
#include <QString>

class QPageSize;
class QPainter;

#include <functional>
#include <memory>
#include <stdexcept>

namespace solnea {

// A printer operation that could not be carried out.
class PrinterFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The default printer as one page to draw on, in the terms the calendars are drawn in: a scale
// unit (1 twips, 2 points) for every position and size, a current position for the next text,
// and a document that endDocument hands to the printer. Every call throws PrinterFailure when the
// printer cannot do it.
class PrinterSurface
{
public:
    enum ScaleMode { Twips = 1, Points = 2 };
    enum PageOrientation { Portrait = 1, Landscape = 2 };

    virtual ~PrinterSurface() = default;

    virtual void setScaleMode(int mode) = 0;
    virtual void setOrientation(int orientation) = 0;
    virtual double sheetWidth() = 0; // the whole sheet, in twips
    virtual double sheetHeight() = 0;
    virtual double innerWidth() = 0; // the printable area, in the scale unit
    virtual double innerHeight() = 0;

    virtual void setFontName(const QString &name) = 0;
    virtual void setFontBold(bool bold) = 0;
    virtual void setFontSize(double points) = 0;
    virtual double textWidth(const QString &text) = 0; // in the scale unit
    virtual double textHeight(const QString &text) = 0;

    virtual void setCurrentX(double x) = 0;
    virtual void setCurrentY(double y) = 0;
    virtual double currentX() = 0;
    virtual double currentY() = 0;
    virtual void setForeColor(const QColor &colour) = 0;
    virtual void setDrawWidth(int devicePixels) = 0;

    // The text with its top-left corner at the current position; then the position moves to the
    // start of the next line.
    virtual void printLine(const QString &text) = 0;
    virtual void drawCircle(double x, double y, double radius, const QColor &colour) = 0;
    // The picture stretched into the rectangle, from the printable area's origin.
    virtual void paintPicture(const QImage &picture, double x, double y, double width, double height) = 0;
    virtual void endDocument() = 0;

    // The page drawn so far is done; what follows goes on a new sheet, in the orientation set
    // last (setOrientation before newPage turns the next sheet).
    virtual void newPage() = 0;
    // Free drawing on the page: the painter counts 1/96 inch from the printable area's top-left,
    // area is that area's size in the same unit, dotsPerUnit the device dots in one unit.
    using PagePainting = std::function<void(QPainter &painter, QSizeF area, double dotsPerUnit)>;
    virtual void paintPage(const PagePainting &paint) = 0;
    // The sheet size, before anything is drawn; else the printer's own default.
    virtual void setPaper(const QPageSize &paper) = 0;
};

// Where print jobs go: the system's default printer, or a PDF file.
class PrinterFactory
{
public:
    virtual ~PrinterFactory() = default;
    // A fresh one-page document; null with problem set when there is no usable printer.
    virtual std::unique_ptr<PrinterSurface> open(QString *problem) = 0;
};

} // namespace solnea
