// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/era.h"

#include "engine/calendar.h"

#include <array>

namespace solnea {

namespace {

// Turns Gregorian dates into Japanese era text. Each era lookup goes through eraOfDate, and
// eraYearText does the formatting, indexing these names by the Era value, so their order must
// follow the enum. Month and year texts look up the first and last day of their span and name both
// eras when the two differ. The stem and branch of a year are plain cycle arithmetic and use no
// era.
constexpr std::array<const char *, 5> kEraNames = {"明治", "大正", "昭和", "平成", "令和"};

std::string eraPart(std::int32_t year, std::int32_t month, std::int32_t day)
{
    const auto era = eraOfDate(year, month, day);
    return era ? eraYearText(*era) : std::string();
}

} // namespace

std::string eraYearText(EraYear eraYear)
{
    std::string text = kEraNames[static_cast<std::size_t>(eraYear.era)];
    text += eraYear.year == 1 ? "元" : std::to_string(eraYear.year);
    return text + "年";
}

std::string monthTitleWithEra(std::int32_t year, std::int32_t month)
{
    // Only the 1st counts: January 1989 gets 昭和64年 although 平成 begins on the 8th.
    const std::string era = eraPart(year, month, 1);
    const std::string head = std::to_string(year) + "年";
    return (era.empty() ? head : head + "（" + era + "）") + std::to_string(month) + "月";
}

namespace {

std::string spanText(std::int32_t year, std::int32_t firstMonth, std::int32_t firstDay,
    std::int32_t lastMonth, std::int32_t lastDay)
{
    const std::string first = eraPart(year, firstMonth, firstDay);
    const std::string last = eraPart(year, lastMonth, lastDay);
    // Before 1873 the first day has none while the last may (never: 1873 starts on 1 January).
    if (last.empty() || first.empty())
        return last;
    // Both ends lie in one calendar year, so different texts mean different eras. Only the ends
    // are looked at: an era lying wholly inside the span would not be named.
    return first == last ? first : first + "・" + last;
}

} // namespace

std::string monthEraText(std::int32_t year, std::int32_t month)
{
    return spanText(year, month, 1, month, monthDayCount(year, month));
}

std::string monthTitleWithEras(std::int32_t year, std::int32_t month)
{
    const std::string era = monthEraText(year, month);
    const std::string head = std::to_string(year) + "年";
    return (era.empty() ? head : head + "（" + era + "）") + std::to_string(month) + "月";
}

std::optional<EraYear> eraBeginningOn(std::int32_t year, std::int32_t month, std::int32_t day)
{
    const auto era = eraOfDate(year, month, day);
    if (!era || era->year != 1)
        return std::nullopt;
    // Steps back one day across month and year ends. For 2019-05-01 that is 30 April, still 平成, so
    // 令和 begins; for 2019-05-02 it is 令和 already, so nothing does.
    const auto before = day > 1 ? eraOfDate(year, month, day - 1)
        : month > 1             ? eraOfDate(year, month - 1, monthDayCount(year, month - 1))
                                : eraOfDate(year - 1, 12, 31);
    if (before && before->era == era->era)
        return std::nullopt;
    return era;
}

std::string yearEraText(std::int32_t year)
{
    return spanText(year, 1, 1, 12, 31);
}

std::string fiscalYearEraText(std::int32_t year)
{
    const std::optional<EraYear> start = eraOfDate(year, 4, 1);
    const std::optional<EraYear> end = eraOfDate(year + 1, 3, 31);
    if (!start || !end)
        return {};
    // The era the year ends in, counted from the April it begins in; an era whose first year is
    // the next one leaves it to the era of April.
    const EraYear named = end->year - 1 >= 1 ? EraYear {end->era, end->year - 1} : *start;
    // For 2019 the end is 令和2年, less one is 1, giving 令和元年度. For 1988 the end is 平成元年, less one is
    // 0, so April's 昭和63年 is used.
    return eraYearText(named) + "度";
}

std::string yearTitleWithEra(std::int32_t year)
{
    const std::string era = yearEraText(year);
    const std::string text = std::to_string(year) + "年";
    return era.empty() ? text : text + "（" + era + "）";
}

std::string yearStemBranch(std::int32_t year)
{
    static constexpr std::array<const char *, 10> kStems
        = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
    static constexpr std::array<const char *, 12> kBranches
        = {"子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥"};
    // 4 CE was 甲子; the cycle runs back before it alike.
    const std::int64_t n = std::int64_t(year) - 4;
    // C++ remainders keep the sign of n, so length is added and the remainder taken again to land
    // in 0..length-1. Year 3 has n = -1, giving 9 and 11: 癸亥.
    const auto index = [n](std::int64_t length) { return std::size_t(((n % length) + length) % length); };
    return std::string(kStems[index(10)]) + kBranches[index(12)];
}

} // namespace solnea
