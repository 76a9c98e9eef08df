// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/calendar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

using namespace solnea;

namespace {

// The largest day total at which a month may still end. It is 64 bits wide so that sums compared
// with it can pass the 32-bit limit without wrapping.
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// The day count as the year-by-year summation gives it, for comparison with the closed form.
std::int64_t monthsBefore(std::int32_t year, std::int64_t month)
{
    // A month of 1 or less leaves the loop unentered and gives 0. Numbers past 12 reach the last
    // branch and count as a February of the same year, so month 14 gives 365 + 28 in a common
    // year.
    std::int64_t days = 0;
    for (std::int64_t j = 1; j <= month - 1; ++j) {
        if (isLongMonth(static_cast<std::int32_t>(j)))
            days += 31;
        else if (j == 4 || j == 6 || j == 9 || j == 11)
            days += 30;
        else
            days += isLeapYear(year) ? 29 : 28;
    }
    return days;
}

// Days in the whole years from year 0 up to, but not including, the given one. Year 0 is leap, so
// year 1 gives 366; zero and negative years give 0.
std::int64_t yearsBefore(std::int32_t year)
{
    std::int64_t days = 0;
    for (std::int32_t y = 0; y < year; ++y)
        days += isLeapYear(y) ? 366 : 365;
    return days;
}

// Builds into a fresh table, so nothing carries over from an earlier month. The check is EXPECT
// because ASSERT cannot be used in a function that returns a value; after a failure the caller
// still gets the table.
MonthTable build(std::int32_t year, std::int32_t month, RuleSet rules = RuleSet::Classic)
{
    MonthTable table;
    EXPECT_EQ(buildMonthTable(year, month, table, rules), TableStatus::Ok) << year << "/" << month;
    return table;
}

} // namespace

TEST(LeapYear, GregorianRuleForAnyYear)
{
    struct Case {
        std::int32_t year;
        bool leap;
    };
    // Divisibility has to hold for negative years too. The smallest 32-bit year, -2147483648,
    // divides by 4 but not by 100, so it is leap.
    const Case cases[] = {{2000, true}, {2024, true}, {2012, true}, {0, true}, {1900, false}, {2023, false},
        {2100, false}, {-4, true}, {-100, false}, {-400, true}, {-1, false}, {kLastFullYear, false},
        {std::numeric_limits<std::int32_t>::min(), true}};
    for (const Case &c : cases)
        EXPECT_EQ(isLeapYear(c.year), c.leap) << c.year;
}

TEST(MonthTable, DayCounts)
{
    struct Case {
        std::int32_t year, month, count;
    };
    // Month numbers outside 1 to 12 have 30 days when built themselves, although a month 13 counts
    // as a February in the days before month 14.
    const Case cases[] = {{2000, 2, 29}, {2024, 2, 29}, {2012, 2, 29}, {1900, 2, 28}, {2023, 2, 28},
        {2100, 2, 28}, {0, 2, 29}, {2011, 4, 30}, {2011, 12, 31}, {2011, 13, 30}, {2011, 0, 30},
        {2011, -7, 30}, {2011, std::numeric_limits<std::int32_t>::min(), 30}};
    for (const Case &c : cases)
        EXPECT_EQ(build(c.year, c.month).dayCount, c.count) << c.year << "/" << c.month;
}

TEST(MonthTable, ClosedFormEqualsSummationUpToTheLimit)
{
    // Every year, with the running year-by-year sum, for months before, at and past the year.
    std::int64_t years = 0;
    // Carrying the sum along keeps the pass linear; calling yearsBefore for each year would start
    // again from year 0. The plain comparison runs an assertion macro only on a mismatch, and FAIL
    // then ends the test.
    for (std::int32_t year = 0; year <= kLastFullYear + 1; ++year) {
        for (std::int32_t month : {-3, 0, 1, 2, 3, 12, 13, 14}) {
            const std::int64_t expected = years + monthsBefore(year, month);
            if (daysBefore(year, month) != expected)
                FAIL() << year << "/" << month << ": " << daysBefore(year, month) << " != " << expected;
        }
        years += isLeapYear(year) ? 366 : 365;
    }
}

TEST(MonthTable, ClosedFormEqualsSummationForSampledMonthsAndNonPositiveYears)
{
    for (std::int32_t year : {-2147483647 - 1, -400, -5, -1, 0, 1, 4, 1999, 2011, 123456}) {
        for (std::int32_t month = -3; month <= 40; ++month)
            ASSERT_EQ(daysBefore(year, month), yearsBefore(year) + monthsBefore(year, month))
                << year << "/" << month;
        ASSERT_EQ(daysBefore(year, 1000), yearsBefore(year) + monthsBefore(year, 1000));
    }
}

TEST(MonthTable, WeekdaysMatchTheGregorianCalendarFromYearZero)
{
    namespace chr = std::chrono;
    for (int y = 0; y <= 3000; ++y) {
        for (unsigned m = 1; m <= 12; ++m) {
            const MonthTable t = build(y, static_cast<std::int32_t>(m));
            for (std::int32_t d = 1; d <= t.dayCount; ++d) {
                const chr::weekday wd {
                    chr::sys_days {chr::year {y} / chr::month {m} / chr::day {static_cast<unsigned>(d)}}};
                // c_encoding runs from 0 for Sunday to 6 for Saturday, while the columns run from
                // 1 to 7, hence the added 1.
                if (t.dayColumn[d] != static_cast<std::int32_t>(wd.c_encoding()) + 1)
                    FAIL() << y << "-" << m << "-" << d;
            }
        }
    }
}

// Leap years still shape the months inside a negative year. Years -1 and -4 both begin on code 1,
// but 1 March is (59 + 1) % 7 = 4 in the first and (60 + 1) % 7 = 5 in the second.
TEST(MonthTable, NegativeYearsCountOnlyTheMonthsBefore)
{
    // Without whole years the day count starts at 0 for January: 1 January is code 1, a Saturday.
    for (std::int32_t year : {-1, -2, -4, -100, -2147483647 - 1}) {
        for (std::int32_t month = 1; month <= 13; ++month) {
            const MonthTable t = build(year, month);
            for (std::int32_t d = 1; d <= t.dayCount; ++d)
                ASSERT_EQ(t.dayColumn[d],
                    columnOfCode(static_cast<std::int32_t>((monthsBefore(year, month) + d) % 7)));
        }
    }
    EXPECT_EQ(build(-1, 1).dayColumn[1], 7);
    EXPECT_EQ(build(-1, 2).dayCount, 28);
    EXPECT_EQ(build(-4, 2).dayCount, 29);
}

TEST(MonthTable, WorkedDays)
{
    struct Case {
        std::int32_t year, month, day, column, kind;
    };
    // Precedence shows where kinds meet. Under the classic rules 1 January of year 0 is a Saturday
    // yet marked as a holiday, while 1 January 2012 stays a Sunday and the Monday after it becomes
    // the holiday.
    const Case cases[] = {
        {2011, 5, 1, 1, KindSunday},
        {2011, 6, 1, 4, KindWeekday},
        {2011, 7, 1, 6, KindWeekday},
        {2011, 7, 16, 7, KindSaturday},
        {2011, 7, 17, 1, KindSunday},
        {0, 1, 1, 7, KindHoliday},
        {2012, 1, 1, 1, KindSunday},
        {2012, 1, 2, 2, KindHoliday},
    };
    for (const Case &c : cases) {
        const MonthTable t = build(c.year, c.month);
        EXPECT_EQ(t.dayColumn[c.day], c.column) << c.year << "/" << c.month << "/" << c.day;
        EXPECT_EQ(t.dayKind[c.day], c.kind) << c.year << "/" << c.month << "/" << c.day;
    }
    // With 6 left over, 1 July 2011 has code (6 + 1) % 7 = 0, which is column 6, Friday. The 16th
    // has code 22 % 7 = 1, which is column 7, Saturday.
    EXPECT_EQ(daysBefore(2011, 7) % 7, 6);
    EXPECT_EQ(build(0, 1, RuleSet::Law).dayKind[1], KindSaturday);
}

TEST(MonthTable, ShortMonthAfterLongOneClearsTheTail)
{
    // One table is reused throughout, since a fresh one from build could not show days left over
    // from a longer month.
    MonthTable t;
    ASSERT_EQ(buildMonthTable(2011, 1, t), TableStatus::Ok); // 31 January 2011 is a Monday
    ASSERT_EQ(buildMonthTable(2011, 1, t), TableStatus::Ok);
    ASSERT_EQ(buildMonthTable(2011, 4, t), TableStatus::Ok);
    EXPECT_EQ(t.dayCount, 30);
    EXPECT_EQ(t.dayKind[31], 0);
    ASSERT_EQ(buildMonthTable(2011, 7, t), TableStatus::Ok); // 31 July 2011 is a Sunday
    ASSERT_EQ(buildMonthTable(2012, 2, t), TableStatus::Ok);
    EXPECT_EQ(t.dayKind[30], 0);
    EXPECT_EQ(t.dayKind[31], 0);
}

TEST(MonthTable, MonthThirteenContinuesIntoNextJanuaryWithoutHolidays)
{
    for (RuleSet rules : {RuleSet::Classic, RuleSet::Law}) {
        for (std::int32_t year : {2011, 2012, 2026}) {
            // Month 13 counts the twelve months of its own year, so its first day falls where the
            // next 1 January does. Its 30 days leave 31 January out of the comparison.
            const MonthTable m13 = build(year, 13, rules);
            const MonthTable jan = build(year + 1, 1, rules);
            ASSERT_EQ(m13.dayCount, 30);
            for (std::int32_t d = 1; d <= 30; ++d) {
                EXPECT_EQ(m13.dayColumn[d], jan.dayColumn[d]);
                EXPECT_NE(m13.dayKind[d], KindHoliday);
            }
        }
    }
}

TEST(MonthTable, InvariantsOverManyYears)
{
    for (RuleSet rules : {RuleSet::Classic, RuleSet::Law}) {
        for (std::int32_t year = 1900; year <= 3000; ++year) {
            for (std::int32_t month = 0; month <= 13; ++month) {
                const MonthTable t = build(year, month, rules);
                for (std::int32_t d = 1; d <= 31; ++d) {
                    const std::int32_t k = t.dayKind[d];
                    // Slots past the month's end must hold 0, so a reader can tell them from real
                    // days by kind alone.
                    if (d > t.dayCount) {
                        ASSERT_EQ(k, 0);
                        continue;
                    }
                    const std::int32_t c = t.dayColumn[d];
                    // The equality works both ways: column 1 has no other kind, even on a holiday,
                    // and no other column is marked Sunday. Column 7 may hold a holiday, so the
                    // Saturday check below runs only from kind to column.
                    ASSERT_EQ(k == KindSunday, c == 1) << year << "/" << month << "/" << d;
                    ASSERT_NE(k, KindSundayPending);
                    if (k == KindSaturday) {
                        ASSERT_EQ(c, 7);
                    }
                    if (k == KindWeekday) {
                        ASSERT_TRUE(c >= 2 && c <= 6);
                    }
                }
            }
        }
    }
}

TEST(MonthTable, OverflowFromJulyOfTheLastYear)
{
    // The years before this one leave 191 days below the 32-bit limit. January to June take 181
    // and fit; July would bring the total to 212.
    const std::int32_t year = kLastFullYear + 1;
    for (std::int32_t month = 1; month <= 6; ++month) {
        MonthTable t;
        EXPECT_EQ(buildMonthTable(year, month, t), TableStatus::Ok) << month;
        EXPECT_LE(daysBefore(year, month) + t.dayCount, kInt32Max);
    }
    for (std::int32_t month : {7, 8, 12, 13, 1000}) {
        // The table starts out holding a valid May, so a write made before the overflow is noticed
        // would show up against the copy.
        MonthTable t = build(2011, 5);
        const MonthTable before = t;
        EXPECT_EQ(buildMonthTable(year, month, t), TableStatus::Overflow) << month;
        EXPECT_EQ(t.dayCount, before.dayCount); // nothing half written
        EXPECT_EQ(t.dayKind, before.dayKind);
        EXPECT_EQ(t.dayColumn, before.dayColumn);
    }
    MonthTable t;
    EXPECT_EQ(buildMonthTable(kLastFullYear, 12, t), TableStatus::Ok);
    EXPECT_EQ(buildMonthTable(kLastFullYear, 13, t), TableStatus::Ok); // 30 days of the next January
    EXPECT_EQ(buildMonthTable(std::numeric_limits<std::int32_t>::max(), 1, t), TableStatus::Overflow);
}

TEST(MonthTable, HugeMonthNumbersOverflowExactlyWhereTheSumDoes)
{
    // Months past 13 each add a February; find the last month that still fits for year -1.
    const std::int64_t feb = 28;
    // Year -1 is common and has no whole years before it, so month m from 13 on starts after 365 +
    // 28 * (m - 13) days and needs 30 more. The division gives 76695830, so the last month is
    // 76695843: it ends 12 days below the limit, and the next would end 16 above it.
    const std::int64_t lastFits = 13 + (kInt32Max - 30 - 365) / feb;
    MonthTable t;
    EXPECT_EQ(buildMonthTable(-1, static_cast<std::int32_t>(lastFits), t), TableStatus::Ok);
    EXPECT_EQ(daysBefore(-1, static_cast<std::int32_t>(lastFits)), monthsBefore(-1, lastFits));
    EXPECT_EQ(buildMonthTable(-1, static_cast<std::int32_t>(lastFits + 1), t), TableStatus::Overflow);
    EXPECT_EQ(buildMonthTable(-1, std::numeric_limits<std::int32_t>::max(), t), TableStatus::Overflow);
    // Nothing is summed for a month below 1, so even the smallest number fits.
    EXPECT_EQ(buildMonthTable(-1, std::numeric_limits<std::int32_t>::min(), t), TableStatus::Ok);
}
