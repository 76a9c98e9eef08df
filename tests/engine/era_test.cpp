// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/era.h"

#include <gtest/gtest.h>

using namespace solnea;

namespace {

// Checks how dates are given Japanese eras: in year and month titles, in the bare era text, and
// for single days. The tables gather around the change days, because that is where the functions
// differ: monthTitleWithEra goes by the first day of the month, monthTitleWithEras and the year
// titles name both eras, and eraOfDate switches on the day itself. Before 1873 there is no era, so
// titles carry the plain year and era texts are empty.
struct TitleCase {
    std::int32_t year;
    std::int32_t month; // 0: the year title
    const char *title;
};

// Test names of the year and month, stable from build to build.
void PrintTo(const TitleCase &c, std::ostream *os)
{
    *os << c.year;
    if (c.month != 0)
        *os << '-' << c.month;
}

class EraTitles : public testing::TestWithParam<TitleCase>
{
};

TEST_P(EraTitles, NameTheEraOfTheFirstDay)
{
    const TitleCase &c = GetParam();
    EXPECT_EQ(c.month == 0 ? yearTitleWithEra(c.year) : monthTitleWithEra(c.year, c.month), c.title);
}

// July 1912 keeps 明治45年 because the change came on the 30th; August is the first month to open in
// 大正. The prefix makes this suite Changes/EraTitles, which keeps its fixture apart from the plain
// EraTitles test below.
INSTANTIATE_TEST_SUITE_P(Changes, EraTitles,
    testing::Values(TitleCase {1872, 12, "1872年12月"}, TitleCase {1872, 0, "1872年"},
        TitleCase {1873, 1, "1873年（明治6年）1月"}, TitleCase {1873, 0, "1873年（明治6年）"},
        TitleCase {1912, 7, "1912年（明治45年）7月"}, TitleCase {1912, 8, "1912年（大正元年）8月"},
        TitleCase {1912, 0, "1912年（明治45年・大正元年）"}, TitleCase {1926, 12, "1926年（大正15年）12月"},
        TitleCase {1926, 0, "1926年（大正15年・昭和元年）"}, TitleCase {1927, 1, "1927年（昭和2年）1月"},
        TitleCase {1989, 1, "1989年（昭和64年）1月"}, TitleCase {1989, 2, "1989年（平成元年）2月"},
        TitleCase {1989, 0, "1989年（昭和64年・平成元年）"}, TitleCase {2019, 4, "2019年（平成31年）4月"},
        TitleCase {2019, 5, "2019年（令和元年）5月"}, TitleCase {2019, 12, "2019年（令和元年）12月"},
        TitleCase {2019, 0, "2019年（平成31年・令和元年）"}, TitleCase {2026, 5, "2026年（令和8年）5月"},
        TitleCase {2026, 0, "2026年（令和8年）"}));

// A month that holds a change names both eras; the classic titles above keep the first day's.
TEST(EraTitles, MonthOfAChangeNamesBoth)
{
    EXPECT_EQ(monthTitleWithEras(1989, 1), "1989年（昭和64年・平成元年）1月");
    EXPECT_EQ(monthTitleWithEras(1926, 12), "1926年（大正15年・昭和元年）12月");
    EXPECT_EQ(monthTitleWithEras(1912, 7), "1912年（明治45年・大正元年）7月");
    // 令和 began on the 1st: May holds no day of 平成, April no day of 令和.
    EXPECT_EQ(monthTitleWithEras(2019, 5), "2019年（令和元年）5月");
    EXPECT_EQ(monthTitleWithEras(2019, 4), "2019年（平成31年）4月");
    EXPECT_EQ(monthTitleWithEras(1872, 12), "1872年12月");
    EXPECT_EQ(monthEraText(1989, 1), "昭和64年・平成元年");
    EXPECT_EQ(yearEraText(2019), "平成31年・令和元年");
    EXPECT_EQ(yearEraText(1872), "");
}

TEST(EraDays, ChangeDaysAreFoundOnTheirDayOnly)
{
    // The result is dereferenced below, so the ASSERT has to end the test when it is empty.
    const auto heisei = eraBeginningOn(1989, 1, 8);
    ASSERT_TRUE(heisei);
    EXPECT_EQ(heisei->era, Era::Heisei);
    const auto reiwa = eraBeginningOn(2019, 5, 1);
    ASSERT_TRUE(reiwa);
    EXPECT_EQ(reiwa->era, Era::Reiwa);
    EXPECT_TRUE(eraBeginningOn(1926, 12, 25));
    EXPECT_FALSE(eraBeginningOn(1989, 1, 9));
    EXPECT_FALSE(eraBeginningOn(1989, 1, 7));
    EXPECT_FALSE(eraBeginningOn(2020, 1, 1)); // a new era year is no new era
    // The first date that has an era at all, 明治6年, but no era begins on it.
    EXPECT_FALSE(eraBeginningOn(1873, 1, 1));
}

struct DayCase {
    std::int32_t year, month, day;
    Era era;
    std::int32_t eraYear;
};

void PrintTo(const DayCase &c, std::ostream *os)
{
    *os << c.year << '-' << c.month << '-' << c.day;
}

class EraDays : public testing::TestWithParam<DayCase>
{
};

// The change days belong to the new era; the day before to the old one.
TEST_P(EraDays, ChangeOnItsDay)
{
    const DayCase &c = GetParam();
    const auto era = eraOfDate(c.year, c.month, c.day);
    ASSERT_TRUE(era);
    EXPECT_EQ(era->era, c.era);
    EXPECT_EQ(era->year, c.eraYear);
}

// Both sides of each change are listed. An era's first year ends with December however short it
// is: 昭和元年 ran from 25 to 31 December 1926, so January 1927 is already 昭和2年.
INSTANTIATE_TEST_SUITE_P(Edges, EraDays,
    testing::Values(DayCase {1873, 1, 1, Era::Meiji, 6}, DayCase {1912, 7, 29, Era::Meiji, 45},
        DayCase {1912, 7, 30, Era::Taisho, 1}, DayCase {1926, 12, 24, Era::Taisho, 15},
        DayCase {1926, 12, 25, Era::Showa, 1}, DayCase {1989, 1, 7, Era::Showa, 64},
        DayCase {1989, 1, 8, Era::Heisei, 1}, DayCase {2019, 4, 30, Era::Heisei, 31},
        DayCase {2019, 5, 1, Era::Reiwa, 1}));

TEST(EraDays, NoneBeforeTheGregorianCalendar)
{
    EXPECT_FALSE(eraOfDate(1872, 12, 31));
    EXPECT_EQ(eraYearText({Era::Reiwa, 1}), "令和元年");
}

// A fiscal year from April is named by the era it ends in, unless that era's first year is the
// next one (平成 began in January 1989: the year to March 1989 stayed 昭和63年度).
TEST(EraFiscalYears, NamedAsTheMinistriesDo)
{
    const std::pair<std::int32_t, const char *> cases[]
        = {{2027, "令和9年度"}, {2019, "令和元年度"}, {2018, "平成30年度"}, {1989, "平成元年度"},
            {1988, "昭和63年度"}, {1912, "大正元年度"}, {1873, "明治6年度"}, {1872, ""}};
    for (const auto &[year, text] : cases)
        EXPECT_EQ(fiscalYearEraText(year), text) << year;
}

} // namespace

// The year's 干支 runs in sixty: 甲子 in 1984 and in 4 CE, and on back before it.
TEST(YearStemBranch, RunsInSixty)
{
    EXPECT_EQ(yearStemBranch(2027), "丁未");
    EXPECT_EQ(yearStemBranch(2024), "甲辰");
    EXPECT_EQ(yearStemBranch(1984), "甲子");
    EXPECT_EQ(yearStemBranch(4), "甲子");
    EXPECT_EQ(yearStemBranch(3), "癸亥");
    EXPECT_EQ(yearStemBranch(-56), "甲子");
}
