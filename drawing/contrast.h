// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

namespace solnea {

// Relative luminance and contrast ratio as WCAG 2 defines them (sRGB, 0..1 and 1..21).
double relativeLuminance(const QColor &colour);
double contrastRatio(const QColor &a, const QColor &b);

} // namespace solnea
