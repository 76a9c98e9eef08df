#pragma once

#include <QRectF>
#include <QString>

namespace solnea {

// Gives every page of a finished PDF its TrimBox and BleedBox (in points from the page's bottom
// left), which Qt's PDF writer does not write: print shops cut and check by them. The file is
// rewritten in place. False, with *problem in Japanese, when it cannot be.
bool setPdfPageBoxes(
    const QString &path, const QRectF &trimPoints, const QRectF &bleedPoints, QString *problem);

} // namespace solnea
