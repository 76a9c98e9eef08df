// SPDX-License-Identifier: GPL-3.0-or-later
#include "events/eventnotes.h"

#include "events/eventcalendar.h"
#include "events/eventfilelocation.h"
#include "events/eventsource.h"

#include <algorithm>
#include <iostream>

namespace solnea {

void addEventNotes(
    const EventCalendar &calendar, std::span<MonthNotes> months, std::vector<std::string> *warnings)
{
    if (months.empty())
        return;
    LocalDate first {months.front().year, months.front().month, 1};
    LocalDate last = first;
    for (const MonthNotes &m : months) {
        first = std::min(first, LocalDate {m.year, m.month, 1});
        last = std::max(last, LocalDate {m.year, m.month, std::max(1, m.dayCount)});
    }
    calendar.forEachDay(
        first, last,
        [&](const EventDay &d) {
            for (MonthNotes &m : months) {
                if (m.year != d.date.year || m.month != d.date.month || d.date.day > m.dayCount)
                    continue;
                auto &names = m.days[static_cast<std::size_t>(d.date.day)].events;
                std::string name = oneLine(d.summary);
                if (std::find(names.begin(), names.end(), name) == names.end())
                    names.push_back(std::move(name));
            }
        },
        warnings);
}

MonthNotes notesOfMonthWithEvents(std::int32_t year, std::int32_t month, NoteGroups groups,
    EventSource &source, std::vector<std::string> *warnings)
{
    MonthNotes notes = notesOfMonth(year, month, groups);
    if (!groups.events)
        return notes;
    std::vector<std::string> said = source.addNotes(std::span(&notes, 1));
    if (!source.refusal().empty())
        said.insert(said.begin(), source.refusal() + "（予定は載せていません）");
    if (warnings)
        warnings->insert(warnings->end(), said.begin(), said.end());
    return notes;
}

MonthNotes notesOfMonthWithEvents(
    std::int32_t year, std::int32_t month, NoteGroups groups, const std::string &eventsPath)
{
    if (!groups.events || !eventsFileExists(eventsPath))
        return notesOfMonth(year, month, groups);
    EventSource source(eventsPath);
    std::vector<std::string> warnings;
    MonthNotes notes = notesOfMonthWithEvents(year, month, groups, source, &warnings);
    for (const std::string &w : warnings)
        std::cerr << "solnea: 注意: " << w << '\n';
    return notes;
}

} // namespace solnea
