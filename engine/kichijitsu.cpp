// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/kichijitsu.h"

#include "engine/astronomy.h"
#include "engine/lunisolar.h"
#include "engine/zassetsu.h"

namespace solnea {

std::string_view kichijitsuName(Kichijitsu kind)
{
    return kind == Kichijitsu::Tensha ? "天赦日" : "一粒万倍日";
}

KoyomiStatus kichijitsuOfMonth(
    std::int32_t year, std::int32_t month, KichijitsuMonth &out, const KoyomiMonth *koyomi)
{
    if (month < 1 || month > 12)
        return KoyomiStatus::OutOfRange;
    KoyomiMonth own;
    KoyomiStatus status = koyomiStatusOf(year);
    if (!koyomi) {
        status = koyomiOfMonth(year, month, own);
        koyomi = &own;
    }
    if (status == KoyomiStatus::OutOfRange)
        return status;
    // Every Gregorian month holds one 節 (小寒 in January … 大雪 in December, between the 4th and
    // the 9th): the 節月 it starts, and before it the one it ends.
    std::int32_t setsuDay = 0;
    for (std::int32_t d = 1; d <= koyomi->dayCount && setsuDay == 0; ++d) {
        const auto &term = koyomi->days[static_cast<std::size_t>(d)].term;
        if (term && !isPrincipalTerm(*term))
            setsuDay = d;
    }
    if (setsuDay == 0)
        return KoyomiStatus::OutOfRange;
    const std::int32_t after = (month + 10) % 12; // February's 立春 starts 寅月, 0
    const std::int32_t before = (after + 11) % 12;
    KichijitsuMonth result;
    result.dayCount = koyomi->dayCount;
    const std::int64_t first = julianDayNumber(year, month, 1);
    for (std::int32_t d = 1; d <= result.dayCount; ++d) {
        KichijitsuDay &day = result.days[static_cast<std::size_t>(d)];
        day.setsuMonth = d < setsuDay ? before : after;
        const std::int32_t sexagenary = sexagenaryOfDay(first + d - 1);
        day.tensha = isTenshaDay(day.setsuMonth, sexagenary);
        day.ichiryumanbai = isIchiryumanbaiDay(day.setsuMonth, sexagenary);
    }
    out = result;
    return status;
}

} // namespace solnea
