// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/koyomi.h"

#include "engine/astronomy.h"
#include "engine/calendar.h"

namespace solnea {

namespace {

// Joins lunar date, rokuyo, solar term, era year and moon phase into one record per day.
// koyomiOfYear and koyomiOfMonth check the range first, then build a LunisolarYear and hand it to
// fillMonth, which writes straight into the caller's output. fillMonth dereferences eraOfDate
// directly, so it relies on that check having passed.
void fillMonth(const LunisolarYear &lunisolar, std::int32_t month, KoyomiMonth &out)
{
    const std::int32_t year = lunisolar.year();
    // Day of year of the 1st, counted from 0: 31 for February, so 17 February is 31 + 17 - 1 = 47.
    const std::int32_t first = static_cast<std::int32_t>(daysBefore(year, month) - daysBefore(year, 1));
    out.dayCount = monthDayCount(year, month);
    EraYear era = *eraOfDate(year, month, 1);
    for (std::int32_t d = 1; d <= out.dayCount; ++d) {
        KoyomiDay &day = out.days[static_cast<std::size_t>(d)];
        day.lunar = lunisolar.lunarDate(first + d - 1);
        day.rokuyo = rokuyoOf(day.lunar);
        day.term = lunisolar.termOn(first + d - 1);
        if (d > 1)
            era = *eraOfDate(year, month, d); // a change day may fall inside the month
        day.era = era;
        // Phases are written below only on their own days, so a reused output must lose its old
        // marks here.
        day.moon.reset();
    }
    // The phases whose JST day falls in the month: a lunation on either side covers its days.
    const std::int64_t firstDay = julianDayNumber(year, month, 1);
    const std::int32_t near = lunationNear(double(firstDay));
    for (std::int32_t k = near - 1; k <= near + 1; ++k) {
        for (const MoonPhase phase :
            {MoonPhase::New, MoonPhase::FirstQuarter, MoonPhase::Full, MoonPhase::LastQuarter}) {
            // A phase on the 1st gives d = 1; one on the last day of the month before gives 0 and
            // is dropped.
            const std::int64_t d = jstDayNumber(moonPhaseJde(k, phase)) - firstDay + 1;
            if (d >= 1 && d <= out.dayCount)
                out.days[static_cast<std::size_t>(d)].moon = phase;
        }
    }
}

} // namespace

std::string_view moonPhaseMark(MoonPhase phase)
{
    switch (phase) {
    case MoonPhase::New:
        return "●";
    case MoonPhase::FirstQuarter:
        return "◐";
    case MoonPhase::Full:
        return "○";
    case MoonPhase::LastQuarter:
        return "◑";
    }
    return {};
}

KoyomiStatus koyomiOfYear(std::int32_t year, KoyomiYear &out)
{
    const KoyomiStatus status = koyomiStatusOf(year);
    if (status == KoyomiStatus::OutOfRange)
        return status;
    // Built once and shared by all twelve months, which spares repeating the astronomy for each.
    const LunisolarYear lunisolar(year);
    for (std::int32_t m = 1; m <= 12; ++m)
        fillMonth(lunisolar, m, out.months[static_cast<std::size_t>(m - 1)]);
    return status;
}

KoyomiStatus koyomiOfMonth(std::int32_t year, std::int32_t month, KoyomiMonth &out)
{
    const KoyomiStatus status = koyomiStatusOf(year);
    if (status == KoyomiStatus::OutOfRange || month < 1 || month > 12)
        return KoyomiStatus::OutOfRange;
    fillMonth(LunisolarYear(year), month, out);
    return status;
}

} // namespace solnea
