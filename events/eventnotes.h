// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/daynotes.h"

#include <span>
#include <string>

namespace solnea {

class EventCalendar;

// The events of the calendar into each month's notes (days[d].events, in the calendar's order,
// a name once a day). The months need not be consecutive.
void addEventNotes(const EventCalendar &calendar, std::span<MonthNotes> months);

// The month's notes as groups asks, the events read now from the file at eventsPath (a file that is
// missing or cannot be read gives none).
MonthNotes notesOfMonthWithEvents(
    std::int32_t year, std::int32_t month, NoteGroups groups, const std::string &eventsPath);

} // namespace solnea
