#pragma once

#include "calendar.h"

#include <cstdint>
#include <string>
#include <vector>

namespace solnea {

struct NamedHoliday {
    std::int32_t month = 0;
    std::int32_t day = 0;
    HolidayCause cause = HolidayCause::None;
    std::string name; // empty where the rule set names nothing
};

// The holidays of a built table in date order, Sunday holidays included.
std::vector<NamedHoliday> holidaysOf(std::int32_t month, const MonthTable &table, const HolidayMarks &marks);

// Every holiday of a month in date order, Sunday holidays included. On Overflow the list is
// left empty.
[[nodiscard]] TableStatus holidaysOfMonth(
    std::int32_t year, std::int32_t month, RuleSet rules, std::vector<NamedHoliday> &out);

} // namespace solnea
