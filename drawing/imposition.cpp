// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/imposition.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace solnea {

namespace {

// Chooses how many equal cards a sheet holds, then merges their layouts into one page with cut
// marks. imposeCards counts both orientations through fitting and turns the winning grid into
// places; layoutImposedSheet takes those places, has append shift each card's items onto the
// sheet, and draws marks where freeStretches finds a cut line clear of cards. The cards go in
// before the marks, and the marks are worked out from the places alone, not from what the cards
// contain.
int fitting(double room, double card, double margin, double gap)
{
    // n cards need only n - 1 gaps, so one gap is added to the room before dividing by card plus
    // gap: room 210, margin 10, card 55 and gap 5 give 195 / 60, so 3. The 1e-9 keeps an exact fit
    // from being lost to rounding, and max turns a room smaller than its margins into 0.
    return std::max(0, int(std::floor((room - 2 * margin + gap) / (card + gap) + 1e-9)));
}

// A card's items moved onto the sheet; its own paint order kept, counted on after what is there.
void append(PageLayout &sheet, const PageLayout &card, QPointF at)
{
    const auto start = [&sheet](ItemKind kind) {
        switch (kind) {
        case ItemKind::Photo:
            return sheet.photos.size();
        case ItemKind::Box:
            return sheet.boxes.size();
        case ItemKind::Line:
            return sheet.lines.size();
        case ItemKind::Ring:
            return sheet.rings.size();
        case ItemKind::Text:
            break;
        }
        return sheet.texts.size();
    };
    std::vector<PaintStep> order = card.order;
    // A card without an order, joining a sheet that has one, gets its steps written out by kind,
    // photos first and texts last, so that its items are listed there too.
    if (order.empty() && !sheet.order.empty()) {
        for (const ItemKind kind :
            {ItemKind::Photo, ItemKind::Box, ItemKind::Line, ItemKind::Ring, ItemKind::Text}) {
            const std::size_t n = kind == ItemKind::Photo ? card.photos.size()
                : kind == ItemKind::Box                   ? card.boxes.size()
                : kind == ItemKind::Line                  ? card.lines.size()
                : kind == ItemKind::Ring                  ? card.rings.size()
                                                          : card.texts.size();
            for (std::size_t i = 0; i < n; ++i)
                order.push_back({kind, std::uint32_t(i)});
        }
    }
    // Steps index into the sheet's lists, so each moves up by what its list already holds: with 12
    // texts there, the card's text 3 becomes 15. This must come before the items are pushed, as
    // start reads the current sizes.
    for (PaintStep &step : order)
        step.index += std::uint32_t(start(step.kind));
    for (PhotoPlacement p : card.photos) {
        p.target.translate(at);
        if (!p.clip.isEmpty())
            p.clip.translate(at);
        sheet.photos.push_back(std::move(p));
    }
    for (BoxItem b : card.boxes) {
        b.rect.translate(at);
        sheet.boxes.push_back(b);
    }
    for (LineItem l : card.lines) {
        l.line.translate(at);
        sheet.lines.push_back(l);
    }
    for (RingItem r : card.rings) {
        r.centre += at;
        sheet.rings.push_back(r);
    }
    for (TextRun t : card.texts) {
        t.box.translate(at);
        sheet.texts.push_back(std::move(t));
    }
    for (HiddenNotes h : card.hidden) {
        h.cell.translate(at);
        sheet.hidden.push_back(std::move(h));
    }
    sheet.order.insert(sheet.order.end(), order.begin(), order.end());
}

void mark(PageLayout &page, QPointF a, QPointF b, double width)
{
    LineItem line;
    line.line = QLineF(a, b);
    line.colour = Qt::black;
    line.width = width;
    page.lines.push_back(line);
}

// The stretches of [0, end] that no span covers, each shrunk by clearance at a card's side and
// kept to length next to the cards where it reaches the sheet's edge.
std::vector<std::pair<double, double>> freeStretches(
    std::vector<std::pair<double, double>> spans, double end, double clearance, double length)
{
    // The sweep below needs the spans by their start. For spans 20 to 70 and 80 to 130, end 150,
    // clearance 2 and length 5, it yields 13 to 18, 72 to 78 and 132 to 137.
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<double, double>> out;
    double from = 0;
    bool edge = true;
    for (const auto &[a, b] : spans) {
        if (a > from) {
            const double lo = edge ? std::max(from, a - clearance - length) : from + clearance;
            const double hi = a - clearance;
            // A gap no wider than twice the clearance leaves no stretch, and so no mark.
            if (hi > lo)
                out.emplace_back(lo, hi);
        }
        // max keeps an overlapping or nested span from pulling the covered end back.
        from = std::max(from, b);
        edge = false;
    }
    const double lo = from + clearance;
    const double hi = std::min(end, from + clearance + length);
    if (!spans.empty() && hi > lo)
        out.emplace_back(lo, hi);
    return out;
}

} // namespace

Imposition imposeCards(QSizeF paper, QSizeF card, double margin, double gap)
{
    const QSizeF upright(std::min(paper.width(), paper.height()), std::max(paper.width(), paper.height()));
    Imposition best;
    for (const bool landscape : {false, true}) {
        const QSizeF sheet = landscape ? upright.transposed() : upright;
        const int columns = fitting(sheet.width(), card.width(), margin, gap);
        const int rows = fitting(sheet.height(), card.height(), margin, gap);
        // Portrait is tried first and only a strictly larger count replaces it, so a tie stays
        // portrait.
        if (columns * rows <= best.columns * best.rows)
            continue;
        best = Imposition {sheet, landscape, columns, rows, {}};
    }
    // When not even one card fits, places stays empty and perSheet is 0, but the sheet still has a
    // size.
    if (best.columns * best.rows == 0) {
        best.sheet = upright;
        return best;
    }
    // What the cards and their inner gaps leave over is split evenly: three cards of 55 with gaps
    // of 5 on 210 start at 17.5.
    const double left = (best.sheet.width() - best.columns * card.width() - (best.columns - 1) * gap) / 2;
    const double top = (best.sheet.height() - best.rows * card.height() - (best.rows - 1) * gap) / 2;
    for (int r = 0; r < best.rows; ++r) {
        for (int c = 0; c < best.columns; ++c)
            best.places.emplace_back(left + c * (card.width() + gap), top + r * (card.height() + gap),
                card.width(), card.height());
    }
    return best;
}

PageLayout layoutImposedSheet(const Imposition &imposition, std::span<const PageLayout> cards,
    double markWidth, double clearance, double length)
{
    PageLayout sheet;
    sheet.size = imposition.sheet;
    sheet.paper = Qt::white;
    // Cards beyond the places are left out; with fewer cards, the places left over get no marks.
    const std::size_t count = std::min(cards.size(), imposition.places.size());
    for (std::size_t i = 0; i < count; ++i)
        append(sheet, cards[i], imposition.places[i].topLeft());
    // Every cut line of the cards placed, marked where it runs free: each card needs its own four.
    std::set<double> xs;
    // Cards in one row share their top and bottom, so the set keeps one entry for the whole row,
    // as xs does for a column.
    std::set<double> ys;
    for (std::size_t i = 0; i < count; ++i) {
        const QRectF &s = imposition.places[i];
        xs.insert({s.left(), s.right()});
        ys.insert({s.top(), s.bottom()});
    }
    const auto placed = std::span(imposition.places).first(count);
    for (const double x : xs) {
        std::vector<std::pair<double, double>> spans;
        for (const QRectF &s : placed) {
            // A card within clearance of the line blocks it too, not just one the line touches. In
            // a part-filled last row, this keeps the next column's line off a card just across a
            // narrow gap.
            if (x >= s.left() - clearance && x <= s.right() + clearance)
                spans.emplace_back(s.top(), s.bottom());
        }
        for (const auto &[a, b] : freeStretches(spans, sheet.size.height(), clearance, length))
            mark(sheet, QPointF(x, a), QPointF(x, b), markWidth);
    }
    for (const double y : ys) {
        std::vector<std::pair<double, double>> spans;
        for (const QRectF &s : placed) {
            if (y >= s.top() - clearance && y <= s.bottom() + clearance)
                spans.emplace_back(s.left(), s.right());
        }
        for (const auto &[a, b] : freeStretches(spans, sheet.size.width(), clearance, length))
            mark(sheet, QPointF(a, y), QPointF(b, y), markWidth);
    }
    return sheet;
}

} // namespace solnea
