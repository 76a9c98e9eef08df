// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "daynotes.h"

#include <span>

namespace solnea {

class EventCalendar;

// The events of the calendar into each month's notes (days[d].events, in the calendar's order,
// a name once a day). The months need not be consecutive.
void addEventNotes(const EventCalendar &calendar, std::span<MonthNotes> months);

} // namespace solnea
