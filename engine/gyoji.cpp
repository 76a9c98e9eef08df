// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/gyoji.h"

#include "engine/calendar.h"
#include "engine/koyomi.h"

#include <algorithm>

namespace solnea {

// Lists a month's observances from the rule table. Fixed and n-th weekday rules resolve in the
// first pass, while lunar ones need a second pass over the old calendar's days, computed only from
// August to October and only when the caller passed none. A final sort puts both passes in day
// order.
std::int32_t nthWeekdayOfMonth(std::int32_t year, std::int32_t month, std::int32_t n, std::int32_t column)
{
    const std::int32_t firstColumn = columnOfCode(weekdayCode(daysBefore(year, month) + 1));
    // Second Sunday of May 2026: the 1st is in column 6, so 1 + (1 - 6 + 7) % 7 + 7 = 10.
    const std::int32_t day = 1 + (column - firstColumn + 7) % 7 + 7 * (n - 1);
    return day <= monthDayCount(year, month) ? day : 0;
}

std::vector<Gyoji> gyojiOfMonth(std::int32_t year, std::int32_t month, const KoyomiMonth *koyomi)
{
    std::vector<Gyoji> out;
    bool needsLunar = false;
    for (const GyojiRule &r : kGyojiRules) {
        // The last year itself still counts: 1948 lists 端午の節句, 1949 does not.
        if (r.lastYear != 0 && year > r.lastYear)
            continue;
        if (r.kind == GyojiRuleKind::Fixed && r.month == month)
            out.push_back({r.day, r.name});
        else if (r.kind == GyojiRuleKind::NthWeekday && r.month == month) {
            if (const std::int32_t d = nthWeekdayOfMonth(year, month, r.day, r.column))
                out.push_back({d, r.name});
        } else if (r.kind == GyojiRuleKind::Lunar)
            needsLunar = true;
    }
    // A lunar month's 15th falls between the Gregorian months 8 and 10 for the 8th month.
    KoyomiMonth own;
    if (needsLunar && month >= 8 && month <= 10 && !koyomi
        && koyomiOfMonth(year, month, own) != KoyomiStatus::OutOfRange)
        koyomi = &own;
    if (needsLunar && month >= 8 && month <= 10 && koyomi) {
        for (std::int32_t d = 1; d <= koyomi->dayCount; ++d) {
            const LunarDate &l = koyomi->days[static_cast<std::size_t>(d)].lunar;
            for (const GyojiRule &r : kGyojiRules) {
                // Leap months are skipped, so a leap 8th month adds no second 十五夜.
                if (r.kind == GyojiRuleKind::Lunar && !l.leap && l.month == r.month && l.day == r.day)
                    out.push_back({d, r.name});
            }
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const Gyoji &a, const Gyoji &b) { return a.day < b.day; });
    return out;
}

} // namespace solnea
