// SPDX-License-Identifier: GPL-3.0-or-later
#include "events/icaltimes.h"

#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace solnea {

namespace {

// The Windows names Outlook and Exchange write most, as the Unicode CLDR maps them (its
// windowsZones table, territory 001).
const std::unordered_map<std::string_view, const char *> &windowsNames()
{
    // Built once, on first use. The string_view keys point at literals, which live as long as the
    // program. Lookup is by exact spelling, case included.
    static const std::unordered_map<std::string_view, const char *> names = {
        {"Tokyo Standard Time", "Asia/Tokyo"},
        {"Korea Standard Time", "Asia/Seoul"},
        {"China Standard Time", "Asia/Shanghai"},
        {"Taipei Standard Time", "Asia/Taipei"},
        {"Singapore Standard Time", "Asia/Singapore"},
        {"India Standard Time", "Asia/Kolkata"},
        {"AUS Eastern Standard Time", "Australia/Sydney"},
        {"New Zealand Standard Time", "Pacific/Auckland"},
        {"GMT Standard Time", "Europe/London"},
        {"Greenwich Standard Time", "Atlantic/Reykjavik"},
        {"W. Europe Standard Time", "Europe/Berlin"},
        {"Romance Standard Time", "Europe/Paris"},
        {"Central Europe Standard Time", "Europe/Budapest"},
        {"Central European Standard Time", "Europe/Warsaw"},
        {"E. Europe Standard Time", "Europe/Chisinau"},
        {"FLE Standard Time", "Europe/Kiev"},
        {"Russian Standard Time", "Europe/Moscow"},
        {"Eastern Standard Time", "America/New_York"},
        {"Central Standard Time", "America/Chicago"},
        {"Mountain Standard Time", "America/Denver"},
        {"US Mountain Standard Time", "America/Phoenix"},
        {"Pacific Standard Time", "America/Los_Angeles"},
        {"Alaskan Standard Time", "America/Anchorage"},
        {"Hawaiian Standard Time", "Pacific/Honolulu"},
        {"Atlantic Standard Time", "America/Halifax"},
        {"E. South America Standard Time", "America/Sao_Paulo"},
        {"UTC", "UTC"},
    };
    return names;
}

} // namespace

bool isRealTime(const icaltimetype &t)
{
    // The month is checked before icaltime_days_in_month() is asked about it. 29 February passes
    // for 2024 but not for 2026, where the month has 28 days.
    if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1
        || t.day > icaltime_days_in_month(t.month, t.year))
        return false;
    // A date without a time skips the clock test. Second 60 is let through for leap seconds.
    return t.is_date
        || (t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 && t.second >= 0 && t.second <= 60);
}

// The string belongs to the property's parameter, so it must not be freed or used after the
// property is gone.
const char *tzidOf(icalproperty *property)
{
    icalparameter *p = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    return p ? icalparameter_get_tzid(p) : nullptr;
}

icaltimezone *builtinZone(const char *tzid)
{
    if (!tzid || !*tzid)
        return nullptr;
    // libical searches its few hundred built-in zones name by name; an events file names the
    // same few again and again.
    thread_local std::unordered_map<std::string, icaltimezone *> known;
    // Inserts a null entry at once, so an unknown name is remembered too and later calls return
    // nullptr without a search. The map is per thread and needs no lock.
    const auto [at, fresh] = known.emplace(tzid, nullptr);
    if (!fresh)
        return at->second;
    icaltimezone *zone = icaltimezone_get_builtin_timezone(tzid);
    if (!zone)
        zone = icaltimezone_get_builtin_timezone_from_tzid(tzid);
    // Tries what follows each slash until a zone fits. "/mozilla.org/20050126_1/America/New_York"
    // is tried from "mozilla.org/…", then from "20050126_1/…", then as "America/New_York", which
    // matches. A name without a leading slash is not shortened, and a trailing slash ends the
    // loop.
    for (const char *rest = tzid; !zone && (rest = std::strchr(rest, '/')) && *++rest;) {
        if (tzid[0] == '/')
            zone = icaltimezone_get_builtin_timezone(rest);
    }
    at->second = zone;
    return zone;
}

icaltimezone *zoneOf(icalproperty *property, icalcomponent *calendar)
{
    const char *tzid = tzidOf(property);
    if (!tzid)
        return nullptr;
    // The built-in zone wins over a VTIMEZONE of the same name in the file. The file's own
    // definition comes next, and the Windows table last, so "Tokyo Standard Time" becomes
    // Asia/Tokyo only if the file does not define it.
    if (icaltimezone *builtin = builtinZone(tzid))
        return builtin;
    if (calendar) {
        if (icaltimezone *own = icalcomponent_get_timezone(calendar, tzid))
            return own;
    }
    const auto windows = windowsNames().find(tzid);
    if (windows == windowsNames().end())
        return nullptr;
    // UTC is given as libical's UTC zone directly, without a lookup by name.
    return std::strcmp(windows->second, "UTC") == 0 ? icaltimezone_get_utc_timezone()
                                                    : builtinZone(windows->second);
}

void removeComponents(icalcomponent *root, const std::vector<icalcomponent *> &gone)
{
    // Each pointer must be a child of root and be listed once, as this branch frees whatever it is
    // given. The pointers in gone are dangling afterwards.
    if (gone.size() < 16) {
        for (icalcomponent *c : gone) {
            icalcomponent_remove_component(root, c);
            icalcomponent_free(c);
        }
        return;
    }
    const std::unordered_set<icalcomponent *> set(gone.begin(), gone.end());
    std::vector<icalcomponent *> kept;
    // Taking the first component each time keeps every removal at the front of the list and ends
    // when root is empty. Removing does not free, so a component is either freed here or held in
    // kept.
    while (icalcomponent *c = icalcomponent_get_first_component(root, ICAL_ANY_COMPONENT)) {
        icalcomponent_remove_component(root, c);
        if (set.count(c))
            icalcomponent_free(c);
        else
            kept.push_back(c);
    }
    // Adds the rest back in the order they were taken out, so their relative order is unchanged.
    for (icalcomponent *c : kept)
        icalcomponent_add_component(root, c);
}

icaltimetype resolvedTime(icalproperty *property, icalcomponent *calendar)
{
    icaltimetype t = icalvalue_get_datetime(icalproperty_get_value(property));
    // Dates have no zone and UTC times already have theirs. For others the zone is attached
    // without moving the clock: 09:00 with TZID Asia/Tokyo stays 09:00, now in Tokyo time. With no
    // TZID or an unknown one, the time stays floating.
    if (!t.is_date && !icaltime_is_utc(t)) {
        if (icaltimezone *zone = zoneOf(property, calendar))
            t = icaltime_set_timezone(&t, zone);
    }
    return t;
}

} // namespace solnea
