// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/daynotes.h"

#include <span>
#include <string>
#include <vector>

namespace solnea {

class EventCalendar;
class EventSource;

// The events of the calendar into each month's notes (days[d].events, in the calendar's order,
// a name once a day). The months need not be consecutive. An event whose expansion reached its
// bound is named in warnings. With origin, each event added carries it (days[d].eventOrigins).
void addEventNotes(const EventCalendar &calendar, std::span<MonthNotes> months,
    std::vector<std::string> *warnings = nullptr, const EventOrigin *origin = nullptr);

// The month's notes as groups asks, the events from source, its warnings added to warnings.
MonthNotes notesOfMonthWithEvents(std::int32_t year, std::int32_t month, NoteGroups groups,
    EventSource &source, std::vector<std::string> *warnings);

// The same, the events read now from the file at eventsPath (a file that is missing gives none);
// what the reading warns about goes to standard error, as the commands say it.
MonthNotes notesOfMonthWithEvents(
    std::int32_t year, std::int32_t month, NoteGroups groups, const std::string &eventsPath);

} // namespace solnea
