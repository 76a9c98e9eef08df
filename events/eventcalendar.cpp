#include "eventcalendar.h"

#include "icaltimes.h"

#include <libical/ical.h>

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <set>
#include <unistd.h>

namespace solnea {

namespace {

// Expansion never runs away on a rule of minutes over centuries.
constexpr int kMaxStepsPerEvent = 200000;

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

std::string owned(char *text)
{
    std::string s = text ? text : "";
    free(text);
    return s;
}

std::string randomUid()
{
    unsigned char bytes[16] = {};
    const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    bool filled = false;
    if (fd >= 0) {
        filled = ::read(fd, bytes, sizeof bytes) == static_cast<ssize_t>(sizeof bytes);
        ::close(fd);
    }
    if (!filled) {
        const auto now = static_cast<unsigned long long>(std::time(nullptr)) ^ static_cast<unsigned long long>(::getpid());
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
    icaltimetype t = dateOf(d);
    icaltime_adjust(&t, 1, 0, 0, 0);
    return localOf(t);
}

// The local date of a timed instant: a zone's or UTC time through the system's zone, a floating
// one as written.
LocalDate localDateOf(const icaltimetype &t)
{
    if (t.is_date || (!t.zone && !icaltime_is_utc(t)))
        return localOf(t);
    const time_t seconds = icaltime_as_timet_with_zone(t, t.zone ? t.zone : icaltimezone_get_utc_timezone());
    struct tm local {
    };
    localtime_r(&seconds, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

struct Span {
    LocalDate first;
    LocalDate last;
};

// start..end of one occurrence as the local days it touches; end exclusive.
Span spanOf(const icaltimetype &start, const icaltimetype &end)
{
    const LocalDate first = localDateOf(start);
    if (icaltime_compare(end, start) <= 0)
        return {first, first};
    icaltimetype last = end;
    if (start.is_date)
        icaltime_adjust(&last, -1, 0, 0, 0);
    else
        icaltime_adjust(&last, 0, 0, 0, -1);
    const LocalDate l = localDateOf(last);
    return {first, l < first ? first : l};
}

Repeat repeatOf(icalcomponent *event, std::string *rule)
{
    icalproperty *p = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
    if (!p)
        return Repeat::None;
    const icalrecurrencetype r = icalproperty_get_rrule(p);
    if (rule)
        *rule = icalrecurrencetype_as_string(const_cast<icalrecurrencetype *>(&r));
    const bool plain = r.interval <= 1 && r.count == 0 && icaltime_is_null_time(r.until)
        && r.by_day[0] == ICAL_RECURRENCE_ARRAY_MAX && r.by_month_day[0] == ICAL_RECURRENCE_ARRAY_MAX
        && r.by_month[0] == ICAL_RECURRENCE_ARRAY_MAX;
    if (!plain)
        return Repeat::Other;
    return r.freq == ICAL_YEARLY_RECURRENCE ? Repeat::Yearly
        : r.freq == ICAL_MONTHLY_RECURRENCE ? Repeat::Monthly
        : r.freq == ICAL_WEEKLY_RECURRENCE  ? Repeat::Weekly
                                            : Repeat::Other;
}

icaltimetype endOf(icalcomponent *event, icalcomponent *calendar, const icaltimetype &start)
{
    if (icalproperty *p = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY))
        return resolvedTime(p, calendar);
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
    icalcomponent_add_property(e, icalproperty_new_dtstamp(icaltime_current_time_with_zone(icaltimezone_get_utc_timezone())));
    icalcomponent_add_property(e, icalproperty_new_dtstart(dateOf(draft.start)));
    icalcomponent_add_property(e, icalproperty_new_dtend(dateOf(nextDay(draft.end < draft.start ? draft.start : draft.end))));
    icalcomponent_add_property(e, icalproperty_new_summary(draft.summary.c_str()));
    if (draft.repeat == Repeat::Yearly || draft.repeat == Repeat::Monthly || draft.repeat == Repeat::Weekly) {
        icalrecurrencetype r;
        icalrecurrencetype_clear(&r);
        r.freq = draft.repeat == Repeat::Yearly ? ICAL_YEARLY_RECURRENCE
            : draft.repeat == Repeat::Monthly   ? ICAL_MONTHLY_RECURRENCE
                                                : ICAL_WEEKLY_RECURRENCE;
        icalcomponent_add_property(e, icalproperty_new_rrule(r));
    }
    icalcomponent_add_property(e, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    return e;
}

} // namespace

EventCalendar::EventCalendar()
    : m_calendar(newCalendar())
{
}

EventCalendar::EventCalendar(IcalComponentPtr calendar)
    : m_calendar(calendar ? calendar.release() : newCalendar())
{
}

EventCalendar::EventCalendar(EventCalendar &&other) noexcept
    : m_calendar(other.m_calendar)
{
    other.m_calendar = nullptr;
}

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
        const Span span = spanOf(start, endOf(e, m_calendar, start));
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
        info.repeat = repeatOf(e, &info.rule);
        list.push_back(std::move(info));
    }
    return list;
}

bool EventCalendar::contains(std::string_view uid) const
{
    for (icalcomponent *e = icalcomponent_get_first_component(m_calendar, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(m_calendar, ICAL_VEVENT_COMPONENT)) {
        if (uidOf(e) == uid)
            return true;
    }
    return false;
}

MergeCounts EventCalendar::merge(EventCalendar &&other)
{
    MergeCounts counts;
    // Everything of one UID (the series and its changed instances) moves together.
    std::map<std::string, std::vector<icalcomponent *>> incoming;
    std::vector<std::string> order;
    while (icalcomponent *e = icalcomponent_get_first_component(other.m_calendar, ICAL_VEVENT_COMPONENT)) {
        icalcomponent_remove_component(other.m_calendar, e);
        std::string uid = uidOf(e);
        if (uid.empty()) {
            uid = contentUid(e);
            icalcomponent_set_uid(e, uid.c_str());
        }
        if (!incoming.count(uid))
            order.push_back(uid);
        incoming[uid].push_back(e);
    }
    // Time zones the events refer to come along unless one of that name is here already.
    while (icalcomponent *z = icalcomponent_get_first_component(other.m_calendar, ICAL_VTIMEZONE_COMPONENT)) {
        icalcomponent_remove_component(other.m_calendar, z);
        icalproperty *tzid = icalcomponent_get_first_property(z, ICAL_TZID_PROPERTY);
        if (tzid && !icalcomponent_get_timezone(m_calendar, icalproperty_get_tzid(tzid)))
            icalcomponent_add_component(m_calendar, z);
        else
            icalcomponent_free(z);
    }
    for (const std::string &uid : order) {
        std::string before;
        std::vector<icalcomponent *> old;
        for (icalcomponent *e = icalcomponent_get_first_component(m_calendar, ICAL_VEVENT_COMPONENT); e;
             e = icalcomponent_get_next_component(m_calendar, ICAL_VEVENT_COMPONENT)) {
            if (uidOf(e) == uid) {
                old.push_back(e);
                before += owned(icalcomponent_as_ical_string_r(e));
            }
        }
        std::string after;
        for (icalcomponent *e : incoming[uid])
            after += owned(icalcomponent_as_ical_string_r(e));
        if (!old.empty() && before == after) {
            ++counts.unchanged;
            for (icalcomponent *e : incoming[uid])
                icalcomponent_free(e);
            continue;
        }
        ++(old.empty() ? counts.added : counts.updated);
        for (icalcomponent *e : old) {
            icalcomponent_remove_component(m_calendar, e);
            icalcomponent_free(e);
        }
        for (icalcomponent *e : incoming[uid])
            icalcomponent_add_component(m_calendar, e);
    }
    return counts;
}

std::string EventCalendar::add(const EventDraft &draft)
{
    const std::string uid = randomUid();
    icalcomponent_add_component(m_calendar, eventFromDraft(draft, uid));
    return uid;
}

bool EventCalendar::replace(std::string_view uid, const EventDraft &draft)
{
    if (!remove(uid))
        return false;
    icalcomponent_add_component(m_calendar, eventFromDraft(draft, std::string(uid)));
    return true;
}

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

// The instants of one series that are left out or moved: EXDATE and the RECURRENCE-ID of the
// changed instances, compared in UTC (dates as dates).
class Exclusions
{
public:
    void add(const icaltimetype &t)
    {
        if (t.is_date)
            m_dates.insert(localOf(t));
        else
            m_instants.insert(instant(t));
    }
    bool has(const icaltimetype &t) const
    {
        return t.is_date ? m_dates.count(localOf(t)) != 0 : m_instants.count(instant(t)) != 0 || m_dates.count(localOf(t)) != 0;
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
    std::set<LocalDate> m_dates;
    std::set<time_t> m_instants;
};

} // namespace

void EventCalendar::forEachDay(
    LocalDate first, LocalDate last, const std::function<void(const EventDay &)> &visit) const
{
    // Changed instances by UID, so their series leaves those instants out.
    std::map<std::string, Exclusions> moved;
    for (icalcomponent *e = icalcomponent_get_first_component(m_calendar, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(m_calendar, ICAL_VEVENT_COMPONENT)) {
        if (icalproperty *r = icalcomponent_get_first_property(e, ICAL_RECURRENCEID_PROPERTY))
            moved[uidOf(e)].add(resolvedTime(r, m_calendar));
    }
    const auto emit = [&](const Span &span, const char *summary, const char *uid) {
        LocalDate d = span.first < first ? first : span.first;
        const LocalDate end = span.last < last ? span.last : last;
        for (int guard = 0; d <= end && guard < 400; ++guard, d = nextDay(d))
            visit({d, summary ? summary : "", uid ? uid : ""});
    };
    // A margin of two days on each side covers every time zone's date line.
    icaltimetype windowStart = dateOf(first);
    icaltime_adjust(&windowStart, -2, 0, 0, 0);
    icaltimetype windowEnd = dateOf(last);
    icaltime_adjust(&windowEnd, 2, 0, 0, 0);

    for (icalcomponent *e = icalcomponent_get_first_component(m_calendar, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(m_calendar, ICAL_VEVENT_COMPONENT)) {
        if (icalcomponent_get_status(e) == ICAL_STATUS_CANCELLED)
            continue;
        icalproperty *startProperty = icalcomponent_get_first_property(e, ICAL_DTSTART_PROPERTY);
        if (!startProperty)
            continue;
        const char *summary = icalcomponent_get_summary(e);
        const char *uid = icalcomponent_get_uid(e);
        const icaltimetype start = resolvedTime(startProperty, m_calendar);
        const icaltimetype end = endOf(e, m_calendar, start);
        const icaldurationtype length = icaltime_subtract(end, start);
        icalproperty *rule = icalcomponent_get_first_property(e, ICAL_RRULE_PROPERTY);
        icalproperty *rdate = icalcomponent_get_first_property(e, ICAL_RDATE_PROPERTY);
        if (icalcomponent_get_first_property(e, ICAL_RECURRENCEID_PROPERTY) || (!rule && !rdate)) {
            emit(spanOf(start, end), summary, uid);
            continue;
        }
        Exclusions excluded;
        if (const auto m = moved.find(uid ? uid : ""); m != moved.end())
            excluded = m->second;
        for (icalproperty *x = icalcomponent_get_first_property(e, ICAL_EXDATE_PROPERTY); x;
             x = icalcomponent_get_next_property(e, ICAL_EXDATE_PROPERTY))
            excluded.add(resolvedTime(x, m_calendar));
        const auto occur = [&](const icaltimetype &s) {
            if (!excluded.has(s))
                emit(spanOf(s, icaltime_add(s, length)), summary, uid);
        };
        // The window's earliest start that can still reach into it, in the series' own terms.
        icaltimetype from = windowStart;
        from.is_date = start.is_date;
        from.hour = start.hour;
        from.minute = start.minute;
        from.second = start.second;
        from.zone = start.zone;
        from = icaltime_add(from, icaldurationtype_from_int(-icaldurationtype_as_int(length)));
        for (; rule; rule = icalcomponent_get_next_property(e, ICAL_RRULE_PROPERTY)) {
            const icalrecurrencetype r = icalproperty_get_rrule(rule);
            icalrecur_iterator *it = icalrecur_iterator_new(r, start);
            if (!it)
                continue;
            // A rule without COUNT may start anywhere; with one it has to be counted from the first.
            if (r.count == 0 && icaltime_compare(from, start) > 0)
                icalrecur_iterator_set_start(it, from);
            for (int steps = 0; steps < kMaxStepsPerEvent; ++steps) {
                const icaltimetype s = icalrecur_iterator_next(it);
                if (icaltime_is_null_time(s) || icaltime_compare(s, windowEnd) > 0)
                    break;
                occur(s);
            }
            icalrecur_iterator_free(it);
        }
        for (; rdate; rdate = icalcomponent_get_next_property(e, ICAL_RDATE_PROPERTY)) {
            const icaldatetimeperiodtype p = icalproperty_get_rdate(rdate);
            icaltimetype s = icaltime_is_null_time(p.time) ? p.period.start : p.time;
            if (!s.is_date && !icaltime_is_utc(s))
                if (icaltimezone *zone = zoneOf(rdate, m_calendar))
                    s = icaltime_set_timezone(&s, zone);
            occur(s);
        }
    }
}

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
