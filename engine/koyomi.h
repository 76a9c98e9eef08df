// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The old-calendar facts printed under each day: 旧暦 date, 六曜, 二十四節気 and 和暦 year.
//
//     KoyomiMonth month;
//     if (koyomiOfMonth(2026, 2, month) != KoyomiStatus::OutOfRange) {
//         const KoyomiDay &d = month.days[17];          // 2026-02-17
//         rokuyoName(d.rokuyo);                         // "先勝"
//         lunarDateText(d.lunar);                       // "1月1日"
//         if (d.term) solarTermName(*d.term);           // the term on its day
//         eraYearText(d.era);                           // "令和8年"
//     }
//
// A call computes the new moons and solar terms once for the whole year (koyomiOfYear) or month;
// days index 1..dayCount like MonthTable. Years 1900-2100 are computed; 1873-1899 and 2101-2200
// come back as Estimate (the instants rest on extrapolated ΔT and theories); anything else is
// OutOfRange and leaves the output untouched.

#include "engine/astronomy.h"
#include "engine/era.h"
#include "engine/lunisolar.h"
#include "engine/rokuyo.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace solnea {

struct KoyomiDay {
    LunarDate lunar;
    Rokuyo rokuyo = Rokuyo::Taian;
    std::optional<SolarTerm> term; // on the JST day the Sun reaches it
    EraYear era;
    std::optional<MoonPhase> moon; // new, first quarter, full or last quarter on this JST day
};

enum class KoyomiStatus { Computed, Estimate, OutOfRange };

inline constexpr std::int32_t kFirstKoyomiYear = 1873;
inline constexpr std::int32_t kLastKoyomiYear = 2200;

constexpr KoyomiStatus koyomiStatusOf(std::int32_t year)
{
    if (year < kFirstKoyomiYear || year > kLastKoyomiYear)
        return KoyomiStatus::OutOfRange;
    return year < 1900 || year > 2100 ? KoyomiStatus::Estimate : KoyomiStatus::Computed;
}

struct KoyomiMonth {
    std::int32_t dayCount = 0;
    std::array<KoyomiDay, 32> days {}; // 1..dayCount; entry 0 unused
};

struct KoyomiYear {
    std::array<KoyomiMonth, 12> months {}; // January first

    const KoyomiDay &day(std::int32_t month, std::int32_t day) const
    {
        return months[static_cast<std::size_t>(month - 1)].days[static_cast<std::size_t>(day)];
    }
};

// ●◐○◑ (UTF-8): the moon on the days of its phases, as printed calendars mark them.
std::string_view moonPhaseMark(MoonPhase phase);

[[nodiscard]] KoyomiStatus koyomiOfYear(std::int32_t year, KoyomiYear &out);
[[nodiscard]] KoyomiStatus koyomiOfMonth(std::int32_t year, std::int32_t month, KoyomiMonth &out);

} // namespace solnea
