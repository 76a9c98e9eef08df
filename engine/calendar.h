#pragma once

#include "datekey.h"
#include "monthtable.h"
#include "ruleset.h"

#include <cstdint>
#include <limits>

namespace solnea {

// Leap year in the Gregorian rule, negative years included (remainders taken as 0 or not).
constexpr std::int16_t URUHAN(std::int32_t year)
{
    std::int16_t result = 0;
    if (year % 4 == 0)
        result = 1;
    if (year % 100 == 0)
        result = 0;
    if (year % 400 == 0)
        result = 1;
    return result;
}

constexpr bool isLongMonth(std::int32_t m)
{
    return m == 1 || m == 3 || m == 5 || m == 7 || m == 8 || m == 10 || m == 12;
}

// Days of month tuki; months outside 1..12 have 30.
constexpr std::int32_t monthDayCount(std::int32_t nen, std::int32_t tuki)
{
    if (tuki == 2)
        return URUHAN(nen) == 1 ? 29 : 28;
    return isLongMonth(tuki) ? 31 : 30;
}

// Days from 1 January of year 0 up to the day before the 1st of tuki/nen, in closed form.
// Years of 0 or less add no whole years; months of 1 or less add nothing; every month number
// past 12 counts as a February. Range: nen, tuki any 32-bit values give 0 <= result < 2^40, so
// 64 bits never overflow; the 32-bit limit is checked by HIZUKE.
constexpr std::int64_t daysBefore(std::int32_t nen, std::int32_t tuki)
{
    std::int64_t days = 0;
    if (nen > 0) {
        const std::int64_t n = nen; // leap years among 0..n-1: multiples of 4, less 100, plus 400
        days = 365 * n + (n + 3) / 4 - (n + 99) / 100 + (n + 399) / 400;
    }
    if (tuki > 1) {
        const std::int64_t feb = URUHAN(nen) == 1 ? 29 : 28;
        // Days before month m (2..13) of a year whose February is 28 days long.
        constexpr std::int32_t cumulative[14]
            = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
        const std::int64_t last = tuki > 13 ? 13 : tuki; // 2..13
        days += cumulative[last] + (last > 2 ? feb - 28 : 0);
        if (tuki > 13)
            days += (static_cast<std::int64_t>(tuki) - 13) * feb;
    }
    return days;
}

// Weekday code of a day number counted from 1 January of year 0 (code 1, a Saturday):
// 0 Friday, 1 Saturday, 2 Sunday, 3 Monday .. 6 Thursday. dayNumber >= 0.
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

enum class HizukeStatus { Ok, Overflow };

// Whether every day number of tuki/nen fits 32 bits, so that HIZUKE can build the month.
constexpr bool monthFits(std::int32_t nen, std::int32_t tuki)
{
    return daysBefore(nen, tuki) + monthDayCount(nen, tuki) <= std::numeric_limits<std::int32_t>::max();
}

// Builds the month table of tuki/nen with the holidays of the rule set. On Overflow (a day number
// past 32 bits, from July 5,879,610 on) nothing is written: the caller keeps its old table.
// marks, when given, receive why each holiday is one (Sunday holidays included) and its name.
[[nodiscard]] HizukeStatus HIZUKE(std::int32_t nen, std::int32_t tuki, MonthTable &table,
    RuleSet rules = RuleSet::Law, HolidayMarks *marks = nullptr);

// Equinox date keys of the fixed key table; empty for negative years not divisible by 4.
DateKey HARUBI(std::int32_t year);
DateKey AKIBI(std::int32_t year);

// True when the law's equinox days of this year come from extrapolating the standard formula
// past the years it was fitted for; such dates are estimates.
constexpr bool equinoxIsEstimate(std::int32_t year)
{
    return year > 2150;
}

} // namespace solnea
