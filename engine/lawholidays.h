// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>

namespace solnea {

// One line of the national holiday law: a date, an n-th Monday or an equinox, valid for a range
// of years. The one-off holidays are dates valid for a single year.
struct LawHoliday {
    enum class Rule : std::uint8_t { Date, Monday, Equinox };
    const char *name;
    Rule rule;
    std::int32_t month;
    std::int32_t day; // Date: day of month; Monday: which Monday (2 or 3); Equinox: unused
    std::int32_t first; // first and last year in force
    std::int32_t last;
};

std::span<const LawHoliday> lawHolidays();

// The law's first year; nothing is a holiday before it (the law came into force on 20 July 1948,
// before its first holiday of that year).
inline constexpr std::int32_t kLawFirstYear = 1948;

// Day of March (month 3) or September (month 9) of the equinox holiday of a year from 1948 on,
// by the standard approximation; past 2150 extrapolated with the Gregorian leap days, so the
// result may even fall outside the month for far years.
std::int64_t lawEquinoxDay(std::int32_t year, std::int32_t month);

} // namespace solnea
