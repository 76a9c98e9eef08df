// SPDX-License-Identifier: GPL-3.0-or-later
#include "events/occasion.h"

#include <libical/ical.h>

#include <algorithm>
#include <cctype>

namespace solnea {

namespace {

// Before this the year is a placeholder: nobody whose birthday a family keeps was born then.
constexpr std::int32_t kFirstKnownYear = 1700;

// Works byte by byte. The unsigned char parameter matters: UTF-8 bytes above 127 would be negative
// as plain char, which toupper does not accept.
std::string upper(std::string_view text)
{
    std::string out(text);
    std::transform(
        out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return out;
}

// Looks for the word anywhere inside, so "Birthdays" counts too. A category holding both words is
// a birthday, since that test comes first. The Japanese words are searched in the text as given,
// having no case.
OccasionKind kindOfWord(std::string_view word)
{
    const std::string w = upper(word);
    if (w.find("BIRTHDAY") != std::string::npos || word.find("誕生日") != std::string_view::npos)
        return OccasionKind::Birthday;
    if (w.find("ANNIVERSARY") != std::string::npos || word.find("記念日") != std::string_view::npos)
        return OccasionKind::Anniversary;
    return OccasionKind::None;
}

// One yearly rule among several is enough. INTERVAL=2 does not qualify.
bool isYearly(icalcomponent *event)
{
    for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype r = icalproperty_get_rrule(p);
        if (r.freq == ICAL_YEARLY_RECURRENCE && r.interval <= 1)
            return true;
    }
    return false;
}

} // namespace

// The first property that names an occasion decides, in the event's own order. The property loops
// share libical's one cursor per component, so isYearly has to finish before the loop here starts,
// and DTSTART is looked up only after it.
Occasion occasionOf(icalcomponent *event)
{
    Occasion o;
    if (!event || !isYearly(event))
        return o;
    for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_ANY_PROPERTY);
         p && o.kind == OccasionKind::None; p = icalcomponent_get_next_property(event, ICAL_ANY_PROPERTY)) {
        if (icalproperty_isa(p) == ICAL_CATEGORIES_PROPERTY) {
            // One property may list several: "Birthday,Family".
            const char *value = icalproperty_get_categories(p);
            std::string_view list = value ? value : "";
            // "Family,Birthday" has its comma at 6: "Family" gives None, seven characters go, and
            // "Birthday" matches. The last entry has no comma, so the whole rest is taken and the
            // list ends empty.
            while (!list.empty() && o.kind == OccasionKind::None) {
                const std::size_t comma = list.find(',');
                o.kind = kindOfWord(list.substr(0, comma));
                list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
            }
        } else if (icalproperty_isa(p) == ICAL_X_PROPERTY) {
            const char *name = icalproperty_get_x_name(p);
            const std::string n = upper(name ? name : "");
            if (n == "X-KDE-KABC-BIRTHDAY")
                o.kind = OccasionKind::Birthday;
            else if (n == "X-KDE-KABC-ANNIVERSARY")
                o.kind = OccasionKind::Anniversary;
        }
    }
    if (o.kind == OccasionKind::None)
        return o;
    icalproperty *start = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    // Without a start the kind found is dropped as well.
    if (!start)
        return {};
    const std::int32_t year = icalproperty_get_dtstart(start).year;
    o.since = year >= kFirstKnownYear ? year : 0;
    return o;
}

std::string withYears(std::string_view name, Occasion occasion, std::int32_t year)
{
    std::string text(name);
    // The year of birth itself gets no number: since 2019, the name stays bare in 2019 and gets 7歳
    // in 2026.
    if (occasion.kind == OccasionKind::None || occasion.since <= 0 || year <= occasion.since)
        return text;
    const std::string years = std::to_string(year - occasion.since);
    return text + "（" + years + (occasion.kind == OccasionKind::Birthday ? "歳）" : "周年）");
}

} // namespace solnea
