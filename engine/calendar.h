// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/datekey.h"
#include "engine/monthtable.h"
#include "engine/ruleset.h"

#include <cstdint>
#include <limits>

namespace solnea {

// Leap year in the Gregorian rule, negative years included (remainders taken as 0 or not).
constexpr bool isLeapYear(std::int32_t year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

constexpr bool isLongMonth(std::int32_t m)
{
    return m == 1 || m == 3 || m == 5 || m == 7 || m == 8 || m == 10 || m == 12;
}

// Days of month month; months outside 1..12 have 30.
constexpr std::int32_t monthDayCount(std::int32_t year, std::int32_t month)
{
    if (month == 2)
        return isLeapYear(year) ? 29 : 28;
    return isLongMonth(month) ? 31 : 30;
}

// Days from 1 January of year 0 up to the day before the 1st of month/year, in closed form.
// Years of 0 or less add no whole years; months of 1 or less add nothing; every month number
// past 12 counts as a February. Range: year, month any 32-bit values give 0 <= result < 2^40, so
// 64 bits never overflow; the 32-bit limit is checked by buildMonthTable.
constexpr std::int64_t daysBefore(std::int32_t year, std::int32_t month)
{
    std::int64_t days = 0;
    if (year > 0) {
        const std::int64_t n = year; // leap years among 0..n-1: multiples of 4, less 100, plus 400
        days = 365 * n + (n + 3) / 4 - (n + 99) / 100 + (n + 399) / 400;
    }
    if (month > 1) {
        const std::int64_t feb = isLeapYear(year) ? 29 : 28;
        // Days before month m (2..13) of a year whose February is 28 days long.
        constexpr std::int32_t cumulative[14]
            = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
        const std::int64_t last = month > 13 ? 13 : month; // 2..13
        days += cumulative[last] + (last > 2 ? feb - 28 : 0);
        if (month > 13)
            days += (static_cast<std::int64_t>(month) - 13) * feb;
    }
    return days;
}

// Weekday codes: a day number counted from 1 January of year 0 (a Saturday, day 1) taken mod 7.
enum WeekdayCode : std::int32_t {
    CodeFriday = 0,
    CodeSaturday = 1,
    CodeSunday = 2,
    CodeMonday = 3,
    CodeTuesday = 4,
    CodeWednesday = 5,
    CodeThursday = 6,
};

// dayNumber >= 0.
constexpr std::int32_t weekdayCode(std::int64_t dayNumber)
{
    return static_cast<std::int32_t>(dayNumber % 7);
}

// Weekday column (1 Sunday .. 7 Saturday) of a weekday code.
constexpr std::int32_t columnOfCode(std::int32_t w)
{
    return (w + 5) % 7 + 1;
}

// Day numbers must fit 32 bits: the last month that fits is June of this year.
inline constexpr std::int32_t kLastFullYear = 5879609;

enum class TableStatus { Ok, Overflow };

// Whether every day number of month/year fits 32 bits, so that buildMonthTable can build the month.
constexpr bool monthFits(std::int32_t year, std::int32_t month)
{
    return daysBefore(year, month) + monthDayCount(year, month) <= std::numeric_limits<std::int32_t>::max();
}

// Builds the month table of month/year with the holidays of the rule set. On Overflow (a day number
// past 32 bits, from July 5,879,610 on) nothing is written: the caller keeps its old table.
// marks, when given, receive why each holiday is one (Sunday holidays included) and its name.
[[nodiscard]] TableStatus buildMonthTable(std::int32_t year, std::int32_t month, MonthTable &table,
    RuleSet rules = RuleSet::Law, HolidayMarks *marks = nullptr);

// Equinox date keys of the fixed key table; empty for negative years not divisible by 4.
DateKey springEquinoxKey(std::int32_t year);
DateKey autumnEquinoxKey(std::int32_t year);

// True when the law's equinox days of this year come from extrapolating the standard formula
// past the years it was fitted for; such dates are estimates.
constexpr bool equinoxIsEstimate(std::int32_t year)
{
    return year > 2150;
}

} // namespace solnea
