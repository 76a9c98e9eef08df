// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QImage;
class QPainter;

namespace solnea {

// Scaling a photo to a large screen or a page is the costliest step of a calendar: paint runs on
// bands of the image's rows side by side, each band's painter translated so that paint draws in
// the whole image's coordinates and the joins do not show. Plain threads: the bands must not
// queue behind a picture decoding on Qt's global pool. image must be 32 bits a pixel.
void paintInBands(QImage &image, const std::function<void(QPainter &painter)> &paint);

} // namespace solnea
