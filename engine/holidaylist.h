// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/calendar.h"

#include <cstdint>
#include <string>
#include <vector>

namespace solnea {

// Which word a substitute or in-between day gets: the law's 休日 (what scripts read from
// `holidays`), or what a calendar prints in its cell: 振替休日, 国民の休日.
enum class HolidayWording : std::uint8_t { Law, Display };

// The name of a marked day in the wording; null stays null (a rule set without names).
const char *holidayName(HolidayCause cause, const char *name, HolidayWording wording);

struct NamedHoliday {
    std::int32_t month = 0;
    std::int32_t day = 0;
    HolidayCause cause = HolidayCause::None;
    std::string name; // empty where the rule set names nothing
};

// The holidays of a built table in date order, Sunday holidays included.
std::vector<NamedHoliday> holidaysOf(std::int32_t month, const MonthTable &table, const HolidayMarks &marks,
    HolidayWording wording = HolidayWording::Law);

// Every holiday of a month in date order, Sunday holidays included. On Overflow the list is
// left empty.
[[nodiscard]] TableStatus holidaysOfMonth(std::int32_t year, std::int32_t month, RuleSet rules,
    std::vector<NamedHoliday> &out, HolidayWording wording = HolidayWording::Law);

} // namespace solnea
