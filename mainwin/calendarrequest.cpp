// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/calendarrequest.h"

#include "engine/monthlimit.h"
#include "mainwin/boxnumber.h"

namespace solnea {

// Picks the message by checking the texts first and the numbers after them, since year and month
// can be older than what the boxes show. The last two messages differ by whether some month of
// that year still fits.
QString calendarProblem(CalendarKind kind, const QString &yearText, const QString &monthText,
    std::int32_t year, std::int32_t month)
{
    if (!boxNumber(yearText))
        return QStringLiteral("年を数字で入力してください。");
    if (kind == CalendarKind::Month && !boxNumber(monthText))
        return QStringLiteral("月を数字で入力してください。");
    if (calendarFits(kind, year, month))
        return {};
    if (kind == CalendarKind::Year)
        return QStringLiteral("%1年のカレンダーは作れません。%2年までの年を指定してください。")
            .arg(year)
            .arg(kLastFullYear);
    // arg() fills each place that has the lowest number left, so the one year goes to both %1.
    if (const auto last = lastMonthThatFits(year))
        return QStringLiteral("%1年%2月のカレンダーは作れません。%1年では%3月までの月を指定してください。")
            .arg(year)
            .arg(month)
            .arg(*last);
    return QStringLiteral("%1年%2月のカレンダーは作れません。%3年%4月までの年月を指定してください。")
        .arg(year)
        .arg(month)
        .arg(kLastFullYear + 1)
        .arg(*lastMonthThatFits(kLastFullYear + 1));
}

} // namespace solnea
