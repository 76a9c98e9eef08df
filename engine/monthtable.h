// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace solnea {

// Kind codes of MonthTable::dayKind.
enum DayKind : std::int32_t {
    KindWeekday = 0, // Monday to Friday, no holiday
    KindSaturday = 1, // Saturday, no holiday
    KindSunday = 2, // every Sunday of a finished table, holiday or not
    KindHoliday = 3, // holiday on Monday to Saturday, substitute and in-between days
    KindSundayPending
    = 4, // Sunday holiday still waiting for its substitute day (inside buildMonthTable only)
};

// The month table: day numbers 1 to 31 index the arrays directly; entry 0 is unused.
struct MonthTable {
    std::int32_t dayCount = 0;
    std::array<std::int32_t, 32> dayKind {};
    std::array<std::int32_t, 32> dayColumn {}; // 1 Sunday .. 7 Saturday
};

// Why a day is a holiday, beside the table; a Sunday holiday is National here although its kind is 2.
enum class HolidayCause : std::uint8_t { None, National, Substitute, InBetween };

struct HolidayMarks {
    std::array<HolidayCause, 32> cause {};
    std::array<const char *, 32> name {}; // UTF-8, null when the rule set has no names
};

} // namespace solnea
