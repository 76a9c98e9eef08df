// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

namespace solnea {

// Relative luminance and contrast ratio as WCAG 2 defines them (sRGB, 0..1 and 1..21).
double relativeLuminance(const QColor &colour);
double contrastRatio(const QColor &a, const QColor &b);

// ink, darkened with its hue kept until it has ratio against ground; a dark enough ink as it is.
QColor darkenedUntil(QColor ink, const QColor &ground, double ratio);

} // namespace solnea
