#include "holidaylist.h"

namespace solnea {

std::vector<NamedHoliday> holidaysOf(std::int32_t tuki, const MonthTable &table, const HolidayMarks &marks)
{
    std::vector<NamedHoliday> out;
    for (std::int32_t d = 1; d <= table.dayCount; ++d) {
        if (marks.cause[d] != HolidayCause::None)
            out.push_back({tuki, d, marks.cause[d], marks.name[d] ? marks.name[d] : ""});
    }
    return out;
}

HizukeStatus holidaysOfMonth(
    std::int32_t nen, std::int32_t tuki, RuleSet rules, std::vector<NamedHoliday> &out)
{
    out.clear();
    MonthTable table;
    HolidayMarks marks;
    const HizukeStatus status = HIZUKE(nen, tuki, table, rules, &marks);
    if (status == HizukeStatus::Ok)
        out = holidaysOf(tuki, table, marks);
    return status;
}

} // namespace solnea
