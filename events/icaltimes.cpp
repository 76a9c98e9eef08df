// SPDX-License-Identifier: GPL-3.0-or-later
#include "events/icaltimes.h"

#include <string>

namespace solnea {

bool isRealTime(const icaltimetype &t)
{
    if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1
        || t.day > icaltime_days_in_month(t.month, t.year))
        return false;
    return t.is_date
        || (t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 && t.second >= 0 && t.second <= 60);
}

const char *tzidOf(icalproperty *property)
{
    icalparameter *p = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    return p ? icalparameter_get_tzid(p) : nullptr;
}

icaltimezone *zoneOf(icalproperty *property, icalcomponent *calendar)
{
    const char *tzid = tzidOf(property);
    if (!tzid)
        return nullptr;
    if (calendar) {
        if (icaltimezone *own = icalcomponent_get_timezone(calendar, tzid))
            return own;
    }
    // libical searches its few hundred built-in zones name by name; an events file names the
    // same few again and again.
    thread_local std::string lastName;
    thread_local icaltimezone *lastZone = nullptr;
    if (lastZone && lastName == tzid)
        return lastZone;
    icaltimezone *builtin = icaltimezone_get_builtin_timezone(tzid);
    if (!builtin)
        builtin = icaltimezone_get_builtin_timezone_from_tzid(tzid);
    if (builtin) {
        lastName = tzid;
        lastZone = builtin;
    }
    return builtin;
}

icaltimetype resolvedTime(icalproperty *property, icalcomponent *calendar)
{
    icaltimetype t = icalvalue_get_datetime(icalproperty_get_value(property));
    if (!t.is_date && !icaltime_is_utc(t)) {
        if (icaltimezone *zone = zoneOf(property, calendar))
            t = icaltime_set_timezone(&t, zone);
    }
    return t;
}

} // namespace solnea
