// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/calendar.h"

#include "engine/holidaystage.h"

namespace solnea {

// Fills a month table in two passes: weekday columns and kinds first, then the Classic or Law
// marker, which also gets the first day's weekday code. The range check comes before the first
// write, so an Overflow return leaves table and marks untouched. Equinox keys are looked up apart
// from this, by the year's remainder by 4 and a cut-off year.
TableStatus buildMonthTable(
    std::int32_t year, std::int32_t month, MonthTable &table, RuleSet rules, HolidayMarks *marks)
{
    const std::int32_t count = monthDayCount(year, month);
    if (!monthFits(year, month))
        return TableStatus::Overflow;
    const std::int64_t before = daysBefore(year, month);

    table.dayCount = count;
    table.dayKind.fill(KindWeekday);
    // May 2026: before is 740102, and 740103 mod 7 is 0, CodeFriday.
    const std::int32_t w1 = weekdayCode(before + 1);
    // (before + d) mod 7, one step per day: a single 64-bit division per call.
    for (std::int32_t d = 1, w = w1; d <= count; ++d, w = w == CodeThursday ? CodeFriday : w + 1) {
        table.dayColumn[d] = columnOfCode(w);
        table.dayKind[d] = w == CodeSaturday ? KindSaturday : w == CodeSunday ? KindSunday : KindWeekday;
    }

    HolidayMarks local;
    HolidayMarks &out = marks ? *marks : local;
    out = HolidayMarks {};
    if (rules == RuleSet::Classic)
        markClassicHolidays(year, month, w1, table, out);
    else
        markLawHolidays(year, month, w1, table, out);
    return TableStatus::Ok;
}

DateKey springEquinoxKey(std::int32_t year)
{
    switch (year % 4) { // truncating: negative years give 0, -1, -2, -3
    case 0:
        return DateKey::of(3, year > 2091 ? 19 : 20);
    case 1:
        return DateKey::of(3, 20);
    case 2:
        return DateKey::of(3, year > 2022 ? 20 : 21);
    case 3:
        return DateKey::of(3, year > 2055 ? 20 : 21);
    // Reached only for remainders -1 to -3. The empty key equals no other key, so no day matches
    // it.
    default:
        return DateKey();
    }
}

DateKey autumnEquinoxKey(std::int32_t year)
{
    switch (year % 4) {
    case 0:
        return DateKey::of(9, year > 2008 ? 22 : 23);
    case 1:
        return DateKey::of(9, year > 2041 ? 22 : 23);
    case 2:
        return DateKey::of(9, year > 2074 ? 22 : 23);
    case 3:
        return DateKey::of(9, 23);
    default:
        return DateKey();
    }
}

} // namespace solnea
