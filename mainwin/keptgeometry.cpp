// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/keptgeometry.h"

#include <QStringList>

namespace solnea {

// Writes a window's rectangle as four comma-separated numbers and reads it back, fitted to the
// present screen.
QString geometryText(const QRect &g)
{
    return QStringLiteral("%1,%2,%3,%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
}

std::optional<QRect> keptGeometry(
    const QString &kept, const QRect &free, const QSize &room, const QSize &minimum)
{
    const QStringList parts = kept.split(u',', Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return std::nullopt;
    QRect g(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
    // The minimum is applied last, so it wins over a smaller room.
    g.setSize(g.size().boundedTo(room).expandedTo(minimum));
    if (!g.isValid() || !free.intersects(g))
        return std::nullopt;
    // QRect::right() is left + width - 1, hence the + 1: free from 0 to 1919 and a width of 800
    // allow a left edge up to 1120. The qMax pins a window wider than free to its left edge.
    g.moveLeft(qBound(free.left(), g.left(), qMax(free.left(), free.right() + 1 - g.width())));
    g.moveTop(qBound(free.top(), g.top(), qMax(free.top(), free.bottom() + 1 - g.height())));
    return g;
}

} // namespace solnea
