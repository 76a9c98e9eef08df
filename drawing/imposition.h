// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/pagelayout.h"

#include <QRectF>
#include <QSizeF>

#include <span>
#include <vector>

namespace solnea {

// Cards set on a home printer's sheet, to be cut out along the marks.
struct Imposition {
    QSizeF sheet; // as it prints: portrait, or landscape where that holds more
    bool landscape = false;
    int columns = 0;
    int rows = 0;
    std::vector<QRectF> places; // the cards' trims, row by row
    int perSheet() const { return int(places.size()); }
};

// As many cards of card as fit on paper (given upright, in the cards' units) inside margin (for
// the printer's edge and the marks), gap apart, centred. The cards are never turned: the sheet
// lies landscape only where that holds more of them.
Imposition imposeCards(QSizeF paper, QSizeF card, double margin, double gap);

// Up to perSheet cards (each a layout of the card's size without bleed) in their places, and marks
// on every cut line wherever it runs outside the cards: length long in the margin round them,
// across each gap between them, clearance away from any card.
PageLayout layoutImposedSheet(const Imposition &imposition, std::span<const PageLayout> cards,
    double markWidth, double clearance, double length);

} // namespace solnea
