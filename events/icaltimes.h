// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small readings of libical times shared by the reader and the calendar.

#include <libical/ical.h>

#include <cstdint>
#include <vector>

namespace solnea {

// A date a calendar can hold: year 1..9999, a real month and day, a real time of day.
bool isRealTime(const icaltimetype &t);

// The TZID parameter of a date-time property, or nullptr.
const char *tzidOf(icalproperty *property);

// libical's built-in zone of a standard (IANA) name, also behind a prefix some programs add
// ("/mozilla.org/20050126_1/America/New_York"); nullptr for any other name.
icaltimezone *builtinZone(const char *tzid);

// The zone a TZID names: the file's own VTIMEZONE of a name that is no standard one, else the
// built-in zone of the name (files exported without their VTIMEZONE still name it), of a Windows
// name its standard counterpart; nullptr for an unknown one.
icaltimezone *zoneOf(icalproperty *property, icalcomponent *calendar);

// The property's date or date-time with its zone attached (UTC, a zone, or floating).
icaltimetype resolvedTime(icalproperty *property, icalcomponent *calendar);

// Takes the components out of root and frees them. libical finds each in its list, so many go
// by taking every component out from the front and putting back the rest: one pass.
void removeComponents(icalcomponent *root, const std::vector<icalcomponent *> &gone);

} // namespace solnea
