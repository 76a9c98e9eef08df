// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/trimmarks.h"

#include "drawing/pagelayout.h"

namespace solnea {

namespace {

void line(PageLayout &page, QPointF a, QPointF b, double width)
{
    LineItem item;
    item.line = QLineF(a, b);
    item.colour = Qt::black;
    item.width = width;
    page.lines.push_back(item);
}

} // namespace

void addJapaneseTrimMarks(PageLayout &page, const QRectF &trim, double bleed, double reach, double width)
{
    if (bleed <= 0 || reach <= bleed)
        return;
    // At each corner two L shapes, outwards: one on the trim's lines, one on the bleed's, each
    // line starting where the other L's line crosses it.
    for (const QPointF corner : {trim.topLeft(), trim.topRight(), trim.bottomLeft(), trim.bottomRight()}) {
        const double sx = corner.x() < trim.center().x() ? -1 : 1;
        const double sy = corner.y() < trim.center().y() ? -1 : 1;
        const double x = corner.x();
        const double y = corner.y();
        line(page, QPointF(x + sx * bleed, y), QPointF(x + sx * reach, y), width);
        line(page, QPointF(x, y + sy * bleed), QPointF(x + sx * reach, y + sy * bleed), width);
        line(page, QPointF(x, y + sy * bleed), QPointF(x, y + sy * reach), width);
        line(page, QPointF(x + sx * bleed, y), QPointF(x + sx * bleed, y + sy * reach), width);
    }
    // At the middle of each side a cross: the centre line out from the bleed, a bar across it
    // halfway out, for folding and for registering the sheet.
    const double bar = (reach - bleed) * 0.7;
    const double middle = bleed + (reach - bleed) / 2;
    const QPointF c = trim.center();
    for (const double s : {-1.0, 1.0}) {
        const double edgeY = s < 0 ? trim.top() : trim.bottom();
        line(page, QPointF(c.x(), edgeY + s * bleed), QPointF(c.x(), edgeY + s * reach), width);
        line(page, QPointF(c.x() - bar, edgeY + s * middle), QPointF(c.x() + bar, edgeY + s * middle), width);
        const double edgeX = s < 0 ? trim.left() : trim.right();
        line(page, QPointF(edgeX + s * bleed, c.y()), QPointF(edgeX + s * reach, c.y()), width);
        line(page, QPointF(edgeX + s * middle, c.y() - bar), QPointF(edgeX + s * middle, c.y() + bar), width);
    }
}

void addCornerTrimMarks(PageLayout &page, const QRectF &trim, double near, double reach, double width)
{
    const QRectF &t = trim;
    for (const double x : {t.left(), t.right()}) {
        line(page, QPointF(x, t.top() - near), QPointF(x, t.top() - reach), width);
        line(page, QPointF(x, t.bottom() + near), QPointF(x, t.bottom() + reach), width);
    }
    for (const double y : {t.top(), t.bottom()}) {
        line(page, QPointF(t.left() - near, y), QPointF(t.left() - reach, y), width);
        line(page, QPointF(t.right() + near, y), QPointF(t.right() + reach, y), width);
    }
}

} // namespace solnea
