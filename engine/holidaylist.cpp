#include "holidaylist.h"

namespace solnea {

std::vector<NamedHoliday> holidaysOf(std::int32_t month, const MonthTable &table, const HolidayMarks &marks)
{
    std::vector<NamedHoliday> out;
    for (std::int32_t d = 1; d <= table.dayCount; ++d) {
        if (marks.cause[d] != HolidayCause::None)
            out.push_back({month, d, marks.cause[d], marks.name[d] ? marks.name[d] : ""});
    }
    return out;
}

TableStatus holidaysOfMonth(
    std::int32_t year, std::int32_t month, RuleSet rules, std::vector<NamedHoliday> &out)
{
    out.clear();
    MonthTable table;
    HolidayMarks marks;
    const TableStatus status = buildMonthTable(year, month, table, rules, &marks);
    if (status == TableStatus::Ok)
        out = holidaysOf(month, table, marks);
    return status;
}

} // namespace solnea
