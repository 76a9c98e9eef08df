// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/detailphotos.h"

#include <QRandomGenerator>

namespace solnea::testing {

// Paints a vertical gradient over the whole image, then covers the busy part with square blocks of
// random colours. The same seed, size and area repeat the same picture. The blocks are clipped to
// the area, not to the image, so busy must stay within 0 to 1.
QImage photoBusyIn(QSize size, const QRectF &busy, quint32 seed)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        // Runs from 170 in the top row to 200 in the bottom one; the max keeps a one-row image
        // from dividing by zero.
        const int shade = 170 + 30 * y / std::max(1, size.height() - 1);
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb(shade / 2, shade * 3 / 4, shade);
    }
    QRandomGenerator random(seed);
    const QRect area(int(busy.left() * size.width()), int(busy.top() * size.height()),
        int(busy.width() * size.width()), int(busy.height() * size.height()));
    // A 1200 x 800 image gets blocks of 800 / 120 = 6 pixels; small images get at least 2.
    const int block = std::max(2, std::min(size.width(), size.height()) / 120);
    for (int y = area.top(); y <= area.bottom(); y += block) {
        for (int x = area.left(); x <= area.right(); x += block) {
            const QRgb c = qRgb(random.bounded(256), random.bounded(256), random.bounded(256));
            for (int dy = 0; dy < block && y + dy <= area.bottom(); ++dy) {
                QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y + dy));
                for (int dx = 0; dx < block && x + dx <= area.right(); ++dx)
                    line[x + dx] = c;
            }
        }
    }
    return image;
}

} // namespace solnea::testing
