// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/contrast.h"

#include <algorithm>
#include <cmath>

namespace solnea {

namespace {

double linear(double channel)
{
    // Undoes the sRGB curve: a channel of 0.5 gives about 0.214.
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double relativeLuminance(const QColor &colour)
{
    const QColor c = colour.toRgb();
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // Lighter over darker, so argument order doesn't matter; black and white give 1.05 / 0.05 =
    // 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor darkenedUntil(QColor ink, const QColor &ground, double ratio)
{
    // Each step divides the HSV value by 1.05; 80 steps leave about 2% of it.
    for (int step = 0; step < 80 && contrastRatio(ink, ground) < ratio; ++step)
        ink = ink.darker(105);
    // Black is returned even where the ground is too dark for black to reach ratio.
    return contrastRatio(ink, ground) < ratio ? QColor(Qt::black) : ink;
}

} // namespace solnea
