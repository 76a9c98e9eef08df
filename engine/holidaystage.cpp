// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/holidaystage.h"

#include "engine/calendar.h"
#include "engine/datekey.h"
#include "engine/lawholidays.h"

#include <algorithm>
#include <array>

namespace solnea {

namespace {

constexpr const char *kKyujitsu = "休日";

void markNational(MonthTable &table, HolidayMarks &marks, std::int32_t d, const char *name)
{
    table.dayKind[d] = table.dayKind[d] == KindSunday ? KindSundayPending : KindHoliday;
    marks.cause[d] = HolidayCause::National;
    marks.name[d] = name;
}

void markMonday(MonthTable &table, HolidayMarks &marks, std::int32_t d, const char *name)
{
    table.dayKind[d] = KindHoliday;
    marks.cause[d] = HolidayCause::National;
    marks.name[d] = name;
}

void markExtra(MonthTable &table, HolidayMarks &marks, std::int32_t d, HolidayCause cause)
{
    if (table.dayKind[d] != KindSunday)
        table.dayKind[d] = KindHoliday;
    marks.cause[d] = cause;
    marks.name[d] = kKyujitsu;
}

} // namespace

void markClassicHolidays(
    std::int32_t year, std::int32_t month, std::int32_t w1, MonthTable &table, HolidayMarks &marks)
{
    auto &kind = table.dayKind;
    const std::int32_t count = table.dayCount;
    const std::array<DateKey, 11> keys = {
        DateKey::of(1, 1),
        DateKey::of(2, 11),
        springEquinoxKey(year),
        DateKey::of(4, 29),
        DateKey::of(5, 3),
        DateKey::of(5, 4),
        DateKey::of(5, 5),
        autumnEquinoxKey(year),
        DateKey::of(11, 3),
        DateKey::of(11, 23),
        DateKey::of(12, 23),
    };

    // Dates. Only keys with this month's part can equal a day's key, so the rest are dropped first.
    std::array<DateKey, 11> monthKeys {};
    const auto monthEnd = std::copy_if(keys.begin(), keys.end(), monthKeys.begin(),
        [probe = DateKey::of(month, 1)](const DateKey &k) { return k.sameMonth(probe); });
    if (monthEnd != monthKeys.begin()) {
        for (std::int32_t d = 1; d <= count; ++d) {
            const DateKey key = DateKey::of(month, d);
            if (std::find(monthKeys.begin(), monthEnd, key) != monthEnd)
                markNational(table, marks, d, nullptr);
        }
    }

    // Second Monday of January and October, third Monday of July and September.
    if (month == 1 || month == 10)
        markMonday(table, marks, nthMonday(w1, 2), nullptr);
    if (month == 7 || month == 9)
        markMonday(table, marks, nthMonday(w1, 3), nullptr);

    // Substitute day right after the Sunday.
    for (std::int32_t k = 1; k <= count - 1; ++k) {
        if (kind[k] == KindSundayPending && kind[k + 1] != KindHoliday) {
            markExtra(table, marks, k + 1, HolidayCause::Substitute);
            kind[k] = KindSunday;
        }
    }

    // Substitute day after a run of holidays: up to four days on, never past the month.
    for (std::int32_t k = 1; k <= count - 1; ++k) {
        if (kind[k] != KindSundayPending || kind[k + 1] != KindHoliday)
            continue;
        for (std::int32_t l = k + 2; l <= std::min(k + 5, count); ++l) {
            if (kind[l] != KindHoliday) {
                markExtra(table, marks, l, HolidayCause::Substitute);
                kind[k] = KindSunday;
                break;
            }
        }
    }

    // A plain weekday between two holidays.
    for (std::int32_t k = 1; k <= count - 2; ++k) {
        if (kind[k] == KindHoliday && kind[k + 2] == KindHoliday && kind[k + 1] == KindWeekday)
            markExtra(table, marks, k + 1, HolidayCause::InBetween);
    }
}

namespace {

// The law's national holidays of a month by day, from its date keys and Monday rules; null
// where there is none.
std::array<const char *, 32> lawNationalDays(
    std::int32_t year, std::int32_t month, std::int32_t w1, std::int32_t count)
{
    std::array<const char *, 32> names {};
    if (year < kLawFirstYear || month < 1 || month > 12)
        return names;
    const auto inForce
        = [&](const LawHoliday &h) { return h.month == month && year >= h.first && year <= h.last; };

    struct Key {
        DateKey key;
        const char *name;
    };
    std::array<Key, 8> keys {};
    std::size_t keyCount = 0;
    for (const LawHoliday &h : lawHolidays()) {
        if (!inForce(h) || h.rule == LawHoliday::Rule::Monday)
            continue;
        const std::int64_t day = h.rule == LawHoliday::Rule::Date ? h.day : lawEquinoxDay(year, month);
        if (day >= 1 && day <= count && keyCount < keys.size())
            keys[keyCount++] = {DateKey::of(month, static_cast<std::int32_t>(day)), h.name};
    }
    for (std::int32_t d = 1; d <= count; ++d) {
        const DateKey key = DateKey::of(month, d);
        for (std::size_t i = 0; i < keyCount; ++i) {
            if (keys[i].key == key) {
                names[d] = keys[i].name;
                break;
            }
        }
    }
    for (const LawHoliday &h : lawHolidays()) {
        if (inForce(h) && h.rule == LawHoliday::Rule::Monday)
            names[nthMonday(w1, h.day)] = h.name;
    }
    return names;
}

// Whether the last day of the month before (or the first of the month after) is a national
// holiday: in-between days can have a neighbour across the month's edge (30 April 2019).
bool lawNationalNeighbour(std::int32_t year, std::int32_t month, bool after)
{
    std::int32_t y = year; // year is at least 1948 and at most the last full year here
    std::int32_t m = month + (after ? 1 : -1);
    if (m == 0) {
        m = 12;
        --y;
    } else if (m == 13) {
        m = 1;
        ++y;
    }
    const std::int32_t count = monthDayCount(y, m);
    const auto names = lawNationalDays(y, m, weekdayCode(daysBefore(y, m) + 1), count);
    return names[after ? 1 : count] != nullptr;
}

} // namespace

void markLawHolidays(
    std::int32_t year, std::int32_t month, std::int32_t w1, MonthTable &table, HolidayMarks &marks)
{
    if (year < kLawFirstYear || month < 1 || month > 12)
        return;
    auto &kind = table.dayKind;
    const std::int32_t count = table.dayCount;

    const auto names = lawNationalDays(year, month, w1, count);
    for (std::int32_t d = 1; d <= count; ++d) {
        if (names[d])
            markNational(table, marks, d, names[d]);
    }

    std::array<bool, 33> national {};
    for (std::int32_t d = 1; d <= count; ++d)
        national[d] = names[d] != nullptr;

    // Substitute days: from 12 April 1973 the Monday after a Sunday holiday unless it is a
    // holiday itself; from 2007 the first day after the Sunday that is no national holiday.
    for (std::int32_t k = 1; k <= count; ++k) {
        if (kind[k] != KindSundayPending)
            continue;
        kind[k] = KindSunday;
        if (year < 1973 || (year == 1973 && (month < 4 || (month == 4 && k < 12))))
            continue;
        std::int32_t l = k + 1;
        if (year >= 2007) {
            while (l <= count && national[l])
                ++l;
        } else if (l <= count && national[l]) {
            continue;
        }
        if (l <= count) // a substitute day in the next month is never needed by the law's dates
            markExtra(table, marks, l, HolidayCause::Substitute);
    }

    // In-between days, from 27 December 1985 (no case arises in 1985): both neighbours national
    // holidays, the day itself none; until 2006 never a Sunday or a substitute day.
    if (year <= 1985)
        return;
    national[0] = national[2] && !national[1] && lawNationalNeighbour(year, month, false);
    national[count + 1] = national[count - 1] && !national[count] && lawNationalNeighbour(year, month, true);
    for (std::int32_t d = 1; d <= count; ++d) {
        if (!national[d - 1] || !national[d + 1] || national[d])
            continue;
        if (marks.cause[d] == HolidayCause::Substitute)
            continue;
        if (year <= 2006 && table.dayColumn[d] == 1)
            continue;
        markExtra(table, marks, d, HolidayCause::InBetween);
    }
}

} // namespace solnea
