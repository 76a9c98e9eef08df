// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the layout tests measure on a page: where each text's ink lies, and the grid's cells
// between the rules. Header only.

#include "drawing/pagelayout.h"
#include "drawing/typesetter.h"

#include <QColor>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace solnea::testing {

struct Ink {
    const TextRun *run;
    QRectF ink;
};

inline std::vector<Ink> inksOf(const PageLayout &page, const TextMeasure &measure)
{
    std::vector<Ink> out;
    for (const TextRun &t : page.texts) {
        const TextMetrics m = measure(t.text, t.size, t.bold);
        out.push_back({&t, m.ink.translated(t.box.left(), t.box.top() + m.ascent)});
    }
    return out;
}

inline bool isCellNote(TextRole role)
{
    return role == TextRole::Note || role == TextRole::HolidayName || role == TextRole::Event
        || role == TextRole::More;
}

// The cell of the grid round a point: between the nearest rules on each side (a shared cell's
// halves have their own rule between them). Only the rules inside within count, when given: one
// grid of several on a page.
inline QRectF cellAround(const PageLayout &page, QPointF at, const QRectF &within = QRectF())
{
    const QColor rule(0xa6, 0xa6, 0xa6);
    double left = -1e9, right = 1e9, top = -1e9, bottom = 1e9;
    double gridLeft = 1e9, gridRight = -1e9;
    for (const LineItem &l : page.lines) {
        if (l.colour != rule)
            continue;
        if (!within.isEmpty() && !within.contains(l.line.p1()) && !within.contains(l.line.p2()))
            continue;
        const QLineF &g = l.line;
        if (g.y1() == g.y2()) {
            gridLeft = std::min({gridLeft, g.x1(), g.x2()});
            gridRight = std::max({gridRight, g.x1(), g.x2()});
        }
        if (g.x1() == g.x2() && std::min(g.y1(), g.y2()) <= at.y() && std::max(g.y1(), g.y2()) >= at.y()) {
            if (g.x1() <= at.x())
                left = std::max(left, g.x1());
            else
                right = std::min(right, g.x1());
        } else if (g.y1() == g.y2() && std::min(g.x1(), g.x2()) <= at.x()
            && std::max(g.x1(), g.x2()) >= at.x()) {
            if (g.y1() <= at.y())
                top = std::max(top, g.y1());
            else
                bottom = std::min(bottom, g.y1());
        }
    }
    // The grid's outer columns end at its edge, where no rule runs down.
    const auto edge = [&](double v, double fallback) { return std::abs(v) > 1e8 ? fallback : v; };
    return QRectF(QPointF(edge(left, gridLeft), edge(top, at.y() - 1e3)),
        QPointF(edge(right, gridRight), edge(bottom, at.y() + 1e3)));
}

} // namespace solnea::testing
