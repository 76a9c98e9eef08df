// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/calendarlayout.h"
#include "engine/calendarrules.h"

#include <QtTest>

#include <map>

using namespace solnea;

namespace {

// Digits 8 pixels wide, everything else 16, lines 16 high: the label font at 96 dots per inch.
QSize fixedMeasure(const QString &text)
{
    // For example, 2011年7月 measures 5 × 8 + 2 × 16 = 72.
    int w = 0;
    for (QChar c : text)
        w += c.unicode() < 128 ? 8 : 16;
    return QSize(w, 16);
}

// Tests look labels up by index. A label that was not placed has no entry, so count() tells
// whether a day is shown, while at() throws for a missing one. If an index came twice, the later
// label would win.
std::map<int, LabelPlacement> byIndex(const CalendarLayout &layout)
{
    std::map<int, LabelPlacement> m;
    for (const LabelPlacement &l : layout.labels)
        m[l.index] = l;
    return m;
}

bool hasCircleAt(const CalendarLayout &layout, QPoint centre)
{
    for (const CirclePlacement &c : layout.circles) {
        // The centre must match to the pixel; a circle of another radius or colour does not count.
        if (c.centre == centre && c.radius == 9 && c.colour == PaletteRed)
            return true;
    }
    return false;
}

const ScreenMetrics kScreen1024 = ScreenMetrics::ofPixels(1024, 768);
// Seven columns of 33 take 231 pixels, within the 256 that each of four months has across a 1024
// screen.
const QSize kCell(33, 28);

} // namespace

// The checks rest on how labels are numbered. In the year view each month has 39 indices from b =
// 39 × (month - 1): the title at b + 1, weekdays at b + 2 to b + 8, day d at b + 8 + d. In the
// month view the title is 0, weekdays 1 to 7 and day d is 7 + d. Changing either numbering breaks
// nearly all the lookups below. Slots ending in _data supply the rows for the test of the same
// name.
class TstCalendarLayout : public QObject
{
    Q_OBJECT

private slots:
    void yearBlocksOnA1024Screen()
    {
        MonthTable table;
        const auto layout = layoutYearCalendar(kScreen1024, kCell, 2011, table);
        QVERIFY(layout);
        // 12 × 39: the slots are counted, not the labels placed, as 2011 has only 365 days for 12
        // × 31 day slots.
        QCOMPARE(layout->elementCount, 468);
        const auto labels = byIndex(*layout);
        // Four months stand side by side, so twelve fill three bands; March is at left 512 in the
        // first, May at left 0 in the second.
        const int bandTop[3] = {0, 214, 443};
        for (int m = 1; m <= 12; ++m) {
            const int b = 39 * (m - 1);
            const int left = 256 * ((m - 1) % 4);
            const int top = bandTop[(m - 1) / 4];
            // The title starts half a spare width in, (256 - 33) / 2 = 111 with the half pixel
            // dropped.
            QCOMPARE(labels.at(b + 1).topLeft, QPoint(left + 111, top));
            QCOMPARE(labels.at(b + 1).caption, QStringLiteral("2011年%1月").arg(m));
            QCOMPARE(labels.at(b + 1).colour, int(PaletteLightGrey));
            for (int i = 1; i <= 7; ++i)
                QCOMPARE(labels.at(b + 1 + i).topLeft, QPoint(left + 33 * (i - 1), top + 28));
            // The week starts on Sunday: b + 2 is Sunday in red, b + 3 Monday, b + 8 Saturday in
            // blue.
            QCOMPARE(labels.at(b + 2).colour, int(PaletteRed));
            QCOMPARE(labels.at(b + 3).colour, int(PaletteLightGrey));
            QCOMPARE(labels.at(b + 8).colour, int(PaletteBlue));
            // The first week row two cells below the title, whatever the weekday of the 1st.
            QCOMPARE(labels.at(b + 9).topLeft.y(), top + 56);
        }
        QCOMPARE(table.dayCount, 31); // December is the last table built
    }

    void yearOnA600PixelScreen()
    {
        MonthTable table;
        const auto layout = layoutYearCalendar(ScreenMetrics::ofPixels(800, 600), kCell, 2026, table);
        QVERIFY(layout);
        const auto labels = byIndex(*layout);
        QCOMPARE(labels.at(1).topLeft.y(), 0);
        // The bands do not simply shrink with the screen: 214 and 443 scaled by 600 / 768 would be
        // about 167 and 346, not 158 and 331.
        QCOMPARE(labels.at(39 * 4 + 1).topLeft.y(), 158);
        QCOMPARE(labels.at(39 * 8 + 1).topLeft.y(), 331);
        // February's title, in the second block of 200: 200 + 83 = 283.
        QCOMPARE(labels.at(39 * 1 + 1).topLeft.x(), 200 + (200 - 33) / 2);
    }

    void yearDaysAndCircles()
    {
        MonthTable table;
        const auto layout = layoutYearCalendar(kScreen1024, kCell, 2012, table);
        QVERIFY(layout);
        const auto labels = byIndex(*layout);
        // February 2012: 29 days, Wednesday the 1st; the 30th and 31st are never shown.
        const int feb = 39;
        QVERIFY(labels.count(feb + 8 + 29));
        QVERIFY(!labels.count(feb + 8 + 30));
        QVERIFY(!labels.count(feb + 8 + 31));
        // Wednesday is the fourth column, so three cells of 33 to the right of February's left
        // edge: 355.
        QCOMPARE(labels.at(feb + 8 + 1).topLeft, QPoint(256 + 33 * 3, 56));
        QCOMPARE(labels.at(feb + 8 + 5).topLeft, QPoint(256, 84)); // Sunday opens the second row
        // January 2012 starts on a Sunday holiday: row two cells below the title, circled.
        QCOMPARE(labels.at(8 + 1).topLeft, QPoint(0, 56));
        // Day 1 sits at (0, 56). The centre of a circle lies (4, 6) from the corner of a one-digit
        // day and (8, 7) from that of a two-digit day.
        QVERIFY(hasCircleAt(*layout, QPoint(4, 62)));
        QCOMPARE(labels.at(8 + 2).colour, int(PaletteRed)); // the substitute Monday
        // Day 9 (Monday 9 January, 成人の日) and day 15 (a Sunday).
        const QPoint nine = labels.at(8 + 9).topLeft;
        QVERIFY(hasCircleAt(*layout, nine + QPoint(4, 6)));
        const QPoint fifteen = labels.at(8 + 15).topLeft;
        QVERIFY(hasCircleAt(*layout, fifteen + QPoint(8, 7)));
        QCOMPARE(labels.at(8 + 7).colour, int(PaletteBlue)); // a Saturday
        QCOMPARE(labels.at(8 + 3).colour, int(PaletteLightGrey)); // a plain Tuesday
        // 11 February 2012: a holiday on a Saturday, red with a circle.
        QCOMPARE(labels.at(feb + 8 + 11).colour, int(PaletteRed));
        QVERIFY(hasCircleAt(*layout, labels.at(feb + 8 + 11).topLeft + QPoint(8, 7)));
    }

    void monthTitleByOrientation_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("titleTop");
        // The title stands 140 above the bottom edge in portrait and 170 in landscape. The numbers
        // 1 and 2 are cast to Orientation in the test.
        QTest::newRow("portrait") << 1 << 700 - 140;
        QTest::newRow("landscape") << 2 << 700 - 170;
    }

    void monthTitleByOrientation()
    {
        QFETCH(int, orientation);
        QFETCH(int, titleTop);
        MonthTable table;
        const auto layout
            = layoutMonthCalendar(900, 700, Orientation(orientation), 2011, 7, fixedMeasure, table);
        QVERIFY(layout);
        const auto labels = byIndex(*layout);
        QCOMPARE(labels.at(0).topLeft, QPoint(450, titleTop));
        QCOMPARE(labels.at(0).caption, QStringLiteral("2011年7月"));
        QCOMPARE(labels.at(0).colour, int(PaletteCyan));
        for (int i = 1; i <= 7; ++i) {
            // Weekday columns are two fifteenths of the width apart, starting at one fifteenth:
            // for 900 pixels 60, 180 and so on to 780. The header is one 16-pixel line below the
            // title.
            QCOMPARE(labels.at(i).topLeft, QPoint(qRound(900.0 * (2 * i - 1) / 15), titleTop + 16));
            QCOMPARE(labels.at(i).colour,
                i == 1       ? int(PaletteRed)
                    : i == 7 ? int(PaletteBlue)
                             : int(PaletteBlack));
        }
        // One title, seven weekdays and 31 days.
        QCOMPARE(layout->elementCount, 38);
        QCOMPARE(table.dayCount, 31);
    }

    void monthWeekRows_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("rows");
        // The rows follow from the empty cells before the 1st plus the days, divided by 7 and
        // rounded up: May 2011 has 0 + 31, so 5; July 2011 has 5 + 31 = 36, so 6; February 2015
        // has exactly 28, so 4.
        QTest::newRow("May 2011, Sunday 1st") << 2011 << 5 << 5;
        QTest::newRow("January 2011, 31 days from Saturday") << 2011 << 1 << 6;
        QTest::newRow("July 2011, 31 days from Friday") << 2011 << 7 << 6;
        QTest::newRow("September 2012, 30 days from Saturday") << 2012 << 9 << 6;
        QTest::newRow("February 2015, 28 days from Sunday") << 2015 << 2 << 4;
    }

    void monthWeekRows()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, rows);
        MonthTable table;
        const auto layout
            = layoutMonthCalendar(1024, 700, Orientation::Landscape, year, month, fixedMeasure, table);
        QVERIFY(layout);
        const auto labels = byIndex(*layout);
        const int headerY = 700 - 170 + 16;
        QCOMPARE(labels.at(8).topLeft.y(), headerY + 16); // day 1: one step below the header
        int lowest = 0;
        for (int d = 1; d <= table.dayCount; ++d)
            lowest = qMax(lowest, labels.at(7 + d).topLeft.y());
        // Rows are 16 apart and the first is one step below the header at 546, so the distance to
        // the lowest day gives the number of rows; six rows end at 642.
        QCOMPARE((lowest - headerY) / 16, rows);
        for (int d = table.dayCount + 1; d <= 31; ++d)
            QVERIFY(!labels.count(7 + d));
    }

    void monthCirclesAndColours()
    {
        MonthTable table;
        const auto layout
            = layoutMonthCalendar(1024, 700, Orientation::Landscape, 2012, 1, fixedMeasure, table);
        QVERIFY(layout);
        const auto labels = byIndex(*layout);
        QVERIFY(hasCircleAt(*layout, labels.at(7 + 1).topLeft + QPoint(4, 6))); // Sunday 1st
        QVERIFY(hasCircleAt(*layout, labels.at(7 + 9).topLeft + QPoint(4, 6))); // 成人の日
        QVERIFY(hasCircleAt(*layout, labels.at(7 + 15).topLeft + QPoint(8, 7))); // Sunday
        QCOMPARE(labels.at(7 + 7).colour, int(PaletteBlue));
        QCOMPARE(labels.at(7 + 4).colour, int(PaletteBlack));
        // The 1st is both a Sunday and a holiday but gets one circle: 1, 8, 15, 22 and 29, then
        // the 2nd and the 9th.
        QCOMPARE(int(layout->circles.size()), 7); // five Sundays, the substitute day and 成人の日

        const auto saturday
            = layoutMonthCalendar(1024, 700, Orientation::Landscape, 2012, 2, fixedMeasure, table);
        // 11 February 2012 is a Saturday, and the holiday's red wins over Saturday's blue.
        QCOMPARE(byIndex(*saturday).at(7 + 11).colour, int(PaletteRed));
    }

    // June 5879610 is the last month that can be laid out. A year needs all twelve of its months,
    // so the last whole year is the one before.
    void engineLimit()
    {
        MonthTable table;
        QVERIFY(!layoutMonthCalendar(1024, 700, Orientation::Landscape, 5879610, 7, fixedMeasure, table));
        QVERIFY(layoutMonthCalendar(1024, 700, Orientation::Landscape, 5879610, 6, fixedMeasure, table));
        QVERIFY(!layoutYearCalendar(kScreen1024, kCell, 5879610, table));
        QVERIFY(layoutYearCalendar(kScreen1024, kCell, 5879609, table));
    }
};

// No GUI application is needed, because the month layout gets its text sizes from fixedMeasure
// instead of a real font.
QTEST_GUILESS_MAIN(TstCalendarLayout)
#include "tst_calendarlayout.moc"
