// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The common observances (行事) a Japanese calendar prints, by rule: fixed dates, the n-th
// weekday of a month, and 十五夜 by the old calendar.
//
//     for (const Gyoji &g : gyojiOfMonth(2026, 5)) g.day, g.name;   // 10 "母の日"
//
// What the law already names a holiday is left to the holiday: 端午の節句 is こどもの日 from 1949
// on and is listed only before; 敬老の日 and the like are not repeated here.

#include <cstdint>
#include <string_view>
#include <vector>

namespace solnea {

struct Gyoji {
    std::int32_t day = 0;
    std::string_view name;
};

enum class GyojiRuleKind : std::uint8_t { Fixed, NthWeekday, Lunar };

struct GyojiRule {
    GyojiRuleKind kind;
    std::int8_t month; // Gregorian month, or the old calendar's for Lunar
    std::int8_t day; // day of month; for NthWeekday the n (1..5)
    std::int8_t column; // NthWeekday: 1 Sunday .. 7 Saturday
    std::int16_t lastYear; // 0: every year
    std::string_view name;
};

inline constexpr GyojiRule kGyojiRules[] = {
    {GyojiRuleKind::Fixed, 1, 7, 0, 0, "七草"},
    {GyojiRuleKind::Fixed, 2, 14, 0, 0, "バレンタインデー"},
    {GyojiRuleKind::Fixed, 3, 3, 0, 0, "桃の節句"},
    {GyojiRuleKind::Fixed, 3, 14, 0, 0, "ホワイトデー"},
    {GyojiRuleKind::Fixed, 5, 5, 0, 1948, "端午の節句"},
    {GyojiRuleKind::NthWeekday, 5, 2, 1, 0, "母の日"},
    {GyojiRuleKind::NthWeekday, 6, 3, 1, 0, "父の日"},
    {GyojiRuleKind::Fixed, 7, 7, 0, 0, "七夕"},
    {GyojiRuleKind::Lunar, 8, 15, 0, 0, "十五夜"},
    {GyojiRuleKind::Fixed, 10, 31, 0, 0, "ハロウィン"},
    {GyojiRuleKind::Fixed, 11, 15, 0, 0, "七五三"},
    {GyojiRuleKind::Fixed, 12, 24, 0, 0, "クリスマス・イブ"},
    {GyojiRuleKind::Fixed, 12, 25, 0, 0, "クリスマス"},
    {GyojiRuleKind::Fixed, 12, 31, 0, 0, "大晦日"},
};

// The day of month of the n-th weekday (column 1 Sunday .. 7 Saturday); 0 when the month has
// fewer. year >= 1.
std::int32_t nthWeekdayOfMonth(std::int32_t year, std::int32_t month, std::int32_t n, std::int32_t column);

struct KoyomiMonth;

// In day order. Lunar rules need the old calendar and are left out outside its years (koyomi.h);
// a caller that has the month's old calendar already passes it.
std::vector<Gyoji> gyojiOfMonth(std::int32_t year, std::int32_t month, const KoyomiMonth *koyomi = nullptr);

} // namespace solnea
