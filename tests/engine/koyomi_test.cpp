// SPDX-License-Identifier: GPL-3.0-or-later
// The old calendar, 六曜, solar-term days and era years against published calendars.
#include "engine/koyomi.h"

#include "engine/calendar.h"

#include <gtest/gtest.h>

using namespace solnea;

namespace {

struct Date {
    std::int32_t year, month, day;
};

const KoyomiDay &dayOf(const Date &d, KoyomiMonth &storage)
{
    EXPECT_NE(koyomiOfMonth(d.year, d.month, storage), KoyomiStatus::OutOfRange);
    return storage.days[static_cast<std::size_t>(d.day)];
}

struct LunarCase {
    Date date;
    LunarDate lunar;
};

void PrintTo(const LunarCase &c, std::ostream *os)
{
    *os << c.date.year << '-' << c.date.month << '-' << c.date.day << " " << lunarDateText(c.lunar);
}

class PublishedLunarDate : public ::testing::TestWithParam<LunarCase>
{
};

TEST_P(PublishedLunarDate, IsComputed)
{
    const LunarCase c = GetParam();
    KoyomiMonth month;
    EXPECT_EQ(lunarDateText(dayOf(c.date, month).lunar), lunarDateText(c.lunar));
}

// 1873-01-01 was proclaimed in place of 明治5年12月3日 of the old calendar.
INSTANTIATE_TEST_SUITE_P(NewYearAndLeapMonths, PublishedLunarDate,
    ::testing::Values(LunarCase {{1873, 1, 1}, {12, 3}}, LunarCase {{2026, 2, 17}, {1, 1}},
        LunarCase {{2026, 2, 16}, {12, 29}}, LunarCase {{2025, 6, 25}, {6, 1}},
        LunarCase {{2025, 7, 25}, {6, 1, true}}, LunarCase {{2025, 8, 23}, {7, 1}},
        LunarCase {{2023, 3, 22}, {2, 1, true}}, LunarCase {{2023, 4, 20}, {3, 1}},
        LunarCase {{2012, 4, 21}, {3, 1, true}}, LunarCase {{2012, 5, 21}, {4, 1}},
        LunarCase {{2014, 10, 24}, {9, 1, true}}, LunarCase {{2017, 6, 24}, {5, 1, true}},
        LunarCase {{2020, 5, 23}, {4, 1, true}}, LunarCase {{2020, 1, 25}, {1, 1}},
        LunarCase {{2021, 2, 12}, {1, 1}}, LunarCase {{2022, 2, 1}, {1, 1}},
        LunarCase {{2024, 2, 10}, {1, 1}}));

// The months around the 2033 winter solstice, where a plain "month of its principal term" rule
// would go wrong, as Japanese calendar publishers settled them.
INSTANTIATE_TEST_SUITE_P(Span2033, PublishedLunarDate,
    ::testing::Values(LunarCase {{2033, 8, 25}, {8, 1}}, LunarCase {{2033, 9, 23}, {9, 1}},
        LunarCase {{2033, 10, 23}, {10, 1}}, LunarCase {{2033, 11, 22}, {11, 1}},
        LunarCase {{2033, 12, 22}, {11, 1, true}}, LunarCase {{2034, 1, 20}, {12, 1}},
        LunarCase {{2034, 2, 19}, {1, 1}}));

// New moons minutes from JST midnight: 2017-02-26 23:58 and 2012-06-20 00:02, 2019-11-27 00:06.
INSTANTIATE_TEST_SUITE_P(MidnightNewMoons, PublishedLunarDate,
    ::testing::Values(LunarCase {{2017, 2, 25}, {1, 29}}, LunarCase {{2017, 2, 26}, {2, 1}},
        LunarCase {{2012, 6, 19}, {4, 30}}, LunarCase {{2012, 6, 20}, {5, 1}},
        LunarCase {{2019, 11, 26}, {10, 30}}, LunarCase {{2019, 11, 27}, {11, 1}}));

struct TermCase {
    Date date;
    SolarTerm term;
};

void PrintTo(const TermCase &c, std::ostream *os)
{
    *os << c.date.year << '-' << c.date.month << '-' << c.date.day << " " << solarTermName(c.term);
}

class PublishedTermDay : public ::testing::TestWithParam<TermCase>
{
};

TEST_P(PublishedTermDay, CarriesTheTermAndItsNeighboursDoNot)
{
    const TermCase c = GetParam();
    KoyomiYear year;
    ASSERT_EQ(koyomiOfYear(c.date.year, year), KoyomiStatus::Computed);
    EXPECT_EQ(year.day(c.date.month, c.date.day).term, c.term);
    EXPECT_EQ(year.day(c.date.month, c.date.day - 1).term, std::nullopt);
    EXPECT_EQ(year.day(c.date.month, c.date.day + 1).term, std::nullopt);
}

// 2008-09-23 00:45 JST: the instant is minutes after midnight.
INSTANTIATE_TEST_SUITE_P(Equinoxes, PublishedTermDay,
    ::testing::Values(TermCase {{2026, 3, 20}, SolarTerm::VernalEquinox},
        TermCase {{2026, 9, 23}, SolarTerm::AutumnEquinox},
        TermCase {{2026, 12, 22}, SolarTerm::WinterSolstice},
        TermCase {{2026, 2, 4}, SolarTerm::StartOfSpring}, TermCase {{2008, 9, 23}, SolarTerm::AutumnEquinox},
        TermCase {{2008, 12, 21}, SolarTerm::WinterSolstice}));

// What every published old calendar obeys, checked for every day the engine covers: months of
// 29 or 30 days numbered in order (a leap month repeating the one before), the winter solstice
// in an 11th month, no principal term in a leap month, 六曜 starting each month on its fixed
// day (1月 and 7月 on 先勝, 2月 and 8月 on 友引, …) and moving on by one each day, all 24 terms
// once a year.
TEST(OldCalendar, KeepsItsStructureOnEveryDayFrom1873To2200)
{
    LunarDate previous;
    std::int32_t monthLength = 0;
    for (std::int32_t y = kFirstKoyomiYear; y <= kLastKoyomiYear; ++y) {
        KoyomiYear year;
        ASSERT_NE(koyomiOfYear(y, year), KoyomiStatus::OutOfRange);
        int terms = 0;
        for (std::int32_t m = 1; m <= 12; ++m) {
            for (std::int32_t d = 1; d <= monthDayCount(y, m); ++d) {
                const KoyomiDay &k = year.day(m, d);
                const std::string where
                    = std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d);
                if (k.lunar.day == 1) {
                    if (previous.day != 0) {
                        EXPECT_TRUE(previous.day == 29 || previous.day == 30) << where;
                        const std::int32_t expected = k.lunar.leap ? previous.month : previous.month % 12 + 1;
                        EXPECT_EQ(k.lunar.month, expected) << where;
                        EXPECT_FALSE(k.lunar.leap && previous.leap) << where;
                    }
                    constexpr std::array<Rokuyo, 6> firstDay = {Rokuyo::Sensho, Rokuyo::Tomobiki,
                        Rokuyo::Senbu, Rokuyo::Butsumetsu, Rokuyo::Taian, Rokuyo::Shakku};
                    EXPECT_EQ(k.rokuyo, firstDay[static_cast<std::size_t>((k.lunar.month - 1) % 6)]) << where;
                    monthLength = 0;
                } else if (previous.day != 0) {
                    EXPECT_EQ(k.lunar.day, previous.day + 1) << where;
                    EXPECT_EQ(k.lunar.month, previous.month) << where;
                    EXPECT_EQ(k.lunar.leap, previous.leap) << where;
                }
                ++monthLength;
                EXPECT_LE(monthLength, 30) << where;
                if (k.term) {
                    ++terms;
                    if (*k.term == SolarTerm::WinterSolstice) {
                        EXPECT_EQ(k.lunar.month, 11) << where;
                    }
                    if (isPrincipalTerm(*k.term)) {
                        EXPECT_FALSE(k.lunar.leap) << where;
                    }
                }
                previous = k.lunar;
            }
        }
        EXPECT_EQ(terms, 24) << y;
    }
}

struct EraCase {
    Date date;
    const char *text;
};

void PrintTo(const EraCase &c, std::ostream *os)
{
    *os << c.date.year << '-' << c.date.month << '-' << c.date.day;
}

class EraOfKoyomiDay : public ::testing::TestWithParam<EraCase>
{
};

TEST_P(EraOfKoyomiDay, ChangesOnTheChangeDay)
{
    const EraCase c = GetParam();
    KoyomiMonth month;
    EXPECT_EQ(eraYearText(dayOf(c.date, month).era), c.text);
}

// Two eras inside one month: the day's era must follow the change day, not the month's first day.
INSTANTIATE_TEST_SUITE_P(ChangeDays, EraOfKoyomiDay,
    ::testing::Values(EraCase {{1912, 7, 29}, "明治45年"}, EraCase {{1912, 7, 30}, "大正元年"},
        EraCase {{1926, 12, 24}, "大正15年"}, EraCase {{1926, 12, 25}, "昭和元年"},
        EraCase {{1989, 1, 7}, "昭和64年"}, EraCase {{1989, 1, 8}, "平成元年"}));

TEST(KoyomiStatus, SaysWhereValuesAreEstimatesAndWhereThereAreNone)
{
    const std::array<std::pair<std::int32_t, KoyomiStatus>, 8> years
        = {{{1872, KoyomiStatus::OutOfRange}, {1873, KoyomiStatus::Estimate}, {1899, KoyomiStatus::Estimate},
            {1900, KoyomiStatus::Computed}, {2100, KoyomiStatus::Computed}, {2101, KoyomiStatus::Estimate},
            {2200, KoyomiStatus::Estimate}, {2201, KoyomiStatus::OutOfRange}}};
    for (const auto &[y, status] : years) {
        KoyomiMonth month;
        month.dayCount = -1;
        EXPECT_EQ(koyomiOfMonth(y, 1, month), status) << y;
        EXPECT_EQ(month.dayCount == -1, status == KoyomiStatus::OutOfRange) << y;
    }
    KoyomiMonth month;
    EXPECT_EQ(koyomiOfMonth(2026, 13, month), KoyomiStatus::OutOfRange);
    EXPECT_EQ(koyomiOfMonth(2026, 0, month), KoyomiStatus::OutOfRange);
}

TEST(Rokuyo, OfPublishedDays)
{
    KoyomiMonth month;
    EXPECT_EQ(rokuyoName(dayOf({2026, 2, 17}, month).rokuyo), "先勝"); // 旧正月
    EXPECT_EQ(rokuyoName(dayOf({2025, 7, 25}, month).rokuyo), "赤口"); // 閏6月1日 counts as the 6th
    EXPECT_EQ(rokuyoName(dayOf({2033, 12, 22}, month).rokuyo), "大安"); // 閏11月1日
}

} // namespace

// The moon's four phases on their JST days, each once: March 2025's first quarter comes at 01:32
// JST on the 7th (the 6th in UTC); through a year they come in their order, none missed.
TEST(MoonDays, FallOnTheirJstDays)
{
    KoyomiMonth march;
    ASSERT_NE(koyomiOfMonth(2025, 3, march), KoyomiStatus::OutOfRange);
    std::string marks;
    for (std::int32_t d = 1; d <= march.dayCount; ++d) {
        if (march.days[static_cast<std::size_t>(d)].moon)
            marks += std::to_string(d)
                + std::string(moonPhaseMark(*march.days[static_cast<std::size_t>(d)].moon));
    }
    EXPECT_EQ(marks, "7◐14○22◑29●");
    KoyomiYear year;
    ASSERT_NE(koyomiOfYear(2027, year), KoyomiStatus::OutOfRange);
    int last = -1;
    for (std::int32_t m = 1; m <= 12; ++m) {
        for (std::int32_t d = 1; d <= year.months[static_cast<std::size_t>(m - 1)].dayCount; ++d) {
            const auto &moon = year.day(m, d).moon;
            if (!moon)
                continue;
            const int phase = static_cast<int>(*moon);
            if (last >= 0) {
                EXPECT_EQ(phase, (last + 1) % 4) << m << "/" << d;
            }
            last = phase;
        }
    }
}
