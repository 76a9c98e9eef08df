// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/imprint.h"
#include "drawing/pagelayout.h"
#include "drawing/typesetter.h"

#include <QColor>
#include <QRectF>

namespace solnea {

// The band's type, in the units of the page it goes on.
struct ImprintStyle {
    double name = 0; // the first line
    double text = 0; // the other lines
    double rule = 0; // the hairline above the band; 0: none
    QColor ink {0x22, 0x22, 0x22};
    QColor softInk {0x55, 0x55, 0x55};
    QColor ruleColour {0xa6, 0xa6, 0xa6};
};

// The height the band takes in a space of width: the hairline's air, the name, and the other
// lines on one line where they fit there side by side, else each on its own.
double imprintBandHeight(
    const ImprintBand &band, const ImprintStyle &style, const TextMeasure &measure, double width);

// The band laid out in rect (as tall as imprintBandHeight): the hairline along its top, the logo
// left of the lines, the two centred as one group; a line too long for rect gets smaller, never
// cut. Returns what it covers on the page, empty for an empty band.
QRectF layoutImprintBand(
    PageLayout &page, Typesetter &ts, const QRectF &rect, const ImprintBand &band, const ImprintStyle &style);

} // namespace solnea
