// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The 吉日 of the almanacs beside 大安, from the day's 干支 and its 節月 (the month that begins on
// a 節: 寅月 from 立春, 卯月 from 啓蟄, … 丑月 from 小寒):
//
//     KichijitsuMonth m;
//     if (kichijitsuOfMonth(2026, 3, m) != KoyomiStatus::OutOfRange)
//         m.days[5];   // {tensha: true, ichiryumanbai: true}
//
// The 節 come from the solar terms (koyomi.h), so the years and their status are the old
// calendar's: 1900-2100 computed, 1873-1899 and 2101-2200 estimates, else OutOfRange.

#include "engine/koyomi.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace solnea {

enum class Kichijitsu : std::uint8_t {
    Tensha, // 天赦日: the season's one 干支
    Ichiryumanbai, // 一粒万倍日: two branches in each 節月
};

std::string_view kichijitsuName(Kichijitsu kind);

// setsuMonth: 0 for 寅月 (立春 to the day before 啓蟄) to 11 for 丑月; sexagenary as
// sexagenaryOfDay counts it (甲子 0).
constexpr bool isTenshaDay(std::int32_t setsuMonth, std::int32_t sexagenary)
{
    // Spring 戊寅, summer 甲午, autumn 戊申, winter 甲子.
    constexpr std::int32_t kOfSeason[4] = {14, 30, 44, 0};
    return setsuMonth >= 0 && setsuMonth < 12 && sexagenary == kOfSeason[setsuMonth / 3];
}

constexpr bool isIchiryumanbaiDay(std::int32_t setsuMonth, std::int32_t sexagenary)
{
    // The two branches (子 0 … 亥 11) of each 節月 from 寅月.
    constexpr std::int32_t kBranches[12][2]
        = {{1, 6}, {9, 2}, {0, 3}, {3, 4}, {5, 6}, {9, 6}, {0, 7}, {3, 8}, {9, 6}, {9, 10}, {11, 0}, {3, 0}};
    if (setsuMonth < 0 || setsuMonth >= 12 || sexagenary < 0)
        return false;
    const std::int32_t branch = sexagenary % 12;
    return branch == kBranches[setsuMonth][0] || branch == kBranches[setsuMonth][1];
}

struct KichijitsuDay {
    bool tensha = false;
    bool ichiryumanbai = false;
    std::int32_t setsuMonth = 0; // 0 寅月 … 11 丑月
};

struct KichijitsuMonth {
    std::int32_t dayCount = 0;
    std::array<KichijitsuDay, 32> days {}; // 1..dayCount; entry 0 unused
};

// A caller that has the month's old calendar already passes it. OutOfRange leaves out untouched.
[[nodiscard]] KoyomiStatus kichijitsuOfMonth(
    std::int32_t year, std::int32_t month, KichijitsuMonth &out, const KoyomiMonth *koyomi = nullptr);

} // namespace solnea
