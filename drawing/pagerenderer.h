// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>

class QFont;
class QPainter;

namespace solnea {

struct PageLayout;
struct TextRun;

// Draws layout with its size mapped onto target (in the painter's coordinates), on any device:
// a QImage, a QPdfWriter or QPrinter, a widget. Nothing is clipped to target: a photo reaching
// past it is drawn whole, as a bleed is. The painter's state is left as it was.
void renderPage(QPainter &painter, const PageLayout &layout, const QRectF &target);

// The font a text run is drawn in.
QFont textRunFont(const TextRun &text);

} // namespace solnea
