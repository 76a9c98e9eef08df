// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/typesetter.h"

#include "drawing/pagerenderer.h"

#include <QColor>
#include <QFontMetricsF>

#include <algorithm>
#include <limits>
#include <utility>

namespace solnea {

// Measures text through a replaceable function, finds the size or the cut at which it fits its
// room, and appends it to a page as text runs. The measure comes from one of two factories here:
// one knows only widths and line heights, the other asks the very font a run would get. Fitting
// and cutting only return a value; placing and putting add to the page, which is held by reference
// and so must outlive the typesetter. Everything that reaches the page passes through one run
// builder, which gives it the shared style.
TextMeasure lineBoxMetrics(FontMeasure measure)
{
    return [measure = std::move(measure)](const QString &text, double size, bool bold) {
        const QSizeF s = measure(text, size, bold);
        TextMetrics m;
        m.advance = s.width();
        m.ascent = s.height();
        m.ink = QRectF(0, -s.height(), s.width(), s.height());
        return m;
    };
}

TextMeasure textRunMetrics(const Typesetter::Style &style)
{
    // The style's values are copied into the function, so it stays usable after the style is gone.
    return [family = style.family, hinted = style.hinted, tabular = style.tabularFigures](
               const QString &text, double size, bool bold) {
        TextRun run;
        run.family = family;
        run.size = size;
        run.bold = bold;
        run.hinted = hinted;
        run.tabularFigures = tabular;
        const QFontMetricsF metrics(textRunFont(run));
        TextMetrics m;
        m.advance = metrics.horizontalAdvance(text);
        m.ascent = metrics.ascent();
        m.descent = metrics.descent();
        m.ink = metrics.tightBoundingRect(text);
        // An empty ink box would give placing by ink no real edges, so the box from baseline to
        // ascent, as wide as the advance, stands in.
        if (m.ink.isEmpty()) // spaces only
            m.ink = QRectF(0, -m.ascent, m.advance, m.ascent);
        return m;
    };
}

Typesetter::Typesetter(PageLayout &page, TextMeasure measure, Style style)
    : m_page(page)
    , m_measure(std::move(measure))
    , m_style(std::move(style))
{ }

TextMetrics Typesetter::metrics(const QString &text, double size, bool bold) const
{
    return m_measure(text, size, bold);
}

double Typesetter::fit(const QString &text, QSizeF room, double preferred, bool bold, double least) const
{
    return fitting(m_measure, m_style.shrink, text, room, preferred, bold, least);
}

// A size that already fits, or is at or below least, comes back unchanged. When the tries run out,
// the last size computed is returned without being measured again.
double Typesetter::fitting(const TextMeasure &measure, Shrink shrink, const QString &text, QSizeF room,
    double preferred, bool bold, double least)
{
    double size = preferred;
    for (int i = 0; i < shrink.tries; ++i) {
        const TextMetrics m = measure(text, size, bold);
        const double height = m.ascent + m.descent;
        if ((m.advance <= room.width() && height <= room.height()) || size <= least)
            break;
        const double ratio = std::min(room.width() / m.advance, room.height() / height);
        // The smaller factor wins: at size 20, an advance of 120 in a room of 100 gives 0.833 and
        // size 16.7, while 101 gives 0.99, so a step of 0.97 takes it to 19.4.
        size = std::max(least, size * std::min(shrink.step, ratio));
    }
    return size;
}

double Typesetter::fitWidth(
    const QString &text, double width, double preferred, bool bold, double least) const
{
    // Infinite height makes the height test pass and its ratio infinite, so the width alone
    // decides.
    return fit(text, QSizeF(width, std::numeric_limits<double>::infinity()), preferred, bold, least);
}

QString Typesetter::elide(const QString &text, double size, double width, bool bold) const
{
    if (m_measure(text, size, bold).advance <= width)
        return text;
    QString cut = text;
    // A text of one letter that is too wide skips the loop and comes back empty.
    while (cut.size() > 1) {
        cut.chop(1);
        // A cut after a separator shows the ellipsis alone: 「クリスマス…」, not 「クリスマス・…」.
        QString shown = cut;
        while (shown.size() > 1 && (shown.back() == u'・' || shown.back().isSpace()))
            shown.chop(1);
        if (m_measure(shown + QStringLiteral("…"), size, bold).advance <= width)
            return shown + QStringLiteral("…");
    }
    return QString();
}

QRectF Typesetter::place(const QString &text, double size, bool bold, const QColor &colour, TextRole role,
    double x, double y, HAlign h, VAlign v)
{
    if (text.isEmpty())
        return QRectF();
    const TextMetrics m = m_measure(text, size, bold);
    // Ink is relative to the origin, so its offset is taken off: with ink starting 2 right of the
    // origin and x at 10, the origin goes to 8.
    const double originX = h == HAlign::Left ? x - m.ink.left()
        : h == HAlign::Right                 ? x - m.ink.right()
                                             : x - m.ink.center().x();
    const double baseline = v == VAlign::InkTop ? y - m.ink.top()
        : v == VAlign::InkBottom                ? y - m.ink.bottom()
        : v == VAlign::InkCentre                ? y - m.ink.center().y()
                                                : y + m.ascent;
    // The box's top lies one ascent above the baseline; for LineTop that is exactly y.
    TextRun run = runOf(text, QRectF(originX, baseline - m.ascent, m.advance, m.ascent + m.descent), size,
        bold, colour, role, Qt::AlignLeft | Qt::AlignTop);
    run.placement = TextPlacement::Line;
    m_page.texts.push_back(std::move(run));
    return m.ink.translated(originX, baseline);
}

void Typesetter::put(const QString &text, const QRectF &box, double size, bool bold, const QColor &colour,
    TextRole role, int alignment)
{
    if (!text.isEmpty() && !box.isEmpty())
        m_page.texts.push_back(runOf(text, box, size, bold, colour, role, alignment));
}

void Typesetter::putFitted(const QString &text, const QRectF &box, double preferred, bool bold,
    const QColor &colour, TextRole role, int alignment)
{
    put(text, box, fit(text, box.size(), preferred, bold), bold, colour, role, alignment);
}

TextRun Typesetter::runOf(const QString &text, const QRectF &box, double size, bool bold,
    const QColor &colour, TextRole role, int alignment) const
{
    TextRun run;
    run.box = box;
    run.text = text;
    run.family = m_style.family;
    run.size = size;
    run.bold = bold;
    run.colour = colour;
    run.alignment = alignment;
    run.role = role;
    // Day numbers get tabular figures even where the style has them off.
    run.tabularFigures = m_style.tabularFigures || role == TextRole::Day;
    run.hinted = m_style.hinted;
    return run;
}

} // namespace solnea
