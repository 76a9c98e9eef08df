// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/printshoppdf.h"

#include <QByteArray>
#include <QRectF>
#include <QString>

#include <optional>

namespace solnea {

// The page boxes a print shop cuts and checks by, in points from the page's bottom left; and,
// for a shop that prints the file as it stands, what makes it PDF/X (printshoppdf.h).
struct PdfPageBoxes {
    QRectF trim;
    QRectF bleed;
    std::optional<PdfPrintShop> printShop = std::nullopt;
};

// A PDF Qt's writer made, finished: every page gets the boxes when given (Qt writes none), and the
// text's Unicode mapping names ideographs rather than the Kangxi radicals that share their glyphs
// in CJK fonts (else 日 would be found, copied and read aloud as ⽇). Every other object is copied
// as it stands, streams undecoded. Empty, with *problem in Japanese, when pdf cannot be read.
QByteArray finishedPdf(const QByteArray &pdf, const std::optional<PdfPageBoxes> &boxes, QString *problem);
// The same for a PDF file, rewritten in place (it may be one with no name yet, a /proc/self/fd
// path): read into memory once, the finished PDF written back as it is made. False with *problem
// when it cannot be read or rewritten; a failure once writing has begun leaves it cut short.
bool finishPdfFile(const QString &path, const std::optional<PdfPageBoxes> &boxes, QString *problem);

} // namespace solnea
