// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/calendar.h"
#include "engine/holidaylist.h"
#include "engine/lawholidays.h"

#include <gtest/gtest.h>

#include <string>

using namespace solnea;

namespace {

// Checks the Law rule set against enacted dates, then against rules that must hold over long spans
// of years. The helpers below build one month and give back its table, a day's name or a printable
// date, so most tests are a list of dates and a loop. Kind, cause and name are checked separately,
// because a holiday on a Sunday keeps the Sunday kind and shows itself through its cause and name.
struct Date {
    std::int32_t y, m, d;
};

// EXPECT_EQ is needed here, as the ASSERT macros return without a value and cannot be used in a
// function that returns one. A failed build is therefore reported, but the caller still receives
// the table and goes on. Pass marks when the cause or name is wanted as well.
MonthTable lawTable(std::int32_t y, std::int32_t m, HolidayMarks *marks = nullptr)
{
    MonthTable t;
    EXPECT_EQ(buildMonthTable(y, m, t, RuleSet::Law, marks), TableStatus::Ok);
    return t;
}

// A day without a name has a null pointer in the marks; it becomes an empty string here, so a
// missing name shows as a failed comparison. Returning std::string keeps the text independent of
// the local marks.
std::string holidayName(const Date &date)
{
    HolidayMarks marks;
    lawTable(date.y, date.m, &marks);
    return marks.name[date.d] ? marks.name[date.d] : "";
}

std::string describe(const Date &d)
{
    return std::to_string(d.y) + "-" + std::to_string(d.m) + "-" + std::to_string(d.d);
}

} // namespace

TEST(LawHolidays, ChecksOfTheEnactedDates)
{
    // Sunday holidays do not belong in this list, since their kind is KindSunday: 5 May 2019 is
    // left out, while its substitute on the 6th is in.
    const Date holidays[] = {
        {2019, 4, 29},
        {2019, 4, 30},
        {2019, 5, 1},
        {2019, 5, 2},
        {2019, 5, 3},
        {2019, 5, 4},
        {2019, 5, 6},
        {2020, 2, 24},
        {2020, 7, 23},
        {2020, 7, 24},
        {2020, 8, 10},
        {2026, 2, 23},
        {2026, 8, 11},
        {2026, 9, 21},
        {2026, 9, 22},
        {2026, 9, 23},
        {2027, 3, 22},
        {2021, 7, 22},
        {2021, 7, 23},
        {2021, 8, 9},
        {2019, 10, 22},
        {1959, 4, 10},
        {1989, 2, 24},
        {1990, 11, 12},
        {1993, 6, 9},
        {1999, 1, 15},
        {2000, 1, 10},
        {1999, 10, 11},
        {1996, 7, 20},
        {2002, 9, 16},
        {1989, 12, 23},
        {1988, 4, 29},
        {1973, 4, 30},
    };
    for (const Date &d : holidays)
        EXPECT_EQ(lawTable(d.y, d.m).dayKind[d.d], KindHoliday) << describe(d);

    // Many rows are the counterpart of a holiday above, on the other side of a change in the law.
    // In 2021 the July, August and October holidays moved, so 19 July, 11 August and 11 October
    // are plain; 15 January is the holiday in 1999 and 11 January is not, while 2000 has it on the
    // 10th.
    const Date plain[] = {
        {2019, 12, 23},
        {2020, 7, 20},
        {2020, 10, 12},
        {2020, 12, 23},
        {2026, 12, 23},
        {2021, 7, 19},
        {2021, 8, 11},
        {2021, 10, 11},
        {2015, 8, 11},
        {2000, 1, 17},
        {1973, 2, 12},
        {1947, 11, 3},
        {1948, 5, 3},
        {1996, 7, 22},
        {1999, 1, 11},
    };
    for (const Date &d : plain) {
        const MonthTable t = lawTable(d.y, d.m);
        // Naming the two allowed kinds also rejects a Sunday, which a mere check against
        // KindHoliday would let through.
        EXPECT_TRUE(t.dayKind[d.d] == KindWeekday || t.dayKind[d.d] == KindSaturday) << describe(d);
    }
}

TEST(LawHolidays, SubstituteAndInBetweenDaysByEra)
{
    struct Case {
        Date date;
        HolidayCause cause;
    };
    // 1998 and 2009 both have 3 May on a Sunday. In 1998 the substitute is Monday the 4th and the
    // 6th stays plain; in 2009 the 4th and 5th are holidays in their own right, so it falls on the
    // 6th. 4 May 1992 also lies between two holidays, but the substitute rule takes precedence.
    const Case cases[] = {
        {{1973, 4, 30}, HolidayCause::Substitute}, // the first substitute day
        {{1973, 2, 12}, HolidayCause::None}, // before the rule came in
        {{1988, 5, 4}, HolidayCause::InBetween},
        {{1991, 5, 4}, HolidayCause::InBetween}, // a Saturday between two holidays
        {{1992, 5, 4}, HolidayCause::Substitute}, // the Monday after Sunday 3 May
        {{1998, 5, 4}, HolidayCause::Substitute},
        {{1998, 5, 6}, HolidayCause::None}, // only the Monday, until 2006
        {{2003, 5, 4}, HolidayCause::None}, // a Sunday is never in-between until 2006
        {{2009, 5, 6}, HolidayCause::Substitute}, // the first day after the run, from 2007
        {{2009, 9, 22}, HolidayCause::InBetween},
        {{2015, 9, 22}, HolidayCause::InBetween},
        {{2019, 4, 30}, HolidayCause::InBetween},
        {{2019, 5, 2}, HolidayCause::InBetween},
        {{2019, 5, 6}, HolidayCause::Substitute},
        {{2026, 9, 22}, HolidayCause::InBetween},
        {{2026, 5, 6}, HolidayCause::Substitute},
        {{2020, 2, 24}, HolidayCause::Substitute},
    };
    for (const Case &c : cases) {
        HolidayMarks marks;
        const MonthTable t = lawTable(c.date.y, c.date.m, &marks);
        EXPECT_EQ(marks.cause[c.date.d], c.cause) << describe(c.date);
        // Rows with a cause must be Substitute or InBetween, as both carry the name 休日; a National
        // row would fail the name check. Rows with None stop here, before a std::string is made
        // from a name that may be null.
        if (c.cause != HolidayCause::None) {
            EXPECT_EQ(t.dayKind[c.date.d], KindHoliday) << describe(c.date);
            EXPECT_EQ(std::string(marks.name[c.date.d]), "休日") << describe(c.date);
        }
    }
}

TEST(LawHolidays, Names)
{
    struct Case {
        Date date;
        const char *name;
    };
    // The same date can change its name with the year: 29 April is 天皇誕生日 in 1985, みどりの日 in 2000
    // and 昭和の日 in 2026, when みどりの日 is on 4 May.
    const Case cases[] = {
        {{2026, 1, 1}, "元日"}, {{1990, 1, 15}, "成人の日"}, {{2026, 1, 12}, "成人の日"},
        {{2026, 2, 11}, "建国記念の日"}, {{2026, 2, 23}, "天皇誕生日"}, {{2026, 3, 20}, "春分の日"},
        {{1985, 4, 29}, "天皇誕生日"}, {{2000, 4, 29}, "みどりの日"}, {{2026, 4, 29}, "昭和の日"},
        {{2026, 5, 3}, "憲法記念日"}, {{2026, 5, 4}, "みどりの日"}, {{2026, 5, 5}, "こどもの日"},
        {{1997, 7, 20}, "海の日"}, {{2026, 7, 20}, "海の日"}, {{2020, 7, 23}, "海の日"},
        {{2021, 8, 8}, "山の日"}, {{1990, 9, 15}, "敬老の日"}, {{2026, 9, 23}, "秋分の日"},
        {{1990, 10, 10}, "体育の日"}, {{2019, 10, 14}, "体育の日"}, {{2020, 7, 24}, "スポーツの日"},
        {{2026, 10, 12}, "スポーツの日"}, {{2026, 11, 3}, "文化の日"}, {{2026, 11, 23}, "勤労感謝の日"},
        {{2000, 12, 23}, "天皇誕生日"}, {{1959, 4, 10}, "結婚の儀"}, {{1989, 2, 24}, "大喪の礼"},
        {{1990, 11, 12}, "即位礼正殿の儀"}, {{2019, 5, 1}, "休日（祝日扱い）"}, {{1948, 9, 23}, "秋分の日"},
        {{2021, 8, 8}, "山の日"}, // a Sunday holiday keeps its name
    };
    for (const Case &c : cases)
        EXPECT_EQ(holidayName(c.date), c.name) << describe(c.date);
}

TEST(LawHolidays, WholeYear2026)
{
    // Joining the year into one string makes an extra, missing or misplaced holiday fail, not just
    // a wrong name. No wording is passed, so 5/6 and 9/22 must come out as 休日, the law's word.
    std::string all;
    for (std::int32_t m = 1; m <= 12; ++m) {
        std::vector<NamedHoliday> list;
        ASSERT_EQ(holidaysOfMonth(2026, m, RuleSet::Law, list), TableStatus::Ok);
        for (const NamedHoliday &h : list)
            all += std::to_string(m) + "/" + std::to_string(h.day) + " " + h.name + "\n";
    }
    EXPECT_EQ(all,
        "1/1 元日\n1/12 成人の日\n2/11 建国記念の日\n2/23 天皇誕生日\n3/20 春分の日\n"
        "4/29 昭和の日\n5/3 憲法記念日\n5/4 みどりの日\n5/5 こどもの日\n5/6 休日\n7/20 海の日\n"
        "8/11 山の日\n9/21 敬老の日\n9/22 休日\n9/23 秋分の日\n10/12 スポーツの日\n11/3 文化の日\n"
        "11/23 勤労感謝の日\n");
}

TEST(LawHolidays, NothingBeforeTheLaw)
{
    // A time before the law is no error: the status stays Ok and the list is empty.
    for (std::int32_t year : {-5, 0, 1000, 1947}) {
        for (std::int32_t m = 1; m <= 12; ++m) {
            std::vector<NamedHoliday> list;
            ASSERT_EQ(holidaysOfMonth(year, m, RuleSet::Law, list), TableStatus::Ok);
            EXPECT_TRUE(list.empty()) << year << "/" << m;
        }
    }
    std::vector<NamedHoliday> list;
    ASSERT_EQ(holidaysOfMonth(1948, 1, RuleSet::Law, list), TableStatus::Ok);
    EXPECT_TRUE(list.empty());
}

TEST(LawHolidays, AgreesWithTheFixedTableFrom2004To2015)
{
    // The span cannot simply be extended: from 2016 the law has a holiday in August, where the
    // Classic table has none. Comparing dayKind covers kinds alone, not names or causes.
    for (std::int32_t year = 2004; year <= 2015; ++year) {
        for (std::int32_t m = 1; m <= 12; ++m) {
            MonthTable law;
            MonthTable classic;
            ASSERT_EQ(buildMonthTable(year, m, law, RuleSet::Law), TableStatus::Ok);
            ASSERT_EQ(buildMonthTable(year, m, classic, RuleSet::Classic), TableStatus::Ok);
            EXPECT_EQ(law.dayKind, classic.dayKind) << year << "/" << m;
        }
    }
}

TEST(LawHolidays, EquinoxFormulaMatchesAnnouncedDates)
{
    struct Case {
        std::int32_t year, month, day;
    };
    const Case cases[] = {{1948, 9, 23}, {1949, 3, 21}, {1960, 3, 20}, {1979, 9, 24}, {2000, 3, 20},
        {2012, 9, 22}, {2024, 3, 20}, {2024, 9, 22}, {2025, 9, 23}, {2026, 3, 20}, {2027, 3, 21},
        {2092, 3, 19}, {2100, 3, 20}, {2100, 9, 23}};
    for (const Case &c : cases)
        EXPECT_EQ(lawEquinoxDay(c.year, c.month), c.day) << c.year << "/" << c.month;
    EXPECT_FALSE(equinoxIsEstimate(2150));
    EXPECT_TRUE(equinoxIsEstimate(2151));
}

TEST(LawHolidays, EverySundayHolidayGetsItsSubstituteFrom2007)
{
    for (std::int32_t year = 2007; year <= 2400; ++year) {
        for (std::int32_t m = 1; m <= 12; ++m) {
            HolidayMarks marks;
            const MonthTable t = lawTable(year, m, &marks);
            int sundays = 0;
            int substitutes = 0;
            for (std::int32_t d = 1; d <= t.dayCount; ++d) {
                // Sunday is column 1, and the cause is needed because dayKind does not tell a
                // Sunday holiday from a plain Sunday. In May 2009 the 3rd adds one here and the
                // 6th adds one below. Counting by month works because the substitute falls in the
                // same month, even for 29 April, which is replaced on the 30th.
                sundays += t.dayColumn[d] == 1 && marks.cause[d] == HolidayCause::National;
                substitutes += marks.cause[d] == HolidayCause::Substitute;
            }
            ASSERT_EQ(sundays, substitutes) << year << "/" << m;
        }
    }
}

TEST(LawHolidays, FarYearsKeepTheInvariants)
{
    for (std::int32_t year : {3000, 10000, 100000, 5000000, kLastFullYear}) {
        for (std::int32_t m = 1; m <= 12; ++m) {
            const MonthTable t = lawTable(year, m);
            for (std::int32_t d = 1; d <= t.dayCount; ++d) {
                // The equality works both ways: no Sunday may have another kind, holiday or not,
                // and no other weekday may be marked as Sunday.
                ASSERT_EQ(t.dayKind[d] == KindSunday, t.dayColumn[d] == 1);
                // KindSundayPending must not be left in a finished table.
                ASSERT_NE(t.dayKind[d], KindSundayPending);
            }
        }
    }
}
