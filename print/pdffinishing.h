// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>
#include <QString>

#include <optional>

namespace solnea {

// The page boxes a print shop cuts and checks by, in points from the page's bottom left.
struct PdfPageBoxes {
    QRectF trim;
    QRectF bleed;
};

// Finishes a PDF Qt's writer made, rewriting it in place: every page gets the boxes when given
// (Qt writes none), and the text's Unicode mapping names ideographs rather than the Kangxi
// radicals that share their glyphs in CJK fonts (else 日 would be found and copied as ⽇). False,
// with *problem in Japanese, when the file cannot be rewritten.
bool finishPdf(const QString &path, const std::optional<PdfPageBoxes> &boxes, QString *problem);

} // namespace solnea
