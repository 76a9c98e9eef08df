// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawing/fontmeasure.h"
#include "drawing/pagelayout.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <functional>

class QColor;

namespace solnea {

// A text's size at a pixel size: the advance, the font's ascent and descent, and the ink
// relative to the origin on the baseline (what the eye sees, side bearings and brackets' air left out).
struct TextMetrics {
    double advance = 0;
    double ascent = 0;
    double descent = 0;
    QRectF ink;
};
using TextMeasure = std::function<TextMetrics(const QString &text, double size, bool bold)>;

// Advances and line heights alone, as a FontMeasure gives them: the ink is taken for the line box.
TextMeasure lineBoxMetrics(FontMeasure measure);

// Fits texts into the room they have and puts them on a page as text runs: by their ink, so that
// what the eye sees lines up whatever the glyphs' air, or into a box the renderer aligns them in.
class Typesetter
{
public:
    enum class HAlign : std::uint8_t { Left, Centre, Right };
    enum class VAlign : std::uint8_t { InkTop, InkCentre, InkBottom, LineTop };

    // How a size shrinks to fit: to at most step of itself at each of at most tries tries, as a
    // font takes whole pixels and hinted glyphs do not scale exactly.
    struct Shrink {
        double step = 0.97;
        int tries = 12;
    };

    // The runs' font, which the measure measures.
    struct Style {
        QString family;
        bool hinted = true;
        bool tabularFigures = false; // day numbers always have them
        Shrink shrink;
    };

    Typesetter(PageLayout &page, TextMeasure measure, Style style);

    TextMetrics metrics(const QString &text, double size, bool bold) const;

    // The largest size from preferred down to least at which text's advance is at most room's
    // width and its line at most room's height.
    double fit(const QString &text, QSizeF room, double preferred, bool bold, double least = 0) const;
    // The same in a width alone.
    double fitWidth(const QString &text, double width, double preferred, bool bold, double least = 0) const;
    // The same for a layout that is not a page.
    static double fitting(const TextMeasure &measure, Shrink shrink, const QString &text, QSizeF room,
        double preferred, bool bold, double least = 0);

    // text cut at the end with … until it is at most width wide at size; empty when not even
    // one letter is.
    QString elide(const QString &text, double size, double width, bool bold) const;

    // Puts text with its ink (or its line box for LineTop) at x, y; returns the ink on the page.
    QRectF place(const QString &text, double size, bool bold, const QColor &colour, TextRole role, double x,
        double y, HAlign h, VAlign v);

    // Puts text into box, aligned there by the renderer; nothing when either is empty.
    void put(const QString &text, const QRectF &box, double size, bool bold, const QColor &colour,
        TextRole role, int alignment = Qt::AlignCenter);
    // The same at the largest size up to preferred that fits box.
    void putFitted(const QString &text, const QRectF &box, double preferred, bool bold, const QColor &colour,
        TextRole role, int alignment = Qt::AlignCenter);

private:
    TextRun runOf(const QString &text, const QRectF &box, double size, bool bold, const QColor &colour,
        TextRole role, int alignment) const;

    PageLayout &m_page;
    TextMeasure m_measure;
    Style m_style;
};

// What the page renderer's font takes for the runs of style, as it draws them (see textRunFont).
TextMeasure textRunMetrics(const Typesetter::Style &style);

} // namespace solnea
