// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>
#include <string>

namespace solnea {

class PdfOutput;
struct PdfPageBoxes;
class PrinterFactory;
class PrinterSurface;
class QtPrinterSurface;

// Where the print commands' pages go: the default printer, or a PDF by name. A PDF goes into a
// temporary file first, so a failed one never replaces an old file.
class PrintTarget
{
public:
    explicit PrintTarget(std::string pdf); // empty: the default printer
    ~PrintTarget();

    // The surface to draw on; null with *problem set when there is none.
    std::unique_ptr<PrinterSurface> open(std::string *problem);
    bool isPdf() const { return !m_pdf.empty(); }
    // The TrimBox and BleedBox of every page of the PDF; after open, before the pages end.
    void setPageBoxes(const PdfPageBoxes &boxes);
    // After the pages: the PDF becomes whole under its name (nothing to do for a printer).
    bool finish(std::string *problem);
    // What the command says when the pages did not go through, and when they did.
    std::string refusal() const;
    std::string done() const;

private:
    std::string m_pdf;
    std::unique_ptr<PdfOutput> m_file;
    std::unique_ptr<PrinterFactory> m_factory;
    QtPrinterSurface *m_surface = nullptr; // the one open() gave out, while the caller keeps it
};

} // namespace solnea
