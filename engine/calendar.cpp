#include "calendar.h"

#include "holidaystage.h"

namespace solnea {

HizukeStatus HIZUKE(
    std::int32_t nen, std::int32_t tuki, MonthTable &table, RuleSet rules, HolidayMarks *marks)
{
    const std::int32_t count = monthDayCount(nen, tuki);
    if (!monthFits(nen, tuki))
        return HizukeStatus::Overflow;
    const std::int64_t before = daysBefore(nen, tuki);

    table.dayCount = count;
    table.dayKind.fill(KindWeekday);
    const std::int32_t w1 = weekdayCode(before + 1);
    // (before + d) mod 7, one step per day: a single 64-bit division per call.
    for (std::int32_t d = 1, w = w1; d <= count; ++d, w = w == 6 ? 0 : w + 1) {
        table.dayColumn[d] = columnOfCode(w);
        table.dayKind[d] = w == 1 ? KindSaturday : w == 2 ? KindSunday : KindWeekday;
    }

    HolidayMarks local;
    HolidayMarks &out = marks ? *marks : local;
    out = HolidayMarks {};
    if (rules == RuleSet::Classic)
        markClassicHolidays(nen, tuki, w1, table, out);
    else
        markLawHolidays(nen, tuki, w1, table, out);
    return HizukeStatus::Ok;
}

DateKey HARUBI(std::int32_t year)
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
    default:
        return DateKey();
    }
}

DateKey AKIBI(std::int32_t year)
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
