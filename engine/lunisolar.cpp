// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/lunisolar.h"

#include "engine/astronomy.h"
#include "engine/calendar.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace solnea {

namespace {

constexpr std::array<std::string_view, kSolarTermCount> kTermNames
    = {"春分", "清明", "穀雨", "立夏", "小満", "芒種", "夏至", "小暑", "大暑", "立秋", "処暑", "白露", "秋分",
        "寒露", "霜降", "立冬", "小雪", "大雪", "冬至", "小寒", "大寒", "立春", "雨水", "啓蟄"};

constexpr double kWinterSolstice = 270.0;

// The principal terms of a year in date order: 大寒 (300°) in January to 冬至 (270°) in December.
constexpr std::array<double, 12> kPrincipalInYear = {300, 330, 0, 30, 60, 90, 120, 150, 180, 210, 240, 270};

struct MonthStart {
    std::int32_t day; // relative to 1 January of the year
    LunarDate number {};
};

// Numbers the months from the one holding winter solstice `from` up to the one holding winter
// solstice `to` (exclusive): the first is the 11th; when 12 months lie between them, the first of
// those without a principal term is the leap month and repeats the number before it.
void numberSolsticeYear(std::vector<MonthStart> &months, std::size_t from, std::size_t to,
    const std::vector<std::int32_t> &principalDays)
{
    const bool hasLeap = to - from == 13;
    bool leapPlaced = false;
    std::int32_t number = 11;
    months[from].number = {11, 1, false};
    for (std::size_t i = from + 1; i < to; ++i) {
        const std::int32_t start = months[i].day;
        const std::int32_t end = months[i + 1].day;
        const bool holdsPrincipal = std::any_of(principalDays.begin(), principalDays.end(),
            [&](std::int32_t d) { return d >= start && d < end; });
        if (hasLeap && !leapPlaced && !holdsPrincipal) {
            leapPlaced = true;
            months[i].number = {number, 1, true};
            continue;
        }
        number = number % 12 + 1;
        months[i].number = {number, 1, false};
    }
}

// Index of the month holding day: the last start at or before it.
std::size_t monthHolding(const std::vector<MonthStart> &months, std::int32_t day)
{
    std::size_t i = 0;
    while (i + 1 < months.size() && months[i + 1].day <= day)
        ++i;
    return i;
}

} // namespace

std::string lunarDateText(const LunarDate &date)
{
    return (date.leap ? "閏" : "") + std::to_string(date.month) + "月" + std::to_string(date.day) + "日";
}

std::string_view solarTermName(SolarTerm term)
{
    return kTermNames[static_cast<std::size_t>(term)];
}

LunisolarYear::LunisolarYear(std::int32_t year)
    : m_year(year)
    , m_dayCount(isLeapYear(year) ? 366 : 365)
{
    const std::int64_t january1 = julianDayNumber(year, 1, 1);
    const auto dayOf = [&](double jde) { return static_cast<std::int32_t>(jstDayNumber(jde) - january1); };

    // The year's own 24 terms; their principal ones also number this year's months.
    std::vector<std::int32_t> principalDays;
    principalDays.reserve(26);
    principalDays.push_back(dayOf(solarLongitudeJde(year - 1, kWinterSolstice)));
    for (std::int32_t k = 0; k < kSolarTermCount; ++k) {
        const std::int32_t day = dayOf(solarLongitudeJde(year, 15.0 * k));
        if (day >= 0 && day < m_dayCount)
            m_termOfDay[static_cast<std::size_t>(day)] = static_cast<std::int8_t>(k + 1);
        if (k % 2 == 0)
            principalDays.push_back(day);
    }
    // The next year's principal terms decide whether a month starting late in December is a leap 11th.
    for (double longitude : kPrincipalInYear)
        principalDays.push_back(dayOf(solarLongitudeJde(year + 1, longitude)));
    std::sort(principalDays.begin(), principalDays.end());

    const std::int32_t solsticeBefore = principalDays.front();
    const std::int32_t solsticeAfter = principalDays.back();
    const std::int32_t solsticeIn = dayOf(solarLongitudeJde(year, kWinterSolstice));

    // New moons from the one before last year's winter solstice to the one after next year's.
    std::vector<MonthStart> months;
    months.reserve(30);
    const double firstGuess = static_cast<double>(january1) - 45.0;
    // About 27 lunations; the cap only keeps absurd years from looping.
    for (std::int32_t k = lunationNear(firstGuess) - 1; months.size() < 40; ++k) {
        const std::int32_t day = dayOf(newMoonJde(k));
        months.push_back({day});
        if (day > solsticeAfter)
            break;
    }

    const std::size_t a = monthHolding(months, solsticeBefore);
    const std::size_t b = monthHolding(months, solsticeIn);
    const std::size_t c = monthHolding(months, solsticeAfter);
    numberSolsticeYear(months, a, b, principalDays);
    numberSolsticeYear(months, b, c, principalDays);

    for (std::size_t i = a; i < c && months[i].day < m_dayCount && m_monthCount < std::ssize(m_months); ++i)
        m_months[static_cast<std::size_t>(m_monthCount++)] = {months[i].day, months[i].number};
}

LunarDate LunisolarYear::lunarDate(std::int32_t dayOfYear) const
{
    std::int32_t i = 0;
    while (i + 1 < m_monthCount && m_months[static_cast<std::size_t>(i + 1)].firstDay <= dayOfYear)
        ++i;
    const Month &m = m_months[static_cast<std::size_t>(i)];
    return {m.number.month, dayOfYear - m.firstDay + 1, m.number.leap};
}

std::optional<SolarTerm> LunisolarYear::termOn(std::int32_t dayOfYear) const
{
    const std::int8_t code = m_termOfDay[static_cast<std::size_t>(dayOfYear)];
    if (code == 0)
        return std::nullopt;
    return static_cast<SolarTerm>(code - 1);
}

} // namespace solnea
