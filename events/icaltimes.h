// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small readings of libical times shared by the reader and the calendar.

#include <libical/ical.h>

#include <cstdint>

namespace solnea {

// A date a calendar can hold: year 1..9999, a real month and day, a real time of day.
bool isRealTime(const icaltimetype &t);

// The TZID parameter of a date-time property, or nullptr.
const char *tzidOf(icalproperty *property);

// The zone a TZID names: the file's own VTIMEZONE first, else libical's built-in zones (files
// exported without their VTIMEZONE still name the Olson zone); nullptr for an unknown one.
icaltimezone *zoneOf(icalproperty *property, icalcomponent *calendar);

// The property's date or date-time with its zone attached (UTC, a zone, or floating).
icaltimetype resolvedTime(icalproperty *property, icalcomponent *calendar);

} // namespace solnea
