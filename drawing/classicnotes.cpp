// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/classicnotes.h"

#include <algorithm>
#include <cmath>

namespace solnea {

namespace {

// The size the classic look gives its small texts: about 7.5 points on the screen.
constexpr double kNoteSize = 10;
// Past a circle's reach (radius 9 round a point 8 pixels in) and before the next column's circle.
constexpr double kAfterCircle = 18;
constexpr double kBeforeNextCircle = 2;

} // namespace

std::vector<ClassicNote> layoutClassicNotes(const CalendarLayout &layout, int innerWidth,
    const DayNotes &notes, const TextMeasure &labelSize, const FontMeasure &measure)
{
    std::vector<ClassicNote> placed;
    // Columns sit innerWidth * 2 / 15 apart; a day's room ends where the next one's circle starts.
    const double columnStep = innerWidth * 2.0 / 15;
    for (const LabelPlacement &label : layout.labels) {
        const int d = label.index - 7;
        if (d < 1 || d > 31)
            continue;
        const DayNote &note = notes[static_cast<std::size_t>(d)];
        const QString text
            = note.term.isEmpty() ? note.rokuyo : note.rokuyo + QStringLiteral(" ") + note.term;
        if (text.isEmpty())
            continue;
        const QSize number = labelSize(label.caption);
        const double left = label.topLeft.x() + std::max<double>(number.width() + 2, kAfterCircle);
        const double right = label.topLeft.x() + columnStep - kBeforeNextCircle - 1;
        if (right - left < 4)
            continue;
        double size = kNoteSize;
        QSizeF s = measure(text, size, false);
        for (int i = 0; i < 12 && (s.width() > right - left || s.height() > number.height()); ++i) {
            size *= std::min(0.97, std::min((right - left) / s.width(), number.height() / s.height()));
            s = measure(text, size, false);
        }
        const double top = label.topLeft.y() + (number.height() - s.height()) / 2;
        placed.push_back({QRectF(QPointF(left, top), s), text, size});
    }
    return placed;
}

} // namespace solnea
