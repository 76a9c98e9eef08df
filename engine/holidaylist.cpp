// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/holidaylist.h"

namespace solnea {

// Turns the per-day marks filled through buildMonthTable into a dated list: holidaysOfMonth builds
// table and marks, holidaysOf walks the days, holidayName picks the text. Only Display wording
// replaces a stored name, and only for substitute and in-between days.
const char *holidayName(HolidayCause cause, const char *name, HolidayWording wording)
{
    if (!name || wording == HolidayWording::Law)
        return name;
    switch (cause) {
    case HolidayCause::Substitute:
        return "振替休日";
    case HolidayCause::InBetween:
        return "国民の休日";
    case HolidayCause::None:
    case HolidayCause::National:
        break;
    }
    return name;
}

std::vector<NamedHoliday> holidaysOf(
    std::int32_t month, const MonthTable &table, const HolidayMarks &marks, HolidayWording wording)
{
    std::vector<NamedHoliday> out;
    for (std::int32_t d = 1; d <= table.dayCount; ++d) {
        // Tests the cause, not the day kind, because a Sunday holiday can end up with a plain
        // Sunday kind.
        if (marks.cause[d] == HolidayCause::None)
            continue;
        // std::string must not be built from null, so a missing name becomes empty.
        const char *name = holidayName(marks.cause[d], marks.name[d], wording);
        out.push_back({month, d, marks.cause[d], name ? name : ""});
    }
    return out;
}

TableStatus holidaysOfMonth(std::int32_t year, std::int32_t month, RuleSet rules,
    std::vector<NamedHoliday> &out, HolidayWording wording)
{
    out.clear();
    MonthTable table;
    HolidayMarks marks;
    const TableStatus status = buildMonthTable(year, month, table, rules, &marks);
    if (status == TableStatus::Ok)
        out = holidaysOf(month, table, marks, wording);
    return status;
}

} // namespace solnea
