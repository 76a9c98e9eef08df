// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/monthtable.h"

#include <cstdint>

namespace solnea {

// Day of the second Monday of a month whose 1st has weekday code w1 (0 Friday .. 6 Thursday).
constexpr std::int32_t secondMonday(std::int32_t w1)
{
    constexpr std::int32_t days[7] = {11, 10, 9, 8, 14, 13, 12};
    return days[w1];
}

constexpr std::int32_t nthMonday(std::int32_t w1, std::int32_t n)
{
    return secondMonday(w1) + 7 * (n - 2);
}

// The holiday stage on a table the weekday stage has filled; it changes dayKind only.
// w1 is the weekday code of the 1st.
void markClassicHolidays(
    std::int32_t year, std::int32_t month, std::int32_t w1, MonthTable &table, HolidayMarks &marks);
void markLawHolidays(
    std::int32_t year, std::int32_t month, std::int32_t w1, MonthTable &table, HolidayMarks &marks);

} // namespace solnea
