// SPDX-License-Identifier: GPL-3.0-or-later
#include "eventnotes.h"

#include "eventcalendar.h"

#include <algorithm>

namespace solnea {

void addEventNotes(const EventCalendar &calendar, std::span<MonthNotes> months)
{
    if (months.empty())
        return;
    LocalDate first {months.front().year, months.front().month, 1};
    LocalDate last = first;
    for (const MonthNotes &m : months) {
        first = std::min(first, LocalDate {m.year, m.month, 1});
        last = std::max(last, LocalDate {m.year, m.month, std::max(1, m.dayCount)});
    }
    calendar.forEachDay(first, last, [&](const EventDay &d) {
        for (MonthNotes &m : months) {
            if (m.year != d.date.year || m.month != d.date.month || d.date.day > m.dayCount)
                continue;
            auto &names = m.days[static_cast<std::size_t>(d.date.day)].events;
            if (std::find(names.begin(), names.end(), d.summary) == names.end())
                names.emplace_back(d.summary);
        }
    });
}

} // namespace solnea
