// SPDX-License-Identifier: GPL-3.0-or-later
#include "events/eventcalendar.h"

#include "events/icaltimes.h"

#include <libical/ical.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <set>
#include <strings.h>
#include <tuple>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

namespace solnea {

namespace {

// The caller owns the returned component; the properties added here belong to it and are freed
// with it.
icalcomponent *newCalendar()
{
    icalcomponent *c = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
    icalcomponent_add_property(c, icalproperty_new_version("2.0"));
    icalcomponent_add_property(c, icalproperty_new_prodid("-//solnea//ソルネア//JA"));
    icalcomponent_add_property(c, icalproperty_new_calscale("GREGORIAN"));
    return c;
}

std::string uidOf(icalcomponent *event)
{
    const char *uid = icalcomponent_get_uid(event);
    return uid ? uid : "";
}

// Takes over a string from libical's _r functions, which leave freeing to the caller. Null becomes
// an empty string.
std::string owned(char *text)
{
    std::string s = text ? text : "";
    free(text);
    return s;
}

// Sixteen bytes become 32 hex digits, with hyphens after bytes 4, 6, 8 and 10: the 8-4-4-4-12
// shape of a UUID, followed by the program's suffix.
std::string randomUid()
{
    unsigned char bytes[16] = {};
    const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    bool filled = false;
    if (fd >= 0) {
        // A short read counts as a failure too, so the bytes come either wholly from the device or
        // wholly from the fallback below.
        filled = ::read(fd, bytes, sizeof bytes) == static_cast<ssize_t>(sizeof bytes);
        ::close(fd);
    }
    if (!filled) {
        const auto now = static_cast<unsigned long long>(std::time(nullptr))
            ^ static_cast<unsigned long long>(::getpid());
        for (std::size_t i = 0; i < sizeof bytes; ++i)
            bytes[i] = static_cast<unsigned char>(now >> (8 * (i % 8)));
    }
    char text[40];
    std::string uid;
    for (std::size_t i = 0; i < sizeof bytes; ++i) {
        std::snprintf(text, sizeof text, "%02x", bytes[i]);
        uid += text;
        if (i == 3 || i == 5 || i == 7 || i == 9)
            uid += '-';
    }
    return uid + "@solnea";
}

// FNV-1a: the same contents give the same UID on every import.
std::string contentUid(icalcomponent *event)
{
    std::uint64_t h = 1469598103934665603ull;
    for (char c : owned(icalcomponent_as_ical_string_r(event))) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return std::string("imported-") + text + "@solnea";
}

// The null date has is_date set, so the result is a DATE value without clock or zone.
// eventFromDraft relies on this to write all-day events.
icaltimetype dateOf(LocalDate d)
{
    icaltimetype t = icaltime_null_date();
    t.year = d.year;
    t.month = d.month;
    t.day = d.day;
    return t;
}

LocalDate localOf(const icaltimetype &t)
{
    return {t.year, t.month, t.day};
}

LocalDate nextDay(LocalDate d)
{
    static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d.month >= 1 && d.month <= 12 && d.day >= 1) {
        const bool leap = d.year % 4 == 0 && (d.year % 100 != 0 || d.year % 400 == 0);
        const int length = kLengths[d.month - 1] + (d.month == 2 && leap);
        if (d.day < length)
            return {d.year, d.month, d.day + 1};
        if (d.day == length)
            return d.month < 12 ? LocalDate {d.year, d.month + 1, 1} : LocalDate {d.year + 1, 1, 1};
    }
    icaltimetype t = dateOf(d);
    icaltime_adjust(&t, 1, 0, 0, 0);
    return localOf(t);
}

// Days since 1970-01-01 of a Gregorian date and back (the civil-calendar algorithms of H. Hinnant).
std::int64_t daysOf(std::int64_t y, std::int64_t m, std::int64_t d)
{
    // The year is counted from March, which puts the leap day at its end. 1970-01-01 becomes year
    // 1969 with era 4, yoe 369 and doy 306: 584388 + 134685 + 92 - 3 + 306 - 719468 = 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}

// Writes only day, month and year. stepOf depends on that: the clock, the zone and is_date of the
// time passed in stay as they were.
void civilOf(std::int64_t z, icaltimetype &t)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts months from March as 0, so 10 and 11 are January and February, which belong to the
    // next civil year; the year below is corrected for them.
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
}

// The system's local zone, asked once a day of UTC, and once an hour on the few days its offset
// changes: a year of weekly events asks hundreds of thousands of times, a few hundred different.
class LocalClock
{
public:
    LocalDate dateOf(time_t seconds) { return civil(dayOf(seconds)); }

    // The local days an instant and the span of seconds after it touch.
    std::pair<LocalDate, LocalDate> spanOf(time_t at, std::int64_t seconds)
    {
        const std::int64_t first = dayOf(at);
        const std::int64_t last = seconds <= 0 ? first : dayOf(static_cast<time_t>(at + seconds - 1));
        const LocalDate a = civil(first);
        return {a, last <= first ? a : civil(last)};
    }

    // Days since 1970-01-01 of the local date of an instant.
    std::int64_t dayOf(time_t seconds)
    {
        const auto s = static_cast<std::int64_t>(seconds);
        const std::int64_t day = s / 86400 - (s < 0 && s % 86400 != 0);
        // A year and its margins fit without two days in one slot.
        Slot &slot = m_days[static_cast<std::size_t>(day) % m_days.size()];
        if (!slot.set || slot.day != day) {
            const long early = offsetAt(day * 86400);
            slot = {day, early == offsetAt(day * 86400 + 86399) ? early : kChanging, true};
        }
        long offset = slot.offset;
        if (offset == kChanging) {
            const std::int64_t hour = s / 3600 - (s < 0 && s % 3600 != 0);
            auto [h, freshHour] = m_hours.try_emplace(hour, 0);
            if (freshHour)
                h->second = offsetAt(hour * 3600);
            offset = h->second;
        }
        const std::int64_t localSeconds = s + offset;
        return localSeconds / 86400 - (localSeconds < 0 && localSeconds % 86400 != 0);
    }

private:
    static constexpr long kChanging = LONG_MIN;
    static LocalDate civil(std::int64_t day)
    {
        icaltimetype t {};
        civilOf(day, t);
        return localOf(t);
    }
    static long offsetAt(std::int64_t seconds)
    {
        const auto at = static_cast<time_t>(seconds);
        struct tm local {
        };
        localtime_r(&at, &local);
        return local.tm_gmtoff;
    }
    struct Slot {
        std::int64_t day = 0;
        long offset = 0;
        bool set = false;
    };
    std::array<Slot, 1024> m_days {};
    std::unordered_map<std::int64_t, long> m_hours;
};

// The local date of a timed instant: a zone's or UTC time through the system's zone, a floating
// one as written.
LocalDate localDateOf(const icaltimetype &t, LocalClock &clock)
{
    if (t.is_date || (!t.zone && !icaltime_is_utc(t)))
        return localOf(t);
    return clock.dateOf(icaltime_as_timet_with_zone(t, t.zone ? t.zone : icaltimezone_get_utc_timezone()));
}

// Both days are inclusive, unlike DTEND, and spanOf keeps first no later than last.
struct Span {
    LocalDate first;
    LocalDate last;
};

// start..end of one occurrence as the local days it touches; end exclusive.
Span spanOf(const icaltimetype &start, const icaltimetype &end, LocalClock &clock)
{
    const LocalDate first = localDateOf(start, clock);
    // An event without length, or one that ends before it starts, still occupies its first day.
    if (icaltime_compare(end, start) <= 0)
        return {first, first};
    // Stepping back by one unit turns the exclusive end into the last moment covered: a date event
    // from the 5th to the 6th covers only the 5th, and one from 22:00 to 00:00 does not touch the
    // next day.
    icaltimetype last = end;
    if (start.is_date)
        icaltime_adjust(&last, -1, 0, 0, 0);
    else
        icaltime_adjust(&last, 0, 0, 0, -1);
    const LocalDate l = localDateOf(last, clock);
    return {first, l < first ? first : l};
}

bool isPlain(const icalrecurrencetype &r);

// Describes a rule for display. FREQ=WEEKLY;INTERVAL=2;COUNT=5 gives "2週ごと（5回）". When both limits
// are present, UNTIL is shown and COUNT is not.
std::string ruleWords(const icalrecurrencetype &r)
{
    const int every = r.interval > 1 ? r.interval : 1;
    std::string text;
    switch (r.freq) {
    case ICAL_YEARLY_RECURRENCE:
        text = every > 1 ? std::to_string(every) + "年ごと" : "毎年";
        break;
    case ICAL_MONTHLY_RECURRENCE:
        text = every > 1 ? std::to_string(every) + "か月ごと" : "毎月";
        break;
    case ICAL_WEEKLY_RECURRENCE:
        text = every > 1 ? std::to_string(every) + "週ごと" : "毎週";
        break;
    case ICAL_DAILY_RECURRENCE:
        text = every > 1 ? std::to_string(every) + "日ごと" : "毎日";
        break;
    default:
        text = "繰り返し";
        break;
    }
    if (!isPlain(r))
        text += "・曜日などの指定あり";
    char until[48];
    if (!icaltime_is_null_time(r.until)) {
        std::snprintf(
            until, sizeof until, "（%04d-%02d-%02dまで）", r.until.year, r.until.month, r.until.day);
        text += until;
    } else if (r.count > 0) {
        text += "（" + std::to_string(r.count) + "回）";
    }
    return text;
}

Repeat repeatOf(icalcomponent *event, std::string *rule, std::string *words, EventInfo *ends = nullptr)
{
    icalproperty *p = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
    if (!p)
        return Repeat::None;
    const icalrecurrencetype r = icalproperty_get_rrule(p);
    if (rule)
        *rule = icalrecurrencetype_as_string(const_cast<icalrecurrencetype *>(&r));
    if (words)
        *words = ruleWords(r);
    if (ends) {
        ends->count = r.count > 0 ? r.count : 0;
        if (!icaltime_is_null_time(r.until))
            ends->until = {r.until.year, r.until.month, r.until.day};
    }
    // An end by count or by day is still a plain repeat: the program writes both.
    if (r.interval > 1 || !isPlain(r))
        return Repeat::Other;
    return r.freq == ICAL_YEARLY_RECURRENCE ? Repeat::Yearly
        : r.freq == ICAL_MONTHLY_RECURRENCE ? Repeat::Monthly
        : r.freq == ICAL_WEEKLY_RECURRENCE  ? Repeat::Weekly
                                            : Repeat::Other;
}

icaltimetype endOf(icalcomponent *event, icalcomponent *calendar, const icaltimetype &start)
{
    if (icalproperty *p = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY)) {
        icaltimetype end = resolvedTime(p, calendar);
        if (start.is_date != end.is_date) { // as forEachDay reads it
            end.is_date = start.is_date;
            end.zone = start.is_date ? nullptr : start.zone;
            if (start.is_date)
                end.hour = end.minute = end.second = 0;
        }
        return end;
    }
    icaltimetype end = start;
    if (icalproperty *p = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY))
        return icaltime_add(start, icalproperty_get_duration(p));
    if (start.is_date)
        icaltime_adjust(&end, 1, 0, 0, 0);
    return end;
}

icalcomponent *eventFromDraft(const EventDraft &draft, const std::string &uid)
{
    icalcomponent *e = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_add_property(e, icalproperty_new_uid(uid.c_str()));
    icalcomponent_add_property(
        e, icalproperty_new_dtstamp(icaltime_current_time_with_zone(icaltimezone_get_utc_timezone())));
    icalcomponent_add_property(e, icalproperty_new_dtstart(dateOf(draft.start)));
    icalcomponent_add_property(
        e, icalproperty_new_dtend(dateOf(nextDay(draft.end < draft.start ? draft.start : draft.end))));
    icalcomponent_add_property(e, icalproperty_new_summary(draft.summary.c_str()));
    if (draft.repeat == Repeat::Yearly || draft.repeat == Repeat::Monthly || draft.repeat == Repeat::Weekly) {
        icalrecurrencetype r;
        icalrecurrencetype_clear(&r);
        r.freq = draft.repeat == Repeat::Yearly ? ICAL_YEARLY_RECURRENCE
            : draft.repeat == Repeat::Monthly   ? ICAL_MONTHLY_RECURRENCE
                                                : ICAL_WEEKLY_RECURRENCE;
        if (draft.count > 0)
            r.count = draft.count;
        else if (draft.until.year > 0)
            r.until = dateOf(draft.until);
        icalcomponent_add_property(e, icalproperty_new_rrule(r));
    }
    if (draft.birthday)
        icalcomponent_add_property(e, icalproperty_new_categories("BIRTHDAY"));
    icalcomponent_add_property(e, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    return e;
}

} // namespace

EventCalendar::EventCalendar()
    : m_calendar(newCalendar())
{ }

// Takes ownership of the component; a null pointer is replaced by an empty calendar. m_calendar
// can therefore be null only after a move.
EventCalendar::EventCalendar(IcalComponentPtr calendar)
    : m_calendar(calendar ? calendar.release() : newCalendar())
{ }

EventCalendar::EventCalendar(EventCalendar &&other) noexcept
    : m_calendar(other.m_calendar)
{
    other.m_calendar = nullptr;
}

// The former calendar passes to other and is freed by its destructor. Assigning an object to
// itself changes nothing.
EventCalendar &EventCalendar::operator=(EventCalendar &&other) noexcept
{
    std::swap(m_calendar, other.m_calendar);
    return *this;
}

EventCalendar::~EventCalendar()
{
    if (m_calendar)
        icalcomponent_free(m_calendar);
}

std::string EventCalendar::text() const
{
    return owned(icalcomponent_as_ical_string_r(m_calendar));
}

std::vector<EventInfo> EventCalendar::events() const
{
    std::vector<EventInfo> list;
    LocalClock clock;
    for (icalcomponent *e = icalcomponent_get_first_component(m_calendar, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(m_calendar, ICAL_VEVENT_COMPONENT)) {
        icalproperty *startProperty = icalcomponent_get_first_property(e, ICAL_DTSTART_PROPERTY);
        if (!startProperty || icalcomponent_get_first_property(e, ICAL_RECURRENCEID_PROPERTY))
            continue;
        EventInfo info;
        info.uid = uidOf(e);
        const char *summary = icalcomponent_get_summary(e);
        info.summary = summary ? summary : "";
        const icaltimetype start = resolvedTime(startProperty, m_calendar);
        const Span span = spanOf(start, endOf(e, m_calendar, start), clock);
        info.start = span.first;
        info.end = span.last;
        info.allDay = start.is_date;
        char text[64];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", start.year, start.month, start.day);
        info.startText = text;
        if (!start.is_date) {
            std::snprintf(text, sizeof text, " %02d:%02d", start.hour, start.minute);
            info.startText += text;
            if (icaltime_is_utc(start))
                info.startText += " UTC";
            else if (const char *tzid = tzidOf(startProperty))
                info.startText += std::string(" ") + tzid;
        }
        info.repeat = repeatOf(e, &info.rule, &info.ruleText, &info);
        info.occasion = occasionOf(e);
        list.push_back(std::move(info));
    }
    return list;
}

// A changed instance counts as well as the series itself, and an empty uid matches an event that
// has none.
bool EventCalendar::contains(std::string_view uid) const
{
    for (icalcomponent *e = icalcomponent_get_first_component(m_calendar, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(m_calendar, ICAL_VEVENT_COMPONENT)) {
        if (uidOf(e) == uid)
            return true;
    }
    return false;
}

namespace {

std::uint64_t fnv(std::string_view text)
{
    std::uint64_t h = 1469598103934665603ull;
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// The incoming file's own zones join those here. A name here already with another definition
// (two Outlook exports of "Tokyo Standard Time" that differ) is given a name of its own, so each
// file's events keep their file's zone.
std::unordered_map<std::string, std::string> mergeZones(icalcomponent *into, icalcomponent *from)
{
    std::unordered_map<std::string, std::string> renamed;
    while (icalcomponent *z = icalcomponent_get_first_component(from, ICAL_VTIMEZONE_COMPONENT)) {
        icalcomponent_remove_component(from, z);
        icalproperty *tzid = icalcomponent_get_first_property(z, ICAL_TZID_PROPERTY);
        if (!tzid || !icalproperty_get_tzid(tzid)) {
            icalcomponent_free(z);
            continue;
        }
        const std::string name = icalproperty_get_tzid(tzid);
        const std::string text = owned(icalcomponent_as_ical_string_r(z));
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, " (%08llx)", static_cast<unsigned long long>(fnv(text) >> 32));
        for (const std::string &use : {name, name + suffix}) {
            icaltimezone *here = icalcomponent_get_timezone(into, use.c_str());
            bool same = false;
            if (here) {
                icalcomponent *copy = icalcomponent_new_clone(icaltimezone_get_component(here));
                icalproperty_set_tzid(
                    icalcomponent_get_first_property(copy, ICAL_TZID_PROPERTY), name.c_str());
                same = owned(icalcomponent_as_ical_string_r(copy)) == text;
                icalcomponent_free(copy);
            }
            if (here && !same && use == name)
                continue;
            if (use != name)
                renamed[name] = use;
            if (here) {
                icalcomponent_free(z);
            } else {
                icalproperty_set_tzid(tzid, use.c_str());
                icalcomponent_add_component(into, z);
            }
            break;
        }
    }
    return renamed;
}

void renameZones(icalcomponent *event, const std::unordered_map<std::string, std::string> &renamed)
{
    if (renamed.empty())
        return;
    for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_ANY_PROPERTY)) {
        icalparameter *tzid = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
        if (!tzid || !icalparameter_get_tzid(tzid))
            continue;
        if (const auto r = renamed.find(icalparameter_get_tzid(tzid)); r != renamed.end())
            icalparameter_set_tzid(tzid, r->second.c_str());
    }
}

} // namespace

namespace {

// The colour a VCALENDAR gives its events: RFC 7986's COLOR, else Apple's and Google's own.
std::string colourOf(icalcomponent *calendar)
{
    std::string apple, google;
    for (icalproperty *p = icalcomponent_get_first_property(calendar, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(calendar, ICAL_ANY_PROPERTY)) {
        const icalproperty_kind kind = icalproperty_isa(p);
        const char *value = kind == ICAL_COLOR_PROPERTY ? icalproperty_get_color(p)
            : kind == ICAL_X_PROPERTY                   ? icalproperty_get_x(p)
                                                        : nullptr;
        if (!value)
            continue;
        if (kind == ICAL_COLOR_PROPERTY) {
            if (std::string c = eventColour(value); !c.empty())
                return c;
            continue;
        }
        const char *name = icalproperty_get_x_name(p);
        if (name && strcasecmp(name, "X-APPLE-CALENDAR-COLOR") == 0 && apple.empty())
            apple = eventColour(value);
        else if (name && strcasecmp(name, "X-WR-CALCOLOR") == 0 && google.empty())
            google = eventColour(value);
    }
    return apple.empty() ? google : apple;
}

} // namespace

MergeCounts EventCalendar::merge(EventCalendar &&other)
{
    MergeCounts counts;
    const auto renamed = mergeZones(m_calendar, other.m_calendar);
    // Everything of one UID (the series and its changed instances) moves together.
    std::unordered_map<std::string, std::vector<icalcomponent *>> incoming;
    std::vector<std::string> order;
    // The events file is one calendar: an imported calendar's colour goes with each of its events
    // that has none of its own.
    const std::string calendarColour = colourOf(other.m_calendar);
    while (icalcomponent *e = icalcomponent_get_first_component(other.m_calendar, ICAL_VEVENT_COMPONENT)) {
        icalcomponent_remove_component(other.m_calendar, e);
        if (!calendarColour.empty() && !icalcomponent_get_first_property(e, ICAL_COLOR_PROPERTY))
            icalcomponent_add_property(e, icalproperty_new_color(calendarColour.c_str()));
        renameZones(e, renamed);
        std::string uid = uidOf(e);
        if (uid.empty()) {
            uid = contentUid(e);
            icalcomponent_set_uid(e, uid.c_str());
        }
        auto &list = incoming[uid];
        if (list.empty())
            order.push_back(uid);
        list.push_back(e);
    }
    std::unordered_map<std::string, std::vector<icalcomponent *>> here;
    for (icalcomponent *e = icalcomponent_get_first_component(m_calendar, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(m_calendar, ICAL_VEVENT_COMPONENT)) {
        if (std::string uid = uidOf(e); incoming.count(uid))
            here[std::move(uid)].push_back(e);
    }
    std::unordered_set<icalcomponent *> replaced;
    std::vector<icalcomponent *> added;
    for (const std::string &uid : order) {
        const auto found = here.find(uid);
        std::vector<icalcomponent *> &fresh = incoming[uid];
        if (found != here.end()) {
            std::string before, after;
            for (icalcomponent *e : found->second)
                before += owned(icalcomponent_as_ical_string_r(e));
            for (icalcomponent *e : fresh)
                after += owned(icalcomponent_as_ical_string_r(e));
            if (before == after) {
                ++counts.unchanged;
                for (icalcomponent *e : fresh)
                    icalcomponent_free(e);
                continue;
            }
            replaced.insert(found->second.begin(), found->second.end());
        }
        ++(found == here.end() ? counts.added : counts.updated);
        added.insert(added.end(), fresh.begin(), fresh.end());
    }
    removeComponents(m_calendar, std::vector<icalcomponent *>(replaced.begin(), replaced.end()));
    for (icalcomponent *e : added)
        icalcomponent_add_component(m_calendar, e);
    return counts;
}

std::string EventCalendar::add(const EventDraft &draft)
{
    const std::string uid = randomUid();
    icalcomponent_add_component(m_calendar, eventFromDraft(draft, uid));
    return uid;
}

namespace {

void removeProperties(icalcomponent *event, icalproperty_kind kind)
{
    while (icalproperty *p = icalcomponent_get_first_property(event, kind)) {
        icalcomponent_remove_property(event, p);
        icalproperty_free(p);
    }
}

void setBirthday(icalcomponent *event, bool birthday)
{
    if (birthday) {
        icalcomponent_add_property(event, icalproperty_new_categories("BIRTHDAY"));
        return;
    }
    std::vector<icalproperty *> marks;
    for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_CATEGORIES_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_CATEGORIES_PROPERTY)) {
        const char *value = icalproperty_get_categories(p);
        if (value && (strcasecmp(value, "BIRTHDAY") == 0 || std::string_view(value) == "誕生日"))
            marks.push_back(p);
    }
    for (icalproperty *p : marks) {
        icalcomponent_remove_property(event, p);
        icalproperty_free(p);
    }
}

} // namespace

// An edit changes what the form shows and nothing else: the description, place, alarms,
// categories, colour and every property the program does not show stay as the file had them,
// and so do a timed event's hours while its days are unchanged. Only when the days or the repeat
// change do the changed and removed instances go, since they name instances of the old series.
bool EventCalendar::replace(std::string_view uid, const EventDraft &draft)
{
    icalcomponent *master = nullptr;
    std::vector<icalcomponent *> instances;
    for (icalcomponent *e = icalcomponent_get_first_component(m_calendar, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(m_calendar, ICAL_VEVENT_COMPONENT)) {
        if (uidOf(e) != uid)
            continue;
        if (icalcomponent_get_first_property(e, ICAL_RECURRENCEID_PROPERTY))
            instances.push_back(e);
        else if (!master)
            master = e;
    }
    EventInfo now;
    for (EventInfo &info : events()) {
        if (info.uid == uid)
            now = std::move(info);
    }
    if (!master || now.uid.empty()) {
        if (!remove(uid))
            return false;
        icalcomponent_add_component(m_calendar, eventFromDraft(draft, std::string(uid)));
        return true;
    }
    const LocalDate end = draft.end < draft.start ? draft.start : draft.end;
    const bool sameDays = now.start == draft.start && now.end == end;
    const bool sameRepeat
        = now.repeat == draft.repeat && now.count == draft.count && now.until == draft.until;

    icalcomponent_set_summary(master, draft.summary.c_str());
    if (!sameDays) {
        removeProperties(master, ICAL_DTSTART_PROPERTY);
        removeProperties(master, ICAL_DTEND_PROPERTY);
        removeProperties(master, ICAL_DURATION_PROPERTY);
        icalcomponent_add_property(master, icalproperty_new_dtstart(dateOf(draft.start)));
        icalcomponent_add_property(master, icalproperty_new_dtend(dateOf(nextDay(end))));
    }
    if (!sameRepeat) {
        removeProperties(master, ICAL_RRULE_PROPERTY);
        icalcomponent *fresh = eventFromDraft(draft, std::string(uid));
        if (icalproperty *rule = icalcomponent_get_first_property(fresh, ICAL_RRULE_PROPERTY)) {
            icalcomponent_remove_property(fresh, rule);
            icalcomponent_add_property(master, rule);
        }
        icalcomponent_free(fresh);
    }
    if (!sameDays || !sameRepeat) {
        removeProperties(master, ICAL_EXDATE_PROPERTY);
        for (icalcomponent *e : instances) {
            icalcomponent_remove_component(m_calendar, e);
            icalcomponent_free(e);
        }
    }
    if (draft.birthday != (now.occasion.kind == OccasionKind::Birthday))
        setBirthday(master, draft.birthday);

    const icaltimetype stamp = icaltime_current_time_with_zone(icaltimezone_get_utc_timezone());
    removeProperties(master, ICAL_DTSTAMP_PROPERTY);
    removeProperties(master, ICAL_LASTMODIFIED_PROPERTY);
    icalcomponent_add_property(master, icalproperty_new_dtstamp(stamp));
    icalcomponent_add_property(master, icalproperty_new_lastmodified(stamp));
    const icalproperty *sequence = icalcomponent_get_first_property(master, ICAL_SEQUENCE_PROPERTY);
    const int next = sequence ? icalproperty_get_sequence(sequence) + 1 : 1;
    removeProperties(master, ICAL_SEQUENCE_PROPERTY);
    icalcomponent_add_property(master, icalproperty_new_sequence(next));
    return true;
}

// Takes out the series and its changed instances together and returns false when nothing had that
// UID. The matches are gathered first, since removal would disturb the iteration.
bool EventCalendar::remove(std::string_view uid)
{
    std::vector<icalcomponent *> found;
    for (icalcomponent *e = icalcomponent_get_first_component(m_calendar, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(m_calendar, ICAL_VEVENT_COMPONENT)) {
        if (uidOf(e) == uid)
            found.push_back(e);
    }
    for (icalcomponent *e : found) {
        icalcomponent_remove_component(m_calendar, e);
        icalcomponent_free(e);
    }
    return !found.empty();
}

namespace {

// The zones of the events cut down to the years around the window. A zone expands its changes
// from its first observance (1883 for New York, 1970 in most exported files) on first use,
// which costs some 3 ms a zone through libical's recurrence; cut to a few years it costs a
// tenth. The cut zones give the same offsets inside those years, and only times there are
// turned into local dates.
class ZoneCache
{
public:
    // For a window in 2026 the zones are kept from 2025-01-01 to 2028-01-01. The extra year on
    // both sides leaves room for the window's margin and for times near the turn of the year.
    ZoneCache(std::int32_t firstYear, std::int32_t lastYear)
        : m_from(icaltime_null_time())
        , m_to(icaltime_null_time())
    {
        m_from.year = std::max(1, firstYear - 1);
        m_from.month = m_from.day = 1;
        m_to.year = std::min(9999, lastYear + 2);
        m_to.month = m_to.day = 1;
    }
    // A copy would hold the same cut zones, and both destructors would free them.
    ZoneCache(const ZoneCache &) = delete;
    ZoneCache &operator=(const ZoneCache &) = delete;
    ~ZoneCache()
    {
        // An entry that maps to itself is a zone cut could not shorten; it was not created here
        // and must not be freed.
        for (auto &[original, cut] : m_zones) {
            if (cut != original)
                icaltimezone_free(cut, 1);
        }
    }

    icaltimetype inWindow(icaltimetype t)
    {
        if (t.is_date || !t.zone || icaltime_is_utc(t))
            return t;
        if (t.zone != m_lastZone) {
            auto [at, fresh] = m_zones.try_emplace(const_cast<icaltimezone *>(t.zone), nullptr);
            if (fresh)
                at->second = cut(at->first);
            m_lastZone = t.zone;
            m_lastCut = at->second;
        }
        t.zone = m_lastCut;
        return t;
    }

    // The instant of a time of a cut zone or UTC. A zone's offset is asked once a day of the
    // calendar, and only on a day it changes for each time.
    time_t instant(const icaltimetype &t)
    {
        const std::int64_t day = daysOf(t.year, t.month, t.day);
        const std::int64_t clock = day * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
        if (icaltime_is_utc(t) || !t.zone)
            return static_cast<time_t>(clock);
        // A year of one zone fits without two days in one slot; more zones share them.
        Slot &slot = m_days[(static_cast<std::size_t>(day) + reinterpret_cast<std::uintptr_t>(t.zone) / 64)
            % m_days.size()];
        if (slot.zone != t.zone || slot.day != day) {
            icaltimetype edge = t;
            edge.hour = edge.minute = edge.second = 0;
            const std::int64_t early = day * 86400 - icaltime_as_timet_with_zone(edge, t.zone);
            edge.hour = 23;
            edge.minute = edge.second = 59;
            const std::int64_t late = day * 86400 + 86399 - icaltime_as_timet_with_zone(edge, t.zone);
            slot = {t.zone, day, early == late ? early : kChanging};
        }
        if (slot.offset == kChanging)
            return icaltime_as_timet_with_zone(t, t.zone);
        return static_cast<time_t>(clock - slot.offset);
    }

private:
    static constexpr std::int64_t kChanging = INT64_MIN;
    struct Slot {
        const icaltimezone *zone = nullptr;
        std::int64_t day = 0;
        std::int64_t offset = 0;
    };
    std::vector<Slot> m_days = std::vector<Slot>(4096);

    icaltimezone *cut(icaltimezone *zone) const
    {
        icalcomponent *component = icaltimezone_get_component(zone);
        if (!component)
            return zone;
        // Truncation changes the component in place, so it works on a clone; the original still
        // belongs to its zone.
        icalcomponent *copy = icalcomponent_new_clone(component);
        icaltimezone_truncate_vtimezone(copy, m_from, m_to, 0);
        icaltimezone *cutZone = icaltimezone_new();
        // On success the new zone owns the copy. On failure both are freed here and the uncut zone
        // is used, which is slower but gives the same offsets.
        if (!icaltimezone_set_component(cutZone, copy)) {
            icalcomponent_free(copy);
            icaltimezone_free(cutZone, 1);
            return zone;
        }
        return cutZone;
    }

    icaltimetype m_from;
    icaltimetype m_to;
    std::map<icaltimezone *, icaltimezone *> m_zones;
    const icaltimezone *m_lastZone = nullptr; // a series asks for its own zone again and again
    icaltimezone *m_lastCut = nullptr;
};

// libical ends each BY list with this marker, so finding it in first place means the list is
// empty.
bool unset(const short *by)
{
    return by[0] == ICAL_RECURRENCE_ARRAY_MAX;
}

// A rule that only steps (FREQ with INTERVAL, UNTIL or COUNT, nothing of BY…): birthdays,
// monthly and weekly dates, nearly all a family calendar holds. Those are stepped here
// directly; libical's iterator works through ICU calendars and costs some 30 µs an event even
// when told where to start, which 500 events cannot afford. Everything else goes to libical.
bool isPlain(const icalrecurrencetype &r)
{
    return (r.freq == ICAL_YEARLY_RECURRENCE || r.freq == ICAL_MONTHLY_RECURRENCE
               || r.freq == ICAL_WEEKLY_RECURRENCE || r.freq == ICAL_DAILY_RECURRENCE)
        && unset(r.by_second) && unset(r.by_minute) && unset(r.by_hour) && unset(r.by_day)
        && unset(r.by_month_day) && unset(r.by_year_day) && unset(r.by_week_no) && unset(r.by_month)
        && unset(r.by_set_pos) && (!r.rscale || !*r.rscale);
}

// Monday 0 … Sunday 6 of a date.
int weekdayOf(const icaltimetype &t)
{
    const std::int64_t days = daysOf(t.year, t.month, t.day);
    return static_cast<int>(((days % 7) + 7 + 3) % 7); // 1970-01-01 was a Thursday
}

// Monday 0 … Sunday 6 of a BYDAY or WKST entry.
int weekdayOf(icalrecurrencetype_weekday day)
{
    return (static_cast<int>(day) + 5) % 7;
}

// Weekly on a few weekdays (BYDAY=MO,WE,FR, no ordinals, nothing else of BY…): the meetings of an
// office calendar, stepped here as well. The days of each week are the weekdays counted from
// WKST; as in libical, COUNT counts the days of the rule, not a DTSTART off them.
bool isWeeklyOnDays(const icalrecurrencetype &r, std::vector<int> &days)
{
    if (r.freq != ICAL_WEEKLY_RECURRENCE || unset(r.by_day) || !unset(r.by_second) || !unset(r.by_minute)
        || !unset(r.by_hour) || !unset(r.by_month_day) || !unset(r.by_year_day) || !unset(r.by_week_no)
        || !unset(r.by_month) || !unset(r.by_set_pos) || (r.rscale && *r.rscale))
        return false;
    const int weekStart = r.week_start == ICAL_NO_WEEKDAY ? 0 : weekdayOf(r.week_start);
    days.clear();
    for (int i = 0; i < ICAL_BY_DAY_SIZE && r.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        if (icalrecurrencetype_day_position(r.by_day[i]) != 0)
            return false;
        const int offset = (weekdayOf(icalrecurrencetype_day_day_of_week(r.by_day[i])) - weekStart + 7) % 7;
        if (std::find(days.begin(), days.end(), offset) == days.end())
            days.push_back(offset);
    }
    std::sort(days.begin(), days.end());
    return !days.empty();
}

// The n-th step of the series; false for a date the month does not have (29 February, the
// 31st), which the standard says is left out.
bool stepOf(const icalrecurrencetype &r, const icaltimetype &start, std::int64_t n, icaltimetype &out)
{
    // Starting from a copy keeps the clock and the zone, so a 09:00 event stays at 09:00 through a
    // change to summer time. Step 0 is the start itself.
    out = start;
    const std::int64_t k = n * (r.interval > 0 ? r.interval : 1);
    if (r.freq == ICAL_YEARLY_RECURRENCE || r.freq == ICAL_MONTHLY_RECURRENCE) {
        // Months are counted from January of the start year: November 2026 with INTERVAL=3 gives
        // 10 + 3 = 13 at step 1, so one year on and month 2, February 2027.
        const std::int64_t months = start.month - 1 + (r.freq == ICAL_YEARLY_RECURRENCE ? 12 * k : k);
        const std::int64_t year = start.year + months / 12;
        if (year > 9999)
            return false;
        out.year = static_cast<int>(year);
        out.month = static_cast<int>(months % 12 + 1);
        // Each step is computed from the start, not from the step before, so a series on the 31st
        // skips February and is back on the 31st in March.
        return out.day <= icaltime_days_in_month(out.month, out.year);
    }
    civilOf(daysOf(start.year, start.month, start.day) + (r.freq == ICAL_WEEKLY_RECURRENCE ? 7 * k : k), out);
    return out.year <= 9999;
}

// UNTIL as the clock of the series' own zone, found once: the instances compare by their fields.
class Until
{
public:
    Until(const icalrecurrencetype &r, const icaltimetype &start)
        : m_set(!icaltime_is_null_time(r.until))
        , m_until(r.until)
    {
        // Exchange ends an all-day series at a UTC time: the local day of it.
        if (m_set && start.is_date && !m_until.is_date) {
            const time_t at = icaltime_as_timet_with_zone(
                m_until, m_until.zone ? m_until.zone : icaltimezone_get_utc_timezone());
            struct tm local {
            };
            localtime_r(&at, &local);
            m_until = icaltime_null_date();
            m_until.year = local.tm_year + 1900;
            m_until.month = local.tm_mon + 1;
            m_until.day = local.tm_mday;
        }
        if (m_set && !m_until.is_date && !start.is_date && start.zone != m_until.zone
            && !(icaltime_is_utc(start) && icaltime_is_utc(m_until)))
            m_until = start.zone ? icaltime_convert_to_zone(m_until, const_cast<icaltimezone *>(start.zone))
                                 : m_until;
    }
    bool past(const icaltimetype &t) const
    {
        if (!m_set)
            return false;
        const LocalDate day = localOf(t), last = localOf(m_until);
        if (m_until.is_date || t.is_date || day != last)
            return day > last;
        return std::tie(t.hour, t.minute, t.second) > std::tie(m_until.hour, m_until.minute, m_until.second);
    }

private:
    bool m_set;
    icaltimetype m_until;
};

// Steps of one event's expansion: the same on every machine and every run, and enough for a
// daily series over a few hundred years or a weekly one of thousands of meetings.
constexpr int kMaxStepsPerEvent = 200000;

// Where one event's expansion has got to.
// libical's steps cost a thousand times ours: fewer for one event, and a bound for the whole
// calendar, so a file of many such rules still shows in a second or two.
constexpr int kMaxLibicalStepsPerEvent = 50000;
constexpr std::int64_t kMaxLibicalStepsPerCalendar = 2000000;

// Where one event's expansion has got to, and the libical steps left to the calendar.
struct Budget {
    int steps = 0;
    int libicalSteps = 0;
    std::int64_t *libicalLeft = nullptr;
    bool cut = false; // stopped by a bound before the series ended
    bool done = false; // every day of the window shown already
    bool spent() const { return done || steps >= kMaxStepsPerEvent; }
};

template<class Visit>
void stepPlain(const icalrecurrencetype &r, const icaltimetype &start, const icaltimetype &from,
    const icaltimetype &windowEnd, Budget &budget, Visit visit)
{
    std::int64_t n = 0;
    // With COUNT the steps before the window count too; they can be skipped when every step is a
    // real date (days and weeks always, months and years up to the 28th), as then n steps are n.
    const bool everyStepReal
        = r.freq == ICAL_DAILY_RECURRENCE || r.freq == ICAL_WEEKLY_RECURRENCE || start.day <= 28;
    if ((r.count == 0 || everyStepReal)
        && LocalDate {from.year, from.month, from.day} > LocalDate {start.year, start.month, start.day}) {
        const std::int64_t interval = r.interval > 0 ? r.interval : 1;
        std::int64_t units = 0;
        if (r.freq == ICAL_YEARLY_RECURRENCE)
            units = from.year - start.year;
        else if (r.freq == ICAL_MONTHLY_RECURRENCE)
            units = (from.year - start.year) * 12 + from.month - start.month;
        else
            units = (daysOf(from.year, from.month, from.day) - daysOf(start.year, start.month, start.day))
                / (r.freq == ICAL_WEEKLY_RECURRENCE ? 7 : 1);
        n = std::max<std::int64_t>(0, units / interval - 1);
    }
    const LocalDate end {windowEnd.year, windowEnd.month, windowEnd.day};
    const Until until(r, start);
    std::int64_t counted = r.count > 0 ? n : 0;
    for (; !budget.spent(); ++budget.steps, ++n) {
        icaltimetype t;
        const bool real = stepOf(r, start, n, t);
        if (LocalDate {t.year, t.month, t.day} > end || t.year > 9999 || until.past(t))
            return;
        if (!real)
            continue;
        if (r.count > 0 && ++counted > r.count)
            return;
        visit(t);
    }
}

template<class Visit>
void stepWeeklyOnDays(const icalrecurrencetype &r, const std::vector<int> &days, const icaltimetype &start,
    const icaltimetype &from, const icaltimetype &windowEnd, Budget &budget, Visit visit)
{
    const std::int64_t interval = r.interval > 0 ? r.interval : 1;
    const int weekStart = r.week_start == ICAL_NO_WEEKDAY ? 0 : weekdayOf(r.week_start);
    const std::int64_t startDay = daysOf(start.year, start.month, start.day);
    const std::int64_t firstWeek = startDay - (weekdayOf(start) - weekStart + 7) % 7;
    const int startOffset = static_cast<int>(startDay - firstWeek);
    const std::int64_t perWeek = static_cast<std::int64_t>(days.size());
    const std::int64_t inFirstWeek
        = std::count_if(days.begin(), days.end(), [&](int d) { return d >= startOffset; });
    // Every week of the series holds all its days, the first from DTSTART on: the count of those
    // skipped is known without stepping through them.
    std::int64_t week = 0;
    const std::int64_t fromDay = daysOf(from.year, from.month, from.day);
    if (fromDay > firstWeek + 7 * interval)
        week = std::max<std::int64_t>(0, (fromDay - firstWeek) / (7 * interval) - 1);
    std::int64_t counted = week == 0 ? 0 : inFirstWeek + (week - 1) * perWeek;
    const std::int64_t endDay = daysOf(windowEnd.year, windowEnd.month, windowEnd.day);
    const Until until(r, start);
    for (; !budget.spent(); ++week) {
        const std::int64_t weekDay = firstWeek + 7 * interval * week;
        for (const int d : days) {
            ++budget.steps;
            const std::int64_t day = weekDay + d;
            if (day < startDay)
                continue;
            if (day > endDay)
                return;
            icaltimetype t = start;
            civilOf(day, t);
            if (t.year > 9999 || until.past(t))
                return;
            if (r.count > 0 && ++counted > r.count)
                return;
            visit(t);
        }
    }
}

// Monthly or yearly on days of the month: the n-th weekday (BYDAY=2TU, -1FR) or given days
// (BYMONTHDAY=1,-1), in chosen months (BYMONTH; a yearly rule needs it); nothing else of BY….
// Holidays, paydays and monthly meetings; stepped here a month at a time.
struct MonthDays {
    std::vector<int> months; // 1..12, empty for every month of a monthly rule
    std::vector<std::pair<int, int>> weekdays; // (n, Monday 0 … Sunday 6)
    std::vector<int> monthDays;
};

bool isOnMonthDays(const icalrecurrencetype &r, const icaltimetype &start, MonthDays &out)
{
    if ((r.freq != ICAL_MONTHLY_RECURRENCE && r.freq != ICAL_YEARLY_RECURRENCE) || !unset(r.by_second)
        || !unset(r.by_minute) || !unset(r.by_hour) || !unset(r.by_year_day) || !unset(r.by_week_no)
        || !unset(r.by_set_pos) || (r.rscale && *r.rscale))
        return false;
    out = {};
    for (int i = 0; i < ICAL_BY_MONTH_SIZE && r.by_month[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        if (r.by_month[i] < 1 || r.by_month[i] > 12)
            return false;
        out.months.push_back(r.by_month[i]);
    }
    for (int i = 0; i < ICAL_BY_DAY_SIZE && r.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        const int n = icalrecurrencetype_day_position(r.by_day[i]);
        if (n == 0 || n < -5 || n > 5)
            return false;
        out.weekdays.emplace_back(n, weekdayOf(icalrecurrencetype_day_day_of_week(r.by_day[i])));
    }
    for (int i = 0; i < ICAL_BY_MONTHDAY_SIZE && r.by_month_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        if (r.by_month_day[i] == 0 || r.by_month_day[i] < -31 || r.by_month_day[i] > 31)
            return false;
        out.monthDays.push_back(r.by_month_day[i]);
    }
    if (!out.weekdays.empty() && !out.monthDays.empty())
        return false;
    if (r.freq == ICAL_YEARLY_RECURRENCE && out.months.empty())
        return false;
    if (out.weekdays.empty() && out.monthDays.empty()) {
        if (out.months.empty())
            return false; // plain
        out.monthDays.push_back(start.day);
    }
    std::sort(out.months.begin(), out.months.end());
    out.months.erase(std::unique(out.months.begin(), out.months.end()), out.months.end());
    return true;
}

// The days of one month a MonthDays names, in order.
void daysInMonth(const MonthDays &m, int year, int month, std::vector<int> &days)
{
    days.clear();
    const int count = icaltime_days_in_month(month, year);
    for (const int d : m.monthDays) {
        const int day = d > 0 ? d : count + 1 + d;
        if (day >= 1 && day <= count)
            days.push_back(day);
    }
    if (!m.weekdays.empty()) {
        icaltimetype first = icaltime_null_date();
        first.year = year;
        first.month = month;
        first.day = 1;
        const int firstWeekday = weekdayOf(first);
        for (const auto &[n, weekday] : m.weekdays) {
            const int firstOne = 1 + (weekday - firstWeekday + 7) % 7;
            int day = firstOne + 7 * (n - 1);
            if (n < 0) {
                const int lastOne = firstOne + 7 * ((count - firstOne) / 7);
                day = lastOne + 7 * (n + 1);
            }
            if (day >= 1 && day <= count)
                days.push_back(day);
        }
    }
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
}

template<class Visit>
void stepMonthDays(const icalrecurrencetype &r, const MonthDays &m, const icaltimetype &start,
    const icaltimetype &from, const icaltimetype &windowEnd, Budget &budget, Visit visit)
{
    const std::int64_t interval = r.interval > 0 ? r.interval : 1;
    const bool yearly = r.freq == ICAL_YEARLY_RECURRENCE;
    std::int64_t period = 0;
    std::int64_t counted = 0;
    const LocalDate startDate = localOf(start);
    const LocalDate end = localOf(windowEnd);
    std::vector<int> days;
    const Until until(r, start);
    // The periods before the window need no look: without COUNT, and with COUNT where every
    // period holds the same number of days (n-th weekdays up to the 4th, days up to the 28th,
    // all counted from the same end), the first from DTSTART on.
    const auto sameSign = [](const auto &list, auto value) {
        return std::all_of(list.begin(), list.end(), [&](const auto &x) { return value(x) > 0; })
            || std::all_of(list.begin(), list.end(), [&](const auto &x) { return value(x) < 0; });
    };
    const bool fixed = (yearly || m.months.empty())
        && std::all_of(
            m.weekdays.begin(), m.weekdays.end(), [](const auto &w) { return std::abs(w.first) <= 4; })
        && std::all_of(m.monthDays.begin(), m.monthDays.end(), [](int d) { return std::abs(d) <= 28; })
        && sameSign(m.weekdays, [](const auto &w) { return w.first; })
        && sameSign(m.monthDays, [](int d) { return d; });
    if ((r.count == 0 || fixed) && LocalDate {from.year, from.month, from.day} > startDate) {
        const std::int64_t units
            = yearly ? from.year - start.year : (from.year - start.year) * 12 + from.month - start.month;
        period = std::max<std::int64_t>(0, units / interval - 1);
        if (r.count > 0 && period > 0) {
            std::int64_t perPeriod = 0, first = 0;
            for (const int month : yearly ? m.months : std::vector<int> {start.month}) {
                daysInMonth(m, start.year, month, days);
                perPeriod += static_cast<std::int64_t>(days.size());
                first += std::count_if(days.begin(), days.end(), [&](int day) {
                    return LocalDate {start.year, month, day} >= startDate;
                });
            }
            counted = first + (period - 1) * perPeriod;
        }
    }
    for (; !budget.spent(); ++period) {
        ++budget.steps;
        const std::int64_t base = yearly ? (start.year + period * interval) * 12
                                         : start.year * 12 + (start.month - 1) + period * interval;
        if (base / 12 > 9999)
            return;
        const int year = static_cast<int>(base / 12);
        std::vector<int> months;
        if (yearly)
            months = m.months;
        else if (m.months.empty() || std::binary_search(m.months.begin(), m.months.end(), int(base % 12) + 1))
            months = {int(base % 12) + 1};
        for (const int month : months) {
            if (LocalDate {year, month, 1} > end)
                return;
            daysInMonth(m, year, month, days);
            for (const int day : days) {
                icaltimetype t = start;
                t.year = year;
                t.month = month;
                t.day = day;
                if (localOf(t) < startDate)
                    continue;
                if (localOf(t) > end || until.past(t))
                    return;
                if (r.count > 0 && ++counted > r.count)
                    return;
                visit(t);
            }
        }
    }
}

// Yearly in numbered weeks on weekdays (BYWEEKNO=20;BYDAY=MO): week 1 is the first with four
// days of the year, weeks start on WKST. Stepped here: libical counts some years' weeks one off.
bool isYearlyOnWeeks(const icalrecurrencetype &r, std::vector<int> &weeks, std::vector<int> &days)
{
    if (r.freq != ICAL_YEARLY_RECURRENCE || unset(r.by_week_no) || unset(r.by_day) || !unset(r.by_second)
        || !unset(r.by_minute) || !unset(r.by_hour) || !unset(r.by_month_day) || !unset(r.by_year_day)
        || !unset(r.by_month) || !unset(r.by_set_pos) || (r.rscale && *r.rscale))
        return false;
    weeks.clear();
    for (int i = 0; i < ICAL_BY_WEEKNO_SIZE && r.by_week_no[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        if (r.by_week_no[i] == 0 || r.by_week_no[i] < -53 || r.by_week_no[i] > 53)
            return false;
        weeks.push_back(r.by_week_no[i]);
    }
    const int weekStart = r.week_start == ICAL_NO_WEEKDAY ? 0 : weekdayOf(r.week_start);
    days.clear();
    for (int i = 0; i < ICAL_BY_DAY_SIZE && r.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        if (icalrecurrencetype_day_position(r.by_day[i]) != 0)
            return false;
        days.push_back((weekdayOf(icalrecurrencetype_day_day_of_week(r.by_day[i])) - weekStart + 7) % 7);
    }
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return true;
}

// The first day of week 1 of a year.
std::int64_t firstWeekOf(int year, int weekStart)
{
    const std::int64_t fourth = daysOf(year, 1, 4);
    icaltimetype t = icaltime_null_date();
    t.year = year;
    t.month = 1;
    t.day = 4;
    return fourth - (weekdayOf(t) - weekStart + 7) % 7;
}

template<class Visit>
void stepYearlyOnWeeks(const icalrecurrencetype &r, const std::vector<int> &weeks,
    const std::vector<int> &days, const icaltimetype &start, const icaltimetype &from,
    const icaltimetype &windowEnd, Budget &budget, Visit visit)
{
    const int interval = r.interval > 0 ? r.interval : 1;
    const int weekStart = r.week_start == ICAL_NO_WEEKDAY ? 0 : weekdayOf(r.week_start);
    const std::int64_t startDay = daysOf(start.year, start.month, start.day);
    const std::int64_t endDay = daysOf(windowEnd.year, windowEnd.month, windowEnd.day);
    const Until until(r, start);
    int year = start.year;
    if (r.count == 0 && from.year > start.year + 1)
        year += ((from.year - 1 - start.year) / interval) * interval;
    std::int64_t counted = 0;
    std::vector<std::int64_t> found;
    for (; year <= 9999 && !budget.spent(); year += interval) {
        ++budget.steps;
        const std::int64_t first = firstWeekOf(year, weekStart);
        const std::int64_t count = (firstWeekOf(year + 1, weekStart) - first) / 7;
        if (first > endDay + 7)
            return;
        found.clear();
        for (const int n : weeks) {
            const std::int64_t week = n > 0 ? n : count + n + 1;
            if (week < 1 || week > count)
                continue;
            for (const int d : days)
                found.push_back(first + 7 * (week - 1) + d);
        }
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        for (const std::int64_t day : found) {
            if (day < startDay)
                continue;
            if (day > endDay)
                return;
            icaltimetype t = start;
            civilOf(day, t);
            if (until.past(t))
                return;
            if (r.count > 0 && ++counted > r.count)
                return;
            visit(t);
        }
    }
}

bool finerThanDays(const icalrecurrencetype &r)
{
    return r.freq == ICAL_HOURLY_RECURRENCE || r.freq == ICAL_MINUTELY_RECURRENCE
        || r.freq == ICAL_SECONDLY_RECURRENCE;
}

// Through libical's own iterator: a rule without COUNT starts near the window, one with COUNT
// from DTSTART (its count needs every step). A rule finer than a day goes on to the next day
// after each hit, as a calendar of days shows no more of it.
template<class Visit>
void stepLibical(const icalrecurrencetype &r, const icaltimetype &start, const icaltimetype &from,
    const icaltimetype &windowEnd, Budget &budget, Visit visit)
{
    // Making an iterator costs as much as some dozens of its steps.
    constexpr int kIteratorCost = 32;
    if (budget.libicalSteps + kIteratorCost > kMaxLibicalStepsPerEvent
        || *budget.libicalLeft < kIteratorCost) {
        budget.cut = true;
        return;
    }
    budget.libicalSteps += kIteratorCost;
    *budget.libicalLeft -= kIteratorCost;
    icalrecur_iterator *it = icalrecur_iterator_new(r, start);
    if (!it)
        return;
    const bool jumps = r.count == 0;
    if (jumps && icaltime_compare(from, start) > 0)
        icalrecur_iterator_set_start(it, from);
    for (;;) {
        if (budget.libicalSteps >= kMaxLibicalStepsPerEvent || *budget.libicalLeft <= 0) {
            budget.cut = true;
            break;
        }
        ++budget.libicalSteps;
        --*budget.libicalLeft;
        const icaltimetype s = icalrecur_iterator_next(it);
        if (icaltime_is_null_time(s) || icaltime_compare(s, windowEnd) > 0)
            break;
        visit(s);
        if (jumps && (finerThanDays(r) || !unset(r.by_hour) || !unset(r.by_minute) || !unset(r.by_second))) {
            icaltimetype next = s;
            next.hour = next.minute = next.second = 0;
            icaltime_adjust(&next, 1, 0, 0, 0);
            // libical ends a series started again at its UNTIL: the last day is stepped to.
            if (icaltime_compare(next, windowEnd) > 0
                || (!icaltime_is_null_time(r.until) && icaltime_compare(next, r.until) >= 0))
                continue;
            icalrecur_iterator_set_start(it, next);
        }
    }
    icalrecur_iterator_free(it);
}

// The written clock of a time, to tell instances apart.
struct Clock {
    int year, month, day, hour, minute, second, isDate;
    const void *zone;
    friend auto operator<=>(const Clock &, const Clock &) = default;
};

Clock clockOf(const icaltimetype &t)
{
    return {t.year, t.month, t.day, t.is_date ? 0 : t.hour, t.is_date ? 0 : t.minute,
        t.is_date ? 0 : t.second, t.is_date, icaltime_is_utc(t) ? icaltimezone_get_utc_timezone() : t.zone};
}

// The instants of one series that are left out or moved: EXDATE and the RECURRENCE-ID of the
// changed instances. Written in the series' own zone (the usual case) they compare by the clock
// of that zone, which needs no zone arithmetic; across zones in UTC; dates as dates. In an
// all-day series every instant is its date: Exchange names its changed days by midnight.
class Exclusions
{
public:
    explicit Exclusions(bool allDay)
        : m_allDay(allDay)
    { }
    void add(const icaltimetype &t)
    {
        if (t.is_date || m_allDay) {
            m_dates.insert(localOf(t));
            return;
        }
        m_clocks.insert(clockOf(t));
        m_zones.insert(clockOf(t).zone);
        m_instants.insert(instant(t));
    }
    bool has(const icaltimetype &t) const
    {
        if (!m_dates.empty() && m_dates.count(localOf(t)))
            return true;
        if (m_clocks.empty() || t.is_date)
            return false;
        const Clock clock = clockOf(t);
        if (m_clocks.count(clock))
            return true;
        // Written in another zone than the instance: the same instant.
        const bool otherZones = m_zones.size() > 1 || !m_zones.count(clock.zone);
        return otherZones && m_instants.count(instant(t));
    }

private:
    static time_t instant(const icaltimetype &t)
    {
        if (!t.zone && !icaltime_is_utc(t)) {
            icaltimetype floating = t;
            return icaltime_as_timet(floating);
        }
        return icaltime_as_timet_with_zone(t, t.zone ? t.zone : icaltimezone_get_utc_timezone());
    }
    bool m_allDay;
    std::set<LocalDate> m_dates;
    std::set<Clock> m_clocks;
    std::set<const void *> m_zones;
    std::set<time_t> m_instants;
};

// A changed instance of a series (RECURRENCE-ID): where it was, and whether it changes the
// instances after it too (RANGE=THISANDFUTURE).
struct Override {
    icaltimetype recurrenceId;
    bool thisAndFuture = false;
    icaltimetype start; // its own DTSTART
    icaldurationtype length;
    const char *summary = nullptr;
    icalcomponent *component = nullptr;
};

// What forEachDay needs of one event, read in one pass over its properties (libical has one
// property iterator per component).
struct EventTimes {
    icalproperty *start = nullptr;
    icalproperty *end = nullptr;
    icalproperty *duration = nullptr;
    icalproperty *recurrenceId = nullptr;
    icalproperty *colour = nullptr;
    std::vector<icalproperty *> rules;
    std::vector<icalproperty *> rdates;
    std::vector<icalproperty *> exdates;
};

EventTimes timesOf(icalcomponent *e)
{
    EventTimes t;
    for (icalproperty *p = icalcomponent_get_first_property(e, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(e, ICAL_ANY_PROPERTY)) {
        switch (icalproperty_isa(p)) {
        case ICAL_DTSTART_PROPERTY:
            t.start = t.start ? t.start : p;
            break;
        case ICAL_DTEND_PROPERTY:
            t.end = t.end ? t.end : p;
            break;
        case ICAL_DURATION_PROPERTY:
            t.duration = t.duration ? t.duration : p;
            break;
        case ICAL_RECURRENCEID_PROPERTY:
            t.recurrenceId = t.recurrenceId ? t.recurrenceId : p;
            break;
        case ICAL_RRULE_PROPERTY:
            t.rules.push_back(p);
            break;
        case ICAL_COLOR_PROPERTY:
            t.colour = t.colour ? t.colour : p;
            break;
        case ICAL_RDATE_PROPERTY:
            t.rdates.push_back(p);
            break;
        case ICAL_EXDATE_PROPERTY:
            t.exdates.push_back(p);
            break;
        default:
            break;
        }
    }
    return t;
}

icaltimetype endFrom(const EventTimes &times, icalcomponent *calendar, const icaltimetype &start)
{
    if (times.end) {
        icaltimetype end = resolvedTime(times.end, calendar);
        // A date-time ending a day's event: the day it names ends it (as Google and Outlook
        // show it).
        if (start.is_date && !end.is_date) {
            end.is_date = 1;
            end.hour = end.minute = end.second = 0;
            end.zone = nullptr;
        } else if (!start.is_date && end.is_date) {
            end.is_date = 0;
            end.zone = start.zone;
        }
        return end;
    }
    if (times.duration)
        return icaltime_add(start, icalproperty_get_duration(times.duration));
    icaltimetype end = start;
    if (start.is_date)
        icaltime_adjust(&end, 1, 0, 0, 0);
    return end;
}

bool isThisAndFuture(icalproperty *recurrenceId)
{
    const icalparameter *range = icalproperty_get_first_parameter(recurrenceId, ICAL_RANGE_PARAMETER);
    return range && icalparameter_get_range(range) == ICAL_RANGE_THISANDFUTURE;
}

} // namespace

void EventCalendar::forEachDay(LocalDate first, LocalDate last,
    const std::function<void(const EventDay &)> &visit, std::vector<std::string> *warnings) const
{
    // Changed instances by UID, so their series leaves those instants out or moves them.
    std::unordered_map<std::string, std::vector<Override>> overrides;
    std::unordered_set<std::string> masters;
    std::unordered_map<std::string, Occasion> seriesOccasion; // a moved birthday keeps its years
    for (icalcomponent *e = icalcomponent_get_first_component(m_calendar, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(m_calendar, ICAL_VEVENT_COMPONENT)) {
        const EventTimes times = timesOf(e);
        if (!times.recurrenceId) {
            masters.insert(uidOf(e));
            if (const Occasion o = occasionOf(e); o.kind != OccasionKind::None)
                seriesOccasion[uidOf(e)] = o;
            continue;
        }
        if (!times.start)
            continue;
        Override o;
        o.recurrenceId = resolvedTime(times.recurrenceId, m_calendar);
        o.thisAndFuture = isThisAndFuture(times.recurrenceId);
        o.start = resolvedTime(times.start, m_calendar);
        o.length = icaltime_subtract(endFrom(times, m_calendar, o.start), o.start);
        o.summary = icalcomponent_get_summary(e);
        o.component = e;
        overrides[uidOf(e)].push_back(o);
    }
    for (auto &[uid, list] : overrides) {
        std::sort(list.begin(), list.end(), [](const Override &a, const Override &b) {
            return icaltime_compare(a.recurrenceId, b.recurrenceId) < 0;
        });
    }
    ZoneCache zones(first.year, last.year);
    LocalClock clock;
    std::int64_t libicalLeft = kMaxLibicalStepsPerCalendar;
    // One occurrence as the local days it touches.
    const auto spanFor = [&](const icaltimetype &windowed, const icaldurationtype &length) -> Span {
        if (windowed.is_date || (!windowed.zone && !icaltime_is_utc(windowed)))
            return spanOf(windowed, icaltime_add(windowed, length), clock);
        const auto [day, lastDay] = clock.spanOf(zones.instant(windowed), icaldurationtype_as_int(length));
        return {day, lastDay};
    };
    Occasion occasion; // the event's at hand
    std::string colour; // of the event being expanded
    bool colourIsOwn = false;
    const auto emit = [&](const Span &span, const char *summary, const char *uid) {
        LocalDate d = span.first < first ? first : span.first;
        const LocalDate end = span.last < last ? span.last : last;
        EventDay day {d, summary ? summary : "", uid ? uid : "", occasion, colour, colourIsOwn};
        for (int guard = 0; d <= end && guard < 400; ++guard, d = nextDay(d)) {
            day.date = d;
            visit(day);
        }
    };
    // A margin of two days on each side covers every time zone's date line.
    icaltimetype windowStart = dateOf(first);
    icaltime_adjust(&windowStart, -2, 0, 0, 0);
    icaltimetype windowEnd = dateOf(last);
    icaltime_adjust(&windowEnd, 2, 0, 0, 0);
    const LocalDate windowFirst = localOf(windowStart);
    const std::int64_t firstDay = daysOf(first.year, first.month, first.day);
    const LocalDate windowLast = localOf(windowEnd);

    const std::string calendarColour = colourOf(m_calendar);
    for (icalcomponent *e = icalcomponent_get_first_component(m_calendar, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(m_calendar, ICAL_VEVENT_COMPONENT)) {
        if (icalcomponent_get_status(e) == ICAL_STATUS_CANCELLED)
            continue;
        const EventTimes times = timesOf(e);
        if (!times.start)
            continue;
        const char *summary = icalcomponent_get_summary(e);
        const char *uid = icalcomponent_get_uid(e);
        occasion = occasionOf(e);
        const char *written = times.colour ? icalproperty_get_color(times.colour) : nullptr;
        const std::string ownColour = written ? eventColour(written) : std::string();
        colour = ownColour.empty() ? calendarColour : ownColour;
        colourIsOwn = !ownColour.empty();
        const icaltimetype start = resolvedTime(times.start, m_calendar);
        const icaltimetype end = endFrom(times, m_calendar, start);
        const icaldurationtype length = icaltime_subtract(end, start);
        // A changed instance on its own days; one without its series (sent alone, as in an
        // invitation) is a series of its own.
        if (times.recurrenceId && masters.count(uid ? uid : "")) {
            if (const auto series = seriesOccasion.find(uid ? uid : ""); series != seriesOccasion.end())
                occasion = series->second;
            if (localOf(end) >= windowFirst && localOf(start) <= windowLast)
                emit(spanOf(zones.inWindow(start), zones.inWindow(end), clock), summary, uid);
            continue;
        }
        Exclusions excluded(start.is_date);
        const std::vector<Override> *changed = nullptr;
        if (const auto m = overrides.find(uid ? uid : ""); m != overrides.end()) {
            changed = &m->second;
            for (const Override &o : m->second) {
                if (o.component != e)
                    excluded.add(o.recurrenceId);
            }
        }
        for (icalproperty *x : times.exdates)
            excluded.add(resolvedTime(x, m_calendar));
        // Instances after a THISANDFUTURE change move with it: the window reaches as far back.
        std::int64_t shiftSeconds = 0;
        std::vector<const Override *> future; // in the order of their RECURRENCE-ID
        if (changed) {
            for (const Override &o : *changed) {
                if (o.thisAndFuture && o.component != e)
                    future.push_back(&o);
                if (o.thisAndFuture && o.component != e)
                    shiftSeconds = std::max<std::int64_t>(shiftSeconds,
                        std::llabs(icaldurationtype_as_int(icaltime_subtract(o.start, o.recurrenceId))));
            }
        }
        // One rule gives each instant once: only DTSTART can come twice. More rules or dates are
        // told apart by their clocks.
        const bool oneSource = times.rules.size() + times.rdates.size() <= 1;
        const Clock startClock = clockOf(start);
        bool startSeen = false;
        bool covered = false; // the days shown last, when they follow on
        const char *coveredName = nullptr;
        LocalDate coveredFrom, coveredTo;
        Budget budget;
        budget.libicalLeft = &libicalLeft;
        std::set<Clock> seen;
        const auto occur = [&](const icaltimetype &s, const icaldurationtype &ownLength) {
            if (excluded.has(s))
                return;
            if (oneSource) {
                if (clockOf(s) == startClock) {
                    if (startSeen)
                        return;
                    startSeen = true;
                }
            } else if (!seen.insert(clockOf(s)).second) {
                return;
            }
            icaltimetype at = s;
            icaldurationtype span = ownLength;
            const char *name = summary;
            if (!future.empty()) {
                // The last THISANDFUTURE change at or before the instance.
                const auto after = std::upper_bound(
                    future.begin(), future.end(), s, [](const icaltimetype &x, const Override *o) {
                        return icaltime_compare(x, o->recurrenceId) < 0;
                    });
                const Override *from = after == future.begin() ? nullptr : *(after - 1);
                if (from) {
                    at = icaltime_add(s, icaltime_subtract(from->start, from->recurrenceId));
                    span = from->length;
                    name = from->summary ? from->summary : summary;
                }
            }
            // Days well before the window need no zone (DTSTART of a series from decades ago):
            // a zone moves a date by less than a day.
            if (daysOf(at.year, at.month, at.day) + std::max(0, icaldurationtype_as_int(span)) / 86400 + 2
                < firstDay)
                return;
            // Each day once for the event: instances longer than their step overlap.
            const Span whole = spanFor(zones.inWindow(at), span);
            const LocalDate a = whole.first < first ? first : whole.first;
            const LocalDate b = whole.last < last ? whole.last : last;
            if (b < a)
                return;
            if (covered && name == coveredName && a >= coveredFrom && a <= nextDay(coveredTo)) {
                if (b <= coveredTo)
                    return;
                emit({nextDay(coveredTo), b}, name, uid);
                coveredTo = b;
            } else {
                emit({a, b}, name, uid);
                covered = true;
                coveredName = name;
                coveredFrom = a;
                coveredTo = b;
            }
            if (coveredFrom <= first && coveredTo >= last && future.empty())
                budget.done = true;
        };
        // The window's earliest start that can still reach into it, in the series' own terms.
        icaltimetype from = windowStart;
        from.is_date = start.is_date;
        from.hour = start.hour;
        from.minute = start.minute;
        from.second = start.second;
        from.zone = start.zone;
        from = icaltime_add(from,
            icaldurationtype_from_int(-icaldurationtype_as_int(length)
                - static_cast<int>(std::min<std::int64_t>(shiftSeconds, 400LL * 86400))));
        icaltimetype until = windowEnd;
        icaltime_adjust(
            &until, static_cast<int>(std::min<std::int64_t>(shiftSeconds, 400LL * 86400) / 86400), 0, 0, 0);

        // DTSTART is always the first instance, whatever the rules say.
        if (localOf(start) <= localOf(until))
            occur(start, length);
        std::vector<int> days;
        MonthDays monthDays;
        std::vector<int> weeks;
        for (icalproperty *rule : times.rules) {
            const icalrecurrencetype r = icalproperty_get_rrule(rule);
            const auto instance = [&](const icaltimetype &s) { occur(s, length); };
            if (isPlain(r))
                stepPlain(r, start, from, until, budget, instance);
            else if (isWeeklyOnDays(r, days))
                stepWeeklyOnDays(r, days, start, from, until, budget, instance);
            else if (isOnMonthDays(r, start, monthDays))
                stepMonthDays(r, monthDays, start, from, until, budget, instance);
            else if (isYearlyOnWeeks(r, weeks, days))
                stepYearlyOnWeeks(r, weeks, days, start, from, until, budget, instance);
            else
                stepLibical(r, start, from, until, budget, instance);
        }
        for (icalproperty *rdate : times.rdates) {
            const icaldatetimeperiodtype p = icalproperty_get_rdate(rdate);
            const bool period = icaltime_is_null_time(p.time);
            icaltimetype s = period ? p.period.start : p.time;
            if (!s.is_date && !icaltime_is_utc(s))
                if (icaltimezone *zone = zoneOf(rdate, m_calendar))
                    s = icaltime_set_timezone(&s, zone);
            icaldurationtype own = length;
            if (period && !icaltime_is_null_time(p.period.end)) {
                icaltimetype e2 = p.period.end;
                if (!e2.is_date && !icaltime_is_utc(e2) && s.zone)
                    e2 = icaltime_set_timezone(&e2, const_cast<icaltimezone *>(s.zone));
                own = icaltime_subtract(e2, s);
            } else if (period) {
                own = p.period.duration;
            }
            if (localOf(s) <= localOf(until))
                occur(s, own);
        }
        if (!budget.done && (budget.spent() || budget.cut) && warnings) {
            warnings->push_back("予定「" + oneLine(summary ? summary : "")
                + "」の繰り返しは回数が多すぎるため、途中までしか調べていません（それより後の日は載っていませ"
                  "ん）");
        }
    }
}

std::string eventColour(std::string_view written)
{
    while (!written.empty() && (written.front() == ' ' || written.front() == '\t'))
        written.remove_prefix(1);
    while (!written.empty() && (written.back() == ' ' || written.back() == '\t'))
        written.remove_suffix(1);
    std::string colour;
    for (const char c : written)
        colour += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    const auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
    if (!colour.empty() && colour.front() == '#') {
        if (!std::all_of(colour.begin() + 1, colour.end(), hex))
            return {};
        if (colour.size() == 4)
            return {'#', colour[1], colour[1], colour[2], colour[2], colour[3], colour[3]};
        if (colour.size() == 9) // Apple's alpha last
            colour.resize(7);
        return colour.size() == 7 ? colour : std::string();
    }
    const bool name = !colour.empty() && colour.size() <= 32
        && std::all_of(colour.begin(), colour.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    return name ? colour : std::string();
}

// Control characters become blanks one for one and the ends are trimmed, so "\n会議\t" gives "会議".
// Blanks inside stay, and a summary with nothing left gets the placeholder title.
std::string oneLine(std::string_view summary)
{
    std::string line;
    // The cast matters where char is signed: the bytes of UTF-8 text would be negative there and
    // count as control characters.
    for (const char c : summary)
        line += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c;
    const auto first = line.find_first_not_of(' ');
    if (first == std::string::npos)
        return "（無題）";
    return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

// Returns views of literals, valid for the whole run; None gives an empty view. Without a default
// label the compiler can point out a new enumerator.
std::string_view repeatName(Repeat repeat)
{
    switch (repeat) {
    case Repeat::Yearly:
        return "毎年";
    case Repeat::Monthly:
        return "毎月";
    case Repeat::Weekly:
        return "毎週";
    case Repeat::Other:
        return "繰り返し";
    case Repeat::None:
        break;
    }
    return {};
}

} // namespace solnea
