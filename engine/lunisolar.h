// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace solnea {

// A date of the old (lunisolar) calendar: month 1..12, day 1..30; leap marks the 閏 month that
// repeats the number of the month before it.
struct LunarDate {
    std::int32_t month = 0;
    std::int32_t day = 0;
    bool leap = false;

    friend constexpr bool operator==(const LunarDate &, const LunarDate &) = default;
};

// "11月4日", "閏11月1日": ASCII digits, no padding.
std::string lunarDateText(const LunarDate &date);

// The 24 solar terms by the Sun's apparent longitude: term k is reached at 15°·k, so 春分 is 0,
// 冬至 18. Even values are the principal terms (中気) that number the lunar months.
enum class SolarTerm : std::uint8_t {
    VernalEquinox,
    ClearAndBright,
    GrainRain,
    StartOfSummer,
    GrainBuds,
    GrainInEar,
    SummerSolstice,
    MinorHeat,
    MajorHeat,
    StartOfAutumn,
    EndOfHeat,
    WhiteDew,
    AutumnEquinox,
    ColdDew,
    FrostDescent,
    StartOfWinter,
    MinorSnow,
    MajorSnow,
    WinterSolstice,
    MinorCold,
    MajorCold,
    StartOfSpring,
    RainWater,
    InsectsAwaken,
};

inline constexpr std::int32_t kSolarTermCount = 24;

constexpr bool isPrincipalTerm(SolarTerm term)
{
    return static_cast<std::int32_t>(term) % 2 == 0;
}

// 春分, 清明, … 啓蟄 (UTF-8).
std::string_view solarTermName(SolarTerm term);

// The old-calendar facts of every day of one Gregorian year, computed from the year's new moons
// and solar terms at once; dayOfYear is 0 for 1 January.
class LunisolarYear
{
public:
    // year 1873..2200 gives meaningful dates (outside that the instants drift away from any
    // published calendar); the caller checks the range.
    explicit LunisolarYear(std::int32_t year);

    std::int32_t year() const { return m_year; }
    std::int32_t dayCount() const { return m_dayCount; }
    LunarDate lunarDate(std::int32_t dayOfYear) const;
    std::optional<SolarTerm> termOn(std::int32_t dayOfYear) const;

private:
    struct Month {
        std::int32_t firstDay; // day of year, negative before 1 January
        LunarDate number; // day 1
    };

    std::int32_t m_year;
    std::int32_t m_dayCount;
    std::array<Month, 16> m_months {}; // the months touching the year, in order
    std::int32_t m_monthCount = 0;
    std::array<std::int8_t, 366> m_termOfDay {}; // SolarTerm + 1, 0 for none
};

} // namespace solnea
