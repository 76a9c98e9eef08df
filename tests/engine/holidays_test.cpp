// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/calendar.h"
#include "engine/holidaylist.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace solnea;

namespace {

// Builds month tables under the Classic and Law rule sets and compares day kinds, holiday causes
// and holiday wording with fixed expectations. A row's Applies value says which rule sets it
// speaks for, so one table of dates can hold both the shared results and those where the two
// differ. Day arrays are read with the day of the month as index, from 1 up to dayCount. The later
// tests cover equinox keys, months that must stay without holidays, the cause recorded beside each
// kind, and the names handed out by the holiday list.
enum Applies { ClassicOnly, LawOnly, Both };

// kind is compared with dayKind at index day, where Sunday outranks holiday: 1 January 2012 is a
// holiday on a Sunday and is listed as KindSunday.
struct DayCase {
    std::int32_t year, month, day, kind;
    Applies applies;
};

} // namespace

TEST(HolidayStage, FixedTableCases)
{
    // In May 2008 the 4th is a Sunday holiday and the 5th is a holiday itself, so the substitute
    // moves on to the 6th and the 7th is plain. In September 2015 one weekday lies between the
    // 21st and 23rd and becomes a holiday; in 2016 two lie between the 19th and 22nd, and neither
    // does.
    const DayCase cases[] = {
        // New Year on a Sunday and its substitute; 29 April and 23 December likewise.
        {2012, 1, 1, KindSunday, Both},
        {2012, 1, 2, KindHoliday, Both},
        {2012, 4, 29, KindSunday, Both},
        {2012, 4, 30, KindHoliday, Both},
        {2012, 12, 23, KindSunday, Both},
        {2012, 12, 24, KindHoliday, Both},
        {2012, 2, 11, KindHoliday, Both}, // a Saturday holiday
        // Golden Week runs: the substitute after a run of holidays, and right after the Sunday.
        {2008, 5, 3, KindHoliday, Both},
        {2008, 5, 4, KindSunday, Both},
        {2008, 5, 5, KindHoliday, Both},
        {2008, 5, 6, KindHoliday, Both},
        {2008, 5, 7, KindWeekday, Both},
        {2009, 5, 3, KindSunday, Both},
        {2009, 5, 4, KindHoliday, Both},
        {2009, 5, 5, KindHoliday, Both},
        {2009, 5, 6, KindHoliday, Both},
        {2009, 5, 7, KindWeekday, Both},
        {2013, 5, 3, KindHoliday, Both},
        {2013, 5, 4, KindHoliday, Both},
        {2013, 5, 5, KindSunday, Both},
        {2013, 5, 6, KindHoliday, Both},
        {2013, 5, 7, KindWeekday, Both},
        // The weekday between the third Monday and the equinox.
        {2009, 9, 21, KindHoliday, Both},
        {2009, 9, 22, KindHoliday, Both},
        {2009, 9, 23, KindHoliday, Both},
        {2015, 9, 21, KindHoliday, Both},
        {2015, 9, 22, KindHoliday, Both},
        {2015, 9, 23, KindHoliday, Both},
        {2016, 9, 19, KindHoliday, Both},
        {2016, 9, 20, KindWeekday, Both},
        {2016, 9, 21, KindWeekday, Both},
        {2016, 9, 22, KindHoliday, Both},
        // Monday holidays.
        {2011, 1, 10, KindHoliday, Both},
        {2011, 10, 10, KindHoliday, Both},
        {2011, 7, 18, KindHoliday, Both},
        {2011, 9, 19, KindHoliday, Both},
        {2011, 1, 1, KindHoliday, Both},
        {2018, 1, 8, KindHoliday, Both},
        // Keys the fixed table keeps for every year.
        {2019, 12, 23, KindHoliday, ClassicOnly},
        {2026, 12, 23, KindWeekday, LawOnly},
        {1990, 7, 16, KindHoliday, ClassicOnly},
        {1990, 1, 8, KindHoliday, ClassicOnly},
    };
    for (const DayCase &c : cases) {
        for (RuleSet rules : {RuleSet::Classic, RuleSet::Law}) {
            // A row for one rule set would fail under the other: 23 December 2019 is a holiday in
            // the Classic table and a plain day under the law.
            if ((c.applies == ClassicOnly && rules == RuleSet::Law)
                || (c.applies == LawOnly && rules == RuleSet::Classic))
                continue;
            MonthTable t;
            ASSERT_EQ(buildMonthTable(c.year, c.month, t, rules), TableStatus::Ok);
            EXPECT_EQ(t.dayKind[c.day], c.kind)
                << ruleSetName(rules) << " " << c.year << "-" << c.month << "-" << c.day;
        }
    }
}

TEST(HolidayStage, EquinoxKeys)
{
    struct Case {
        std::int32_t year;
        const char *key;
    };
    // Keys are month and day in four digits. The rows sit on the steps of the date: 2055 to 2056
    // goes from the 21st to the 20th, 2091 to 2092 from the 20th to the 19th. An empty key means
    // that no equinox is given for the year.
    const Case spring[] = {{2011, "0321"}, {2012, "0320"}, {2022, "0321"}, {2023, "0321"}, {2024, "0320"},
        {2026, "0320"}, {2055, "0321"}, {2056, "0320"}, {2059, "0320"}, {2088, "0320"}, {2091, "0320"},
        {2092, "0319"}, {-4, "0320"}, {-1, ""}, {-2, ""}, {-3, ""}};
    for (const Case &c : spring)
        EXPECT_EQ(springEquinoxKey(c.year).text(), c.key) << c.year;
    // Pairs four years apart, such as 2008 and 2012, hold the same place in the leap-year cycle,
    // so the change from the 23rd to the 22nd between them is the equinox's own drift.
    const Case autumn[]
        = {{2008, "0923"}, {2012, "0922"}, {2041, "0923"}, {2045, "0922"}, {2074, "0923"}, {2078, "0922"},
            {2011, "0923"}, {2015, "0923"}, {2099, "0923"}, {2003, "0923"}, {-8, "0923"}, {-5, ""}};
    for (const Case &c : autumn)
        EXPECT_EQ(autumnEquinoxKey(c.year).text(), c.key) << c.year;
}

TEST(HolidayStage, NegativeYearWithoutEquinoxStillMarksTheFixedDates)
{
    MonthTable t;
    HolidayMarks marks;
    ASSERT_EQ(buildMonthTable(-3, 3, t, RuleSet::Classic, &marks), TableStatus::Ok);
    EXPECT_TRUE(holidaysOf(3, t, marks).empty());
    ASSERT_EQ(buildMonthTable(-3, 5, t, RuleSet::Classic, &marks), TableStatus::Ok);
    // The lower bound stands for 3, 4 and 5 May and leaves room for a substitute day.
    EXPECT_GE(holidaysOf(5, t, marks).size(), 3u);
}

TEST(HolidayStage, MonthsWithoutKeysGetNoHolidays)
{
    for (std::int32_t year = 1990; year <= 2100; ++year) {
        // Numbers outside 1 to 12 are part of the contract here: building such a month must still
        // return Ok, and no day up to its dayCount may be a holiday.
        for (std::int32_t month : {6, 8, 0, 13, 14, -1, 99, 100, 101, 112}) {
            for (RuleSet rules : {RuleSet::Classic, RuleSet::Law}) {
                if (rules == RuleSet::Law && ((month == 8 && year >= 2016) || (month == 6 && year == 1993)))
                    continue; // the law's Mountain Day and a one-off holiday
                MonthTable t;
                ASSERT_EQ(buildMonthTable(year, month, t, rules), TableStatus::Ok);
                for (std::int32_t d = 1; d <= t.dayCount; ++d)
                    ASSERT_NE(t.dayKind[d], KindHoliday) << year << "/" << month << "/" << d;
            }
        }
    }
}

TEST(HolidayStage, MarksTellSubstituteAndInBetweenDays)
{
    MonthTable t;
    HolidayMarks marks;
    ASSERT_EQ(buildMonthTable(2009, 5, t, RuleSet::Classic, &marks), TableStatus::Ok);
    // The cause is kept apart from the kind: 3 May 2009 has KindSunday in the table, so the marks
    // alone tell that it is also a holiday.
    EXPECT_EQ(marks.cause[3], HolidayCause::National); // the Sunday itself
    EXPECT_EQ(marks.cause[6], HolidayCause::Substitute);
    ASSERT_EQ(buildMonthTable(2009, 9, t, RuleSet::Classic, &marks), TableStatus::Ok);
    EXPECT_EQ(marks.cause[22], HolidayCause::InBetween);
    EXPECT_EQ(marks.cause[24], HolidayCause::None);
}

// Calendars print what the day is; the law's list keeps its word 休日 for both kinds.
TEST(HolidayList, DisplayWordingNamesSubstituteAndInBetweenDays)
{
    struct Case {
        std::int32_t year, month, day;
        const char *law;
        const char *display;
    };
    const Case cases[] = {
        {2026, 5, 6, "休日", "振替休日"},
        {2026, 9, 22, "休日", "国民の休日"},
        {2019, 4, 30, "休日", "国民の休日"},
        {2019, 5, 1, "休日（祝日扱い）", "休日（祝日扱い）"}, // a holiday by its own act
        {2026, 5, 5, "こどもの日", "こどもの日"},
    };
    for (const Case &c : cases) {
        for (const HolidayWording wording : {HolidayWording::Law, HolidayWording::Display}) {
            std::vector<NamedHoliday> list;
            ASSERT_EQ(holidaysOfMonth(c.year, c.month, RuleSet::Law, list, wording), TableStatus::Ok);
            const auto found = std::find_if(
                list.begin(), list.end(), [&c](const NamedHoliday &h) { return h.day == c.day; });
            // Stops the test before found is dereferenced when the day is absent from the list.
            ASSERT_NE(found, list.end()) << c.year << "-" << c.month << "-" << c.day;
            EXPECT_EQ(found->name, wording == HolidayWording::Law ? c.law : c.display);
        }
    }
    // Without a name to start from, the Display wording must hand back null and not put 振替休日 in
    // its place.
    EXPECT_EQ(holidayName(HolidayCause::Substitute, nullptr, HolidayWording::Display), nullptr);
}
