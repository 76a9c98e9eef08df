// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/legiblelayout.h"

#include "drawing/calendartext.h"
#include "drawing/typesetter.h"
#include "engine/calendar.h"
#include "engine/calendarrules.h"
#include "engine/era.h"
#include "engine/holidaylist.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace solnea {

namespace {

// The widest day number, for one size shared by every day of a layout.
const QString kWidestDay = QStringLiteral("00");

// Fits texts into slots and appends them to the layout, each with a box of exactly its measured
// size. Callers choose the slot and the largest size; the placer shrinks the text where needed, so
// a placed text may be smaller than asked.
class Placer
{
public:
    Placer(LegibleLayout &layout, const FontMeasure &measure)
        : m_layout(layout)
        , m_measure(measure)
        , m_metrics(lineBoxMetrics(measure))
    { }

    // The largest size up to preferred at which text fits inside slot.
    double fittingSize(const QString &text, const QRectF &slot, double preferred, bool bold) const
    {
        return Typesetter::fitting(m_metrics, {}, text, slot.size(), preferred, bold);
    }

    QSizeF measure(const QString &text, double size, bool bold) const { return m_measure(text, size, bold); }

    // Shrunk to fit down to smallest, then cut short with an ellipsis: a long event name stays
    // readable and inside its cell.
    const LegibleText *placeShortened(const QString &text, const QRectF &slot, double preferred,
        double smallest, Ink ink, TextRole role, int panel)
    {
        // Empty text or a slot without area adds nothing, so callers may pass absent notes without
        // checking.
        if (text.isEmpty() || slot.width() <= 0 || slot.height() <= 0)
            return nullptr;
        double size = fittingSize(text, slot, preferred, false);
        if (size >= smallest)
            return place(text, slot, size, false, ink, role, panel);
        size = smallest;
        QString shown = text;
        // Each try is measured with its ellipsis. The loop stops at one remaining unit even if
        // that is still too wide; place then shrinks the result below smallest.
        while (shown.size() > 1 && m_measure(shown + QStringLiteral("…"), size, false).width() > slot.width())
            shown.chop(shown.at(shown.size() - 1).isLowSurrogate() && shown.size() > 2 ? 2 : 1);
        return place(shown + QStringLiteral("…"), slot, size, false, ink, role, panel);
    }

    // Centred vertically in slot; horizontally as align says.
    const LegibleText *place(const QString &text, const QRectF &slot, double preferred, bool bold, Ink ink,
        TextRole role, int panel, Qt::Alignment align = Qt::AlignHCenter)
    {
        if (text.isEmpty() || slot.width() <= 0 || slot.height() <= 0)
            return nullptr;
        const double size = fittingSize(text, slot, preferred, bold);
        const QSizeF s = m_measure(text, size, bold);
        // For a text 40 wide in a slot from 0 to 100, x is 0 on the left, 60 on the right and 30
        // in the centre.
        const double x = align & Qt::AlignLeft ? slot.left()
            : align & Qt::AlignRight           ? slot.right() - s.width()
                                               : slot.center().x() - s.width() / 2;
        m_layout.texts.push_back(
            {QRectF(QPointF(x, slot.center().y() - s.height() / 2), s), text, size, bold, ink, role, panel});
        // Points into a vector that may reallocate, so use it before placing the next text.
        return &m_layout.texts.back();
    }

private:
    // Both references are borrowed and must outlive the placer.
    LegibleLayout &m_layout;
    const FontMeasure &m_measure;
    TextMeasure m_metrics; // the same as line boxes, for the fitting
};

// Columns count from 1, as in MonthTable::dayColumn, so a header cell and the days below it share
// a column number.
Ink weekdayInk(int column)
{
    return column == 1 ? Ink::Red : column == 7 ? Ink::Blue : Ink::Plain;
}

// The circle is tested before Saturday and decides the red ink. placeMonthDays draws the ring on
// the same test, so red numbers and rings go together.
Ink dayInk(std::int32_t kind)
{
    return hasCircle(kind) ? Ink::Red : kind == KindSaturday ? Ink::Blue : Ink::Plain;
}

QString monthTitle(std::int32_t year, std::int32_t month, bool era)
{
    return era ? QString::fromStdString(monthTitleWithEras(year, month)) : calendarTitleText(year, month);
}

QString yearTitle(std::int32_t year, bool era)
{
    return era ? QString::fromStdString(yearTitleWithEra(year)) : QStringLiteral("%1年").arg(year);
}

// Header and days must share their left edge and width, since the column width is taken from days
// and used for both. rows must be at least the week row of the month's last day, or the last week
// falls below the grid.
struct MonthGrid {
    QRectF header; // the weekday row
    QRectF days; // the week rows below it
    int rows = 6;
};

// A ring round the number, as large as the slot allows, its whole stroke inside the slot.
LegibleRing ringFor(const LegibleText &number, const QRectF &slot, const QRectF &cell, int panel)
{
    const QPointF centre(slot.center().x(), number.box.center().y());
    // The distance to the nearest slot edge limits the ring. With 25 of room the pen is 2 and the
    // radius 23, so the stroke, half of it outside the radius, ends at 24.
    const double room = std::min({centre.x() - slot.left(), slot.right() - centre.x(),
        centre.y() - slot.top(), slot.bottom() - centre.y()});
    const double pen = std::max(1.0, room * 0.08);
    return {centre, room - pen, pen, cell, panel};
}

// Header and days of one month laid into a grid; numberShare is the part of each cell the number takes.
void placeMonthDays(Placer &placer, LegibleLayout &layout, const MonthGrid &grid, const MonthTable &table,
    const HolidayMarks *marks, const DayNotes *notes, int panel)
{
    const double colW = grid.days.width() / 7;
    const double rowH = grid.days.height() / grid.rows;
    for (int i = 1; i <= 7; ++i) {
        const QRectF slot(grid.header.left() + (i - 1) * colW, grid.header.top(), colW, grid.header.height());
        placer.place(weekdayHeaderText(i), slot.adjusted(colW * 0.1, 0, -colW * 0.1, 0), slot.height() * 0.8,
            true, weekdayInk(i), TextRole::Weekday, panel);
    }

    // Month cells with names and notes give the number the upper part; year cells give it all.
    const bool withNames = marks != nullptr;
    // A month cell's content of height 100 splits into 58 for the number and two lines of 21 each
    // below it.
    const double numberShare = withNames ? 0.58 : 1.0;
    const double noteShare = (1.0 - numberShare) / 2;
    const auto cellOf = [&](std::int32_t d) {
        const int column = table.dayColumn[static_cast<std::size_t>(d)];
        // Columns and week rows count from 1: column 3 in row 2, with cells of 50 by 40, starts
        // 100 right of and 40 below the grid's corner.
        return QRectF(grid.days.left() + (column - 1) * colW,
            grid.days.top() + (weekRow(table, d) - 1) * rowH, colW, rowH);
    };
    const auto numberSlotOf = [&](const QRectF &cell) {
        // The same 4% padding is worked out again in the day loop; the two must agree for the name
        // line to start where the number's slot ends.
        const double pad = std::min(cell.width(), cell.height()) * 0.04;
        const QRectF content = cell.adjusted(pad, pad, -pad, -pad);
        return QRectF(content.left(), content.top(), content.width(), content.height() * numberShare);
    };

    // One number size for the whole month, small enough for its ring: the digits take about 0.7 of
    // the measured height, so a box a little taller than the ring's radius still leaves them inside.
    const QRectF firstSlot = numberSlotOf(cellOf(1));
    // All cells are the same size, so the first day stands for the whole month. A slot of 60 by 40
    // gives 20 here and a number box of 30 by 32.
    const double ringRoom = std::min(firstSlot.width(), firstSlot.height()) / 2;
    const QRectF numberBox(0, 0, ringRoom * 1.5, ringRoom * 1.6);
    const double numberSize = placer.fittingSize(kWidestDay, numberBox, numberBox.height(), true);

    for (std::int32_t d = 1; d <= table.dayCount; ++d) {
        const std::int32_t kind = table.dayKind[static_cast<std::size_t>(d)];
        const QRectF cell = cellOf(d);
        const QRectF slot = numberSlotOf(cell);
        // numberSize was fitted to a box smaller than the slot, so place has no reason to shrink
        // single days and the numbers stay equal in size.
        const LegibleText *number
            = placer.place(QString::number(d), slot, numberSize, true, dayInk(kind), TextRole::Day, panel);
        // number is still valid here, as no other text has been placed since.
        if (number && hasCircle(kind))
            layout.rings.push_back(ringFor(*number, slot, cell, panel));
        // Year cells end here, with a number and perhaps a ring.
        if (!withNames)
            continue;
        const double pad = std::min(cell.width(), cell.height()) * 0.04;
        const QRectF content = cell.adjusted(pad, pad, -pad, -pad);
        const QRectF nameSlot(content.left(), slot.bottom(), content.width(), content.height() * noteShare);
        const QRectF noteSlot(
            content.left(), nameSlot.bottom(), content.width(), content.height() * noteShare);
        const char *name = holidayName(marks->cause[static_cast<std::size_t>(d)],
            marks->name[static_cast<std::size_t>(d)], HolidayWording::Display);
        if (name)
            placer.place(QString::fromUtf8(name), nameSlot, nameSlot.height() * 0.9, false, Ink::Red,
                TextRole::HolidayName, panel);
        if (!notes)
            continue;
        // The 節気 takes the holiday's line when the day has none; else it joins the 六曜's line.
        const DayNote &note = (*notes)[static_cast<std::size_t>(d)];
        // An empty term adds nothing and leaves the line free for the extras below.
        if (!name)
            placer.place(
                note.term, nameSlot, nameSlot.height() * 0.9, false, Ink::Plain, TextRole::Note, panel);
        // The 雑節, 行事 and events take the first free line of the two, else join the 六曜's.
        const QString extras = note.extras.join(QStringLiteral("・"));
        const bool nameLineFree = !name && note.term.isEmpty();
        // A 節気 on a holiday counts against this line because it moves down here when the name
        // takes the upper one. Without 六曜 and 旧暦 texts, a holiday's extras go on this line and
        // another day's on the line above.
        const bool noteLineFree
            = note.rokuyo.isEmpty() && note.lunar.isEmpty() && !(name && !note.term.isEmpty());
        if (!extras.isEmpty() && (nameLineFree || noteLineFree)) {
            const QRectF slot = nameLineFree ? nameSlot : noteSlot;
            placer.placeShortened(
                extras, slot, slot.height() * 0.9, slot.height() * 0.6, Ink::Plain, TextRole::Event, panel);
        }
        QStringList besides;
        if (name && !note.term.isEmpty())
            besides << note.term;
        if (!note.lunar.isEmpty())
            besides << note.lunar;
        // Extras that already got a line of their own are left out. If that was the note line,
        // besides is empty and so is the 六曜, so nothing is drawn over them.
        if (!extras.isEmpty() && !nameLineFree && !noteLineFree)
            besides << extras;
        const QString extra = besides.join(QStringLiteral("・"));
        if (extra.isEmpty()) {
            placer.place(
                note.rokuyo, noteSlot, noteSlot.height() * 0.9, false, Ink::Plain, TextRole::Note, panel);
            continue;
        }
        // Side by side and centred as one line, half a character apart, at the size both fit.
        const double size = placer.fittingSize(
            note.rokuyo + QStringLiteral("\u3000") + extra, noteSlot, noteSlot.height() * 0.9, false);
        const double gap = size / 2;
        const double rokuyoW = placer.measure(note.rokuyo, size, false).width();
        const double extraW = placer.measure(extra, size, false).width();
        // With the slot's centre at 100, a 六曜 24 wide, a gap of 6 and an extra 50 wide, the line
        // starts at 60 and the extra at 90.
        const double start = noteSlot.center().x() - (rokuyoW + gap + extraW) / 2;
        placer.place(note.rokuyo, QRectF(start, noteSlot.top(), rokuyoW, noteSlot.height()), size, false,
            Ink::Plain, TextRole::Note, panel, Qt::AlignLeft);
        placer.place(extra, QRectF(start + rokuyoW + gap, noteSlot.top(), extraW, noteSlot.height()), size,
            false, Ink::Plain, TextRole::Note, panel, Qt::AlignLeft);
    }
}

} // namespace

std::optional<LegibleLayout> layoutLegibleMonth(QSizeF area, std::int32_t year, std::int32_t month, bool era,
    const DayNotes *notes, const FontMeasure &measure)
{
    MonthTable table;
    HolidayMarks marks;
    // The marks come from the same call as the table, so each holiday name belongs to the day kind
    // that colours its number.
    if (buildMonthTable(year, month, table, RuleSet::Law, &marks) != TableStatus::Ok)
        return std::nullopt;

    LegibleLayout layout;
    layout.area = QRectF(QPointF(0, 0), area);
    const double w = area.width();
    const double h = area.height();
    const double margin = std::min(w, h) * 0.025;
    // A square area counts as wide.
    const bool tall = h > w;
    const double panelH = h * (tall ? 0.45 : 0.56);
    // Wide screens keep the cells near square rather than stretching the panel across.
    const double panelW = std::min(w - 2 * margin, panelH * 2.2);
    // placedPanel reads the margin back from the space left under this panel, so a change here
    // also moves the limits it keeps to.
    const QRectF panel((w - panelW) / 2, h - margin - panelH, panelW, panelH);
    layout.panels.push_back(panel);

    const double pad = std::min(panelW, panelH) * 0.04;
    const QRectF inner = panel.adjusted(pad, pad, -pad, -pad);
    // Title and header take 12% and 7% of the inner height; the week rows share the remaining 81%.
    const double titleH = inner.height() * 0.12;
    const double headerH = inner.height() * 0.07;

    Placer placer(layout, measure);
    const QRectF titleSlot(inner.left(), inner.top(), inner.width(), titleH * 0.92);
    placer.place(monthTitle(year, month, era), titleSlot, titleSlot.height() * 0.9, true, Ink::Title,
        TextRole::Title, 0);

    MonthGrid grid;
    grid.header = QRectF(inner.left(), inner.top() + titleH, inner.width(), headerH);
    grid.days
        = QRectF(inner.left(), grid.header.bottom(), inner.width(), inner.bottom() - grid.header.bottom());
    // Rows follow the month's last day, so a month with fewer weeks gets taller cells and the grid
    // still fills the panel.
    grid.rows = weekRow(table, table.dayCount);
    placeMonthDays(placer, layout, grid, table, &marks, notes, 0);
    return layout;
}

std::optional<LegibleLayout> layoutLegibleYear(
    QSizeF area, std::int32_t year, bool era, const FontMeasure &measure)
{
    // Indexed by month number, with entry 0 unused. The twelve tables are built before anything is
    // placed, so one failure gives nullopt and not a partial year.
    std::array<MonthTable, 13> months {};
    for (std::int32_t m = 1; m <= 12; ++m) {
        if (buildMonthTable(year, m, months[static_cast<std::size_t>(m)]) != TableStatus::Ok)
            return std::nullopt;
    }

    LegibleLayout layout;
    layout.area = QRectF(QPointF(0, 0), area);
    const double w = area.width();
    const double h = area.height();
    const double margin = std::min(w, h) * 0.02;
    const double gap = std::min(w, h) * 0.012;
    const bool tall = h > w;
    const int columns = tall ? 3 : 4;
    const int rows = tall ? 4 : 3;

    // The title's own panel, just as wide as the title needs.
    Placer placer(layout, measure);
    const double titleBand = h * 0.075;
    const QString title = yearTitle(year, era);
    const QRectF titleRoom(margin, margin, w - 2 * margin, titleBand);
    const double titlePad = titleBand * 0.15;
    const QRectF titleSlot = titleRoom.adjusted(titlePad * 4, titlePad, -titlePad * 4, -titlePad);
    // The size is settled before the panel is added, because the panel's width depends on the
    // measured title.
    const double titleSize = placer.fittingSize(title, titleSlot, titleSlot.height() * 0.95, true);
    const QSizeF titleSize2 = measure(title, titleSize, true);
    // The 8 pads are the 4 that titleSlot leaves on each side. At a height of 1080 the band is 81
    // and a pad 12.15, so the panel is 97.2 wider than its text.
    const double panelW = std::min(titleRoom.width(), titleSize2.width() + 8 * titlePad);
    // Must be the first panel: the months then get indices 1 to 12, which legibleToday counts on.
    layout.panels.push_back(QRectF(titleRoom.center().x() - panelW / 2, titleRoom.top(), panelW, titleBand));
    placer.place(title, titleSlot, titleSize, true, Ink::Title, TextRole::Title, 0);

    const QRectF blocks(margin, titleRoom.bottom() + gap, w - 2 * margin, h - 2 * margin - titleBand - gap);
    // Gaps lie between blocks only: at 1920 by 1080, four columns share 1876.8 less three gaps of
    // 12.96, which makes 459.48 each.
    const double blockW = (blocks.width() - (columns - 1) * gap) / columns;
    const double blockH = (blocks.height() - (rows - 1) * gap) / rows;
    for (int m = 1; m <= 12; ++m) {
        // Read before the block is added, so it is the index the block is about to get.
        const int panel = static_cast<int>(layout.panels.size());
        // Months fill row by row, and the integer division picks the row: in four columns, month 6
        // lands in the second column of the second row.
        const QRectF block(blocks.left() + (m - 1) % columns * (blockW + gap),
            blocks.top() + (m - 1) / columns * (blockH + gap), blockW, blockH);
        layout.panels.push_back(block);
        const double pad = std::min(blockW, blockH) * 0.05;
        const QRectF inner = block.adjusted(pad, pad, -pad, -pad);
        // Units of height: title 1.2, header 0.9, six week rows of 1.
        const double unit = inner.height() / 8.1;
        const QRectF titleSlotM(inner.left(), inner.top(), inner.width(), unit * 1.1);
        placer.place(QStringLiteral("%1月").arg(m), titleSlotM, titleSlotM.height() * 0.95, true, Ink::Title,
            TextRole::Title, panel);
        MonthGrid grid;
        grid.header = QRectF(inner.left(), inner.top() + unit * 1.2, inner.width(), unit * 0.9);
        grid.days = QRectF(inner.left(), grid.header.bottom(), inner.width(), unit * 6);
        // Six rows whatever the month needs, so that day cells have one size across the year;
        // shorter months leave the bottom rows blank.
        grid.rows = 6;
        // Without marks each number gets the full height of its cell's content, and no names or
        // notes are placed.
        placeMonthDays(placer, layout, grid, months[static_cast<std::size_t>(m)], nullptr, nullptr, panel);
    }
    return layout;
}

} // namespace solnea
