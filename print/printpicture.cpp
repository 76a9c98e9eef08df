// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/printpicture.h"

#include <QColorSpace>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace solnea {

QImage pictureForPrint(const QImage &picture, double maxScale)
{
    if (picture.isNull())
        return picture;
    QImage out = picture;
    // The PDF's pictures are sRGB: a camera's Adobe RGB or Display P3 would print dull or garish.
    const QColorSpace space = out.colorSpace();
    if (space.isValid() && space != QColorSpace(QColorSpace::SRgb))
        out.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
    if (maxScale < 1) {
        const QSize size(std::max(1, int(std::lround(out.width() * maxScale))),
            std::max(1, int(std::lround(out.height() * maxScale))));
        out = out.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (out.hasAlphaChannel()) {
        // Transparent parts print as the paper they lie on.
        QImage flat(out.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        flat.setColorSpace(out.colorSpace());
        QPainter(&flat).drawImage(0, 0, out);
        out = flat;
    }
    return out;
}

} // namespace solnea
