// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/joboutcome.h"

#include <QString>

#include <memory>
#include <stdexcept>

class QPageSize;
class QPagedPaintDevice;
class QPainter;

namespace solnea {

struct PdfPageBoxes;

// A printer operation that could not be carried out.
class PrinterFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A print job as pages to draw on: the sheet's paper and orientation, the paged device the pages
// are drawn on, and a document that endDocument hands to the printer. Every drawing call throws
// PrinterFailure when the printer cannot do it; what became of the document is endDocument's value.
class PrinterSurface
{
public:
    enum PageOrientation { Portrait = 1, Landscape = 2 };

    virtual ~PrinterSurface() = default;

    // The sheet size, before anything is drawn; else the printer's own default.
    virtual void setPaper(const QPageSize &paper) = 0;
    // The orientation of the pages not yet begun (before newPage it turns the next sheet).
    virtual void setOrientation(int orientation) = 0;
    // The device: its page layout (sheet, margins, orientation) and resolution.
    virtual QPagedPaintDevice &device() = 0;
    // The painter of the current page, in device dots from the printable area's top-left; the
    // document begins with its first use.
    virtual QPainter &painter() = 0;
    // The page drawn so far is done; what follows goes on a new sheet.
    virtual void newPage() = 0;
    // The TrimBox and BleedBox every page gets, for a print shop; before the document ends.
    virtual void setPageBoxes(const PdfPageBoxes &boxes) = 0;
    // The document goes to the printer (or the file): printing, held, refused, each with its
    // reason. A document with nothing drawn sends nothing and counts as done.
    virtual JobOutcome endDocument() = 0;
    // The document is dropped: nothing of it goes to the printer.
    virtual void cancel() = 0;
};

// Where print jobs go: the system's default printer, or a PDF file.
class PrinterFactory
{
public:
    virtual ~PrinterFactory() = default;
    // A fresh document; null with problem set when there is no usable printer.
    virtual std::unique_ptr<PrinterSurface> open(QString *problem) = 0;
};

} // namespace solnea
