// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/bandedpainting.h"

#include <QImage>
#include <QPainter>
#include <QThread>

#include <algorithm>
#include <thread>
#include <vector>

namespace solnea {

// Cuts the image into bands that share its pixel memory and paints each on a thread of its own,
// the first on the caller's. paint is called from several threads at once, and all have ended on
// return.
void paintInBands(QImage &image, const std::function<void(QPainter &painter)> &paint)
{
    // 1000 rows give at most 7 bands, fewer than 256 just one.
    const int bands = std::clamp(image.height() / 128, 1, std::max(1, QThread::idealThreadCount()));
    uchar *const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const auto paintBand = [&](int i) {
        const int top = image.height() * i / bands;
        const int bottom = image.height() * (i + 1) / bands;
        QImage band(bits + top * stride, image.width(), bottom - top, stride, image.format());
        QPainter painter(&band);
        painter.translate(0, -top);
        paint(painter);
    };
    std::vector<std::thread> helpers;
    for (int i = 1; i < bands; ++i)
        helpers.emplace_back(paintBand, i);
    paintBand(0);
    for (std::thread &t : helpers)
        t.join();
}

} // namespace solnea
