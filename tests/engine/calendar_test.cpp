#include "calendar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

using namespace solnea;

namespace {

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// The day count as the year-by-year summation gives it, for comparison with the closed form.
std::int64_t monthsBefore(std::int32_t nen, std::int64_t tuki)
{
    std::int64_t days = 0;
    for (std::int64_t j = 1; j <= tuki - 1; ++j) {
        if (isLongMonth(static_cast<std::int32_t>(j)))
            days += 31;
        else if (j == 4 || j == 6 || j == 9 || j == 11)
            days += 30;
        else
            days += URUHAN(nen) == 1 ? 29 : 28;
    }
    return days;
}

std::int64_t yearsBefore(std::int32_t nen)
{
    std::int64_t days = 0;
    for (std::int32_t y = 0; y < nen; ++y)
        days += URUHAN(y) == 1 ? 366 : 365;
    return days;
}

MonthTable build(std::int32_t nen, std::int32_t tuki, RuleSet rules = RuleSet::Classic)
{
    MonthTable table;
    EXPECT_EQ(HIZUKE(nen, tuki, table, rules), HizukeStatus::Ok) << nen << "/" << tuki;
    return table;
}

} // namespace

TEST(Uruhan, GregorianRuleForAnyYear)
{
    struct Case {
        std::int32_t year;
        std::int16_t leap;
    };
    const Case cases[] = {{2000, 1}, {2024, 1}, {2012, 1}, {0, 1}, {1900, 0}, {2023, 0}, {2100, 0}, {-4, 1},
        {-100, 0}, {-400, 1}, {-1, 0}, {kLastFullYear, 0}, {std::numeric_limits<std::int32_t>::min(), 1}};
    for (const Case &c : cases)
        EXPECT_EQ(URUHAN(c.year), c.leap) << c.year;
}

TEST(MonthTable, DayCounts)
{
    struct Case {
        std::int32_t nen, tuki, count;
    };
    const Case cases[] = {{2000, 2, 29}, {2024, 2, 29}, {2012, 2, 29}, {1900, 2, 28}, {2023, 2, 28},
        {2100, 2, 28}, {0, 2, 29}, {2011, 4, 30}, {2011, 12, 31}, {2011, 13, 30}, {2011, 0, 30},
        {2011, -7, 30}, {2011, std::numeric_limits<std::int32_t>::min(), 30}};
    for (const Case &c : cases)
        EXPECT_EQ(build(c.nen, c.tuki).dayCount, c.count) << c.nen << "/" << c.tuki;
}

TEST(MonthTable, ClosedFormEqualsSummationUpToTheLimit)
{
    // Every year, with the running year-by-year sum, for months before, at and past the year.
    std::int64_t years = 0;
    for (std::int32_t nen = 0; nen <= kLastFullYear + 1; ++nen) {
        for (std::int32_t tuki : {-3, 0, 1, 2, 3, 12, 13, 14}) {
            const std::int64_t expected = years + monthsBefore(nen, tuki);
            if (daysBefore(nen, tuki) != expected)
                FAIL() << nen << "/" << tuki << ": " << daysBefore(nen, tuki) << " != " << expected;
        }
        years += URUHAN(nen) == 1 ? 366 : 365;
    }
}

TEST(MonthTable, ClosedFormEqualsSummationForSampledMonthsAndNonPositiveYears)
{
    for (std::int32_t nen : {-2147483647 - 1, -400, -5, -1, 0, 1, 4, 1999, 2011, 123456}) {
        for (std::int32_t tuki = -3; tuki <= 40; ++tuki)
            ASSERT_EQ(daysBefore(nen, tuki), yearsBefore(nen) + monthsBefore(nen, tuki))
                << nen << "/" << tuki;
        ASSERT_EQ(daysBefore(nen, 1000), yearsBefore(nen) + monthsBefore(nen, 1000));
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
                if (t.dayColumn[d] != static_cast<std::int32_t>(wd.c_encoding()) + 1)
                    FAIL() << y << "-" << m << "-" << d;
            }
        }
    }
}

TEST(MonthTable, NegativeYearsCountOnlyTheMonthsBefore)
{
    // Without whole years the day count starts at 0 for January: 1 January is code 1, a Saturday.
    for (std::int32_t nen : {-1, -2, -4, -100, -2147483647 - 1}) {
        for (std::int32_t tuki = 1; tuki <= 13; ++tuki) {
            const MonthTable t = build(nen, tuki);
            for (std::int32_t d = 1; d <= t.dayCount; ++d)
                ASSERT_EQ(t.dayColumn[d],
                    columnOfCode(static_cast<std::int32_t>((monthsBefore(nen, tuki) + d) % 7)));
        }
    }
    EXPECT_EQ(build(-1, 1).dayColumn[1], 7);
    EXPECT_EQ(build(-1, 2).dayCount, 28);
    EXPECT_EQ(build(-4, 2).dayCount, 29);
}

TEST(MonthTable, WorkedDays)
{
    struct Case {
        std::int32_t nen, tuki, day, column, kind;
    };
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
        const MonthTable t = build(c.nen, c.tuki);
        EXPECT_EQ(t.dayColumn[c.day], c.column) << c.nen << "/" << c.tuki << "/" << c.day;
        EXPECT_EQ(t.dayKind[c.day], c.kind) << c.nen << "/" << c.tuki << "/" << c.day;
    }
    EXPECT_EQ(daysBefore(2011, 7) % 7, 6);
    EXPECT_EQ(build(0, 1, RuleSet::Law).dayKind[1], KindSaturday);
}

TEST(MonthTable, ShortMonthAfterLongOneClearsTheTail)
{
    MonthTable t;
    ASSERT_EQ(HIZUKE(2011, 1, t), HizukeStatus::Ok); // 31 January 2011 is a Monday
    ASSERT_EQ(HIZUKE(2011, 1, t), HizukeStatus::Ok);
    ASSERT_EQ(HIZUKE(2011, 4, t), HizukeStatus::Ok);
    EXPECT_EQ(t.dayCount, 30);
    EXPECT_EQ(t.dayKind[31], 0);
    ASSERT_EQ(HIZUKE(2011, 7, t), HizukeStatus::Ok); // 31 July 2011 is a Sunday
    ASSERT_EQ(HIZUKE(2012, 2, t), HizukeStatus::Ok);
    EXPECT_EQ(t.dayKind[30], 0);
    EXPECT_EQ(t.dayKind[31], 0);
}

TEST(MonthTable, MonthThirteenContinuesIntoNextJanuaryWithoutHolidays)
{
    for (RuleSet rules : {RuleSet::Classic, RuleSet::Law}) {
        for (std::int32_t nen : {2011, 2012, 2026}) {
            const MonthTable m13 = build(nen, 13, rules);
            const MonthTable jan = build(nen + 1, 1, rules);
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
        for (std::int32_t nen = 1900; nen <= 3000; ++nen) {
            for (std::int32_t tuki = 0; tuki <= 13; ++tuki) {
                const MonthTable t = build(nen, tuki, rules);
                for (std::int32_t d = 1; d <= 31; ++d) {
                    const std::int32_t k = t.dayKind[d];
                    if (d > t.dayCount) {
                        ASSERT_EQ(k, 0);
                        continue;
                    }
                    const std::int32_t c = t.dayColumn[d];
                    ASSERT_EQ(k == KindSunday, c == 1) << nen << "/" << tuki << "/" << d;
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
    const std::int32_t year = kLastFullYear + 1;
    for (std::int32_t tuki = 1; tuki <= 6; ++tuki) {
        MonthTable t;
        EXPECT_EQ(HIZUKE(year, tuki, t), HizukeStatus::Ok) << tuki;
        EXPECT_LE(daysBefore(year, tuki) + t.dayCount, kInt32Max);
    }
    for (std::int32_t tuki : {7, 8, 12, 13, 1000}) {
        MonthTable t = build(2011, 5);
        const MonthTable before = t;
        EXPECT_EQ(HIZUKE(year, tuki, t), HizukeStatus::Overflow) << tuki;
        EXPECT_EQ(t.dayCount, before.dayCount); // nothing half written
        EXPECT_EQ(t.dayKind, before.dayKind);
        EXPECT_EQ(t.dayColumn, before.dayColumn);
    }
    MonthTable t;
    EXPECT_EQ(HIZUKE(kLastFullYear, 12, t), HizukeStatus::Ok);
    EXPECT_EQ(HIZUKE(kLastFullYear, 13, t), HizukeStatus::Ok); // 30 days of the next January
    EXPECT_EQ(HIZUKE(std::numeric_limits<std::int32_t>::max(), 1, t), HizukeStatus::Overflow);
}

TEST(MonthTable, HugeMonthNumbersOverflowExactlyWhereTheSumDoes)
{
    // Months past 13 each add a February; find the last month that still fits for year -1.
    const std::int64_t feb = 28;
    const std::int64_t lastFits = 13 + (kInt32Max - 30 - 365) / feb;
    MonthTable t;
    EXPECT_EQ(HIZUKE(-1, static_cast<std::int32_t>(lastFits), t), HizukeStatus::Ok);
    EXPECT_EQ(daysBefore(-1, static_cast<std::int32_t>(lastFits)), monthsBefore(-1, lastFits));
    EXPECT_EQ(HIZUKE(-1, static_cast<std::int32_t>(lastFits + 1), t), HizukeStatus::Overflow);
    EXPECT_EQ(HIZUKE(-1, std::numeric_limits<std::int32_t>::max(), t), HizukeStatus::Overflow);
    EXPECT_EQ(HIZUKE(-1, std::numeric_limits<std::int32_t>::min(), t), HizukeStatus::Ok);
}
