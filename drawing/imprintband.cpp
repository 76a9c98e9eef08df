// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/imprintband.h"

#include <algorithm>
#include <vector>

namespace solnea {

namespace {

constexpr double kPitch = 1.4; // a row's pitch in its largest size
constexpr double kAirAbove = 0.9; // from the hairline to the first row, in the text's size
constexpr double kAirBelow = 0.2;
constexpr double kLogoGap = 1.2; // between the logo and the rows, in the name's size
constexpr double kPartGap = 1.6; // between the parts of one row, in the text's size
constexpr double kLogoRows = 1.7; // the logo's least height in the name's pitch

struct Part {
    QString text;
    double size;
    bool bold;
};
using Row = std::vector<Part>;

double rowSize(const Row &row)
{
    double size = 0;
    for (const Part &p : row)
        size = std::max(size, p.size);
    return size;
}

double rowsHeight(const std::vector<Row> &rows)
{
    double h = 0;
    for (const Row &r : rows)
        h += rowSize(r) * kPitch;
    return h;
}

double rowWidth(const Row &row, const TextMeasure &measure, double gap)
{
    double w = 0;
    for (const Part &p : row)
        w += measure(p.text, p.size, p.bold).advance + (&p == &row.front() ? 0 : gap);
    return w;
}

// The name and the rest as a shop sets them in the room there is: all on one row, else the name
// above the rest, else each line on its own.
std::vector<Row> bandRows(
    const ImprintBand &band, const ImprintStyle &style, const TextMeasure &measure, double room)
{
    QStringList given;
    for (const QString &l : band.lines) {
        if (!l.trimmed().isEmpty())
            given << l.trimmed();
    }
    if (given.isEmpty())
        return {};
    const Part name {given.front(), style.name, true};
    Row rest;
    for (const QString &l : given.mid(1))
        rest.push_back({l, style.text, false});
    const double gap = style.text * kPartGap;
    Row one {name};
    one.insert(one.end(), rest.begin(), rest.end());
    if (rowWidth(one, measure, gap) <= room)
        return {one};
    if (rest.empty())
        return {{name}};
    if (rowWidth(rest, measure, gap) <= room)
        return {{name}, rest};
    std::vector<Row> stacked {{name}};
    for (const Part &p : rest)
        stacked.push_back({p});
    return stacked;
}

// The logo as tall as the rows, at least kLogoRows of the name's pitch, never wider than a third
// of the band.
QSizeF logoSize(const ImprintBand &band, const ImprintStyle &style, double rowsH, double width)
{
    if (band.logo.isNull() || band.logo.height() == 0)
        return QSizeF();
    double h = std::max(rowsH - style.text * (kPitch - 1) * 0.5, style.name * kPitch * kLogoRows);
    double w = h * band.logo.width() / band.logo.height();
    if (w > width / 3) {
        h *= width / 3 / w;
        w = width / 3;
    }
    return QSizeF(w, h);
}

struct BandSet {
    std::vector<Row> rows;
    QSizeF logo;
    double gap = 0; // between the logo and the rows
    double partGap = 0;
};

BandSet setBand(const ImprintBand &band, const ImprintStyle &style, const TextMeasure &measure, double width)
{
    BandSet set;
    set.partGap = style.text * kPartGap;
    // The logo's width known from one row first: the rows then take what it leaves.
    set.logo = logoSize(band, style, style.name * kPitch, width);
    set.gap = set.logo.isEmpty() ? 0 : style.name * kLogoGap;
    const double room = width - set.logo.width() - set.gap;
    set.rows = bandRows(band, style, measure, room);
    set.logo = logoSize(band, style, rowsHeight(set.rows), width);
    set.gap = set.logo.isEmpty() || set.rows.empty() ? 0 : style.name * kLogoGap;
    // A row longer than the room gets smaller, whole.
    const double left = width - set.logo.width() - set.gap;
    for (Row &row : set.rows) {
        for (int i = 0; i < 3; ++i) {
            const double w = rowWidth(row, measure, set.partGap);
            if (w <= left)
                break;
            for (Part &p : row)
                p.size *= left / w * 0.995;
        }
    }
    return set;
}

} // namespace

double imprintBandHeight(
    const ImprintBand &band, const ImprintStyle &style, const TextMeasure &measure, double width)
{
    if (band.isEmpty())
        return 0;
    const BandSet set = setBand(band, style, measure, width);
    return style.text * (kAirAbove + kAirBelow) + std::max(rowsHeight(set.rows), set.logo.height());
}

QRectF layoutImprintBand(
    PageLayout &page, Typesetter &ts, const QRectF &rect, const ImprintBand &band, const ImprintStyle &style)
{
    if (band.isEmpty())
        return QRectF();
    const TextMeasure measure
        = [&ts](const QString &text, double size, bool bold) { return ts.metrics(text, size, bold); };
    if (style.rule > 0) {
        LineItem line;
        line.line = QLineF(rect.topLeft(), rect.topRight());
        line.colour = style.ruleColour;
        line.width = style.rule;
        page.lines.push_back(line);
    }
    const BandSet set = setBand(band, style, measure, rect.width());
    double textW = 0;
    for (const Row &row : set.rows)
        textW = std::max(textW, rowWidth(row, measure, set.partGap));
    const double rowsH = rowsHeight(set.rows);
    const double top = rect.top() + style.text * kAirAbove;
    const double body = std::max(rowsH, set.logo.height());
    const double groupW = set.logo.width() + set.gap + textW;
    const double left = rect.center().x() - groupW / 2;
    if (!set.logo.isEmpty()) {
        PhotoPlacement logo;
        logo.picture = band.logo;
        logo.target = QRectF(QPointF(left, top + (body - set.logo.height()) / 2), set.logo);
        page.photos.push_back(logo);
    }
    // Beside a logo the rows start at one edge; alone each is centred. The parts of a row stand
    // on one baseline.
    double y = top + (body - rowsH) / 2;
    for (const Row &row : set.rows) {
        const double size = rowSize(row);
        const TextMetrics big = measure(row.front().text, size, row.front().bold);
        const double baseline = y + (size * kPitch - (big.ascent + big.descent)) / 2 + big.ascent;
        const double width = rowWidth(row, measure, set.partGap);
        double x = set.logo.isEmpty() ? rect.center().x() - width / 2 : left + set.logo.width() + set.gap;
        for (const Part &p : row) {
            const TextMetrics m = measure(p.text, p.size, p.bold);
            ts.place(p.text, p.size, p.bold, &p == &set.rows.front().front() ? style.ink : style.softInk,
                TextRole::Imprint, x, baseline - m.ascent, Typesetter::HAlign::Left,
                Typesetter::VAlign::LineTop);
            // A telephone number reads in its own figures, not a table's.
            page.texts.back().tabularFigures = false;
            x += m.advance + set.partGap;
        }
        y += size * kPitch;
    }
    return QRectF(QPointF(left, rect.top()), QSizeF(groupW, rect.height()));
}

} // namespace solnea
