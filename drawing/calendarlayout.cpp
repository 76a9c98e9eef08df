// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/calendarlayout.h"

#include "drawing/calendartext.h"
#include "engine/calendar.h"
#include "engine/rounding.h"

namespace solnea {

// Turns month tables into label positions and circles, for one month over a given area or for
// twelve blocks, four across and three down, over the screen. Both layouts build their tables
// before they place anything and write the caller's table only on success. A day's circle is set
// from the same corner as its label, its centre further right for two digits than for one.
CirclePlacement dayCircle(QPoint topLeft, std::int32_t d)
{
    return d <= 9 ? CirclePlacement {topLeft + QPoint(4, 6), 9, PaletteRed}
                  : CirclePlacement {topLeft + QPoint(8, 7), 9, PaletteRed};
}

// Works downwards from a title line a fixed distance above the bottom of the area; the headers and
// the weeks follow in steps of the title's measured height.
std::optional<CalendarLayout> layoutMonthCalendar(int scaleWidth, int scaleHeight, Orientation orientation,
    std::int32_t year, std::int32_t month, const TextMeasure &measure, MonthTable &table)
{
    MonthTable built;
    if (buildMonthTable(year, month, built) != TableStatus::Ok)
        return std::nullopt;

    CalendarLayout layout;
    // The highest index in use: 7 headers and 31 days. The title has index 0.
    layout.elementCount = 38;
    const int titleY = scaleHeight - (orientation == Orientation::Portrait ? 140 : 170);
    const QString title = calendarTitleText(year, month);
    layout.labels.push_back({0, QPoint(roundHalfEven(scaleWidth, 2), titleY), title, PaletteCyan});

    const int step = measure(title).height(); // one line of the label font
    const int headerY = titleY + step;
    // Columns at 1/15, 3/15 .. 13/15 of the inner width.
    const auto columnLeft
        = [scaleWidth](int column) { return roundHalfEven(std::int64_t(scaleWidth) * (2 * column - 1), 15); };
    // An inner width of 1500 puts the columns at 100, 300 and so on up to 1300.
    for (int i = 1; i <= 7; ++i)
        layout.labels.push_back(
            {i, QPoint(columnLeft(i), headerY), weekdayHeaderText(i), headerColour(i, PaletteBlack)});

    for (std::int32_t d = 1; d <= built.dayCount; ++d) {
        const std::int32_t kind = built.dayKind[static_cast<std::size_t>(d)];
        const QPoint at(
            columnLeft(built.dayColumn[static_cast<std::size_t>(d)]), headerY + weekRow(built, d) * step);
        if (hasCircle(kind))
            layout.circles.push_back(dayCircle(at, d));
        layout.labels.push_back({7 + d, at, QString::number(d), dayColour(kind, PaletteBlack)});
    }
    table = built;
    return layout;
}

std::optional<CalendarLayout> layoutYearCalendar(
    const ScreenMetrics &screen, QSize cell, std::int32_t year, MonthTable &table)
{
    // Every month first, so that an engine error leaves nothing half laid out.
    std::array<MonthTable, 13> months {};
    for (std::int32_t m = 1; m <= 12; ++m) {
        if (buildMonthTable(year, m, months[static_cast<std::size_t>(m)]) != TableStatus::Ok)
            return std::nullopt;
    }

    // Twips divided by twips per pixel give pixels: 28800 at 15 a pixel are 1920, so a block is
    // 480 wide.
    const int blockW = screen.widthTwips / screen.twipsPerPixelX / 4;
    const int blockH = (screen.heightTwips / screen.twipsPerPixelY - 80) / 3;
    // The second and third rows of blocks move up 15 pixels: with blocks 333 high the tops are 0,
    // 318 and 651.
    const auto blockTop = [blockH](int m) {
        const int top = (m - 1) / 4 * blockH;
        return top > 0 ? top - 15 : top;
    };
    // Months 4, 8 and 12 leave no remainder and take the fourth column; month 5 starts again at
    // the left edge.
    const auto blockLeft = [blockW](int m) { return (m % 4 == 0 ? 3 : m % 4 - 1) * blockW; };
    const int cellW = cell.width();
    const int cellH = cell.height();

    CalendarLayout layout;
    layout.elementCount = 12 * 39;
    for (int m = 1; m <= 12; ++m) {
        // Each month owns 39 indices: its title, 7 headers and 31 days. December starts after 429,
        // so its day 31 is 429 + 8 + 31 = 468, the elementCount. Shorter months leave their last
        // indices without a label.
        const int b = 39 * (m - 1);
        layout.labels.push_back({b + 1, QPoint((blockW - cellW) / 2 + blockLeft(m), blockTop(m)),
            calendarTitleText(year, m), PaletteLightGrey});
    }
    for (int m = 1; m <= 12; ++m) {
        const int b = 39 * (m - 1);
        for (int i = 1; i <= 7; ++i)
            layout.labels.push_back({b + 1 + i, QPoint(cellW * (i - 1) + blockLeft(m), blockTop(m) + cellH),
                weekdayHeaderText(i), headerColour(i, PaletteLightGrey)});
    }
    for (int m = 1; m <= 12; ++m) {
        const int b = 39 * (m - 1);
        const MonthTable &month = months[static_cast<std::size_t>(m)];
        for (std::int32_t d = 1; d <= month.dayCount; ++d) {
            const std::int32_t kind = month.dayKind[static_cast<std::size_t>(d)];
            // Columns count from 1, so column 1 sits on the block's left edge, under the first
            // header.
            const QPoint at(cellW * (month.dayColumn[static_cast<std::size_t>(d)] - 1) + blockLeft(m),
                blockTop(m) + cellH + weekRow(month, d) * cellH);
            if (hasCircle(kind))
                layout.circles.push_back(dayCircle(at, d));
            layout.labels.push_back({b + 8 + d, at, QString::number(d), dayColour(kind, PaletteLightGrey)});
        }
    }
    table = months[12];
    return layout;
}

} // namespace solnea
