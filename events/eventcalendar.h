// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The user's own dates: one VCALENDAR held by libical, as read from events.ics or an exported
// calendar, and the days its events fall on.
//
//     IcsReadResult r = readIcs(text);
//     EventCalendar calendar(std::move(r.calendar));
//     calendar.forEachDay({2026, 1, 1}, {2026, 12, 31}, [](const EventDay &d) { ... });
//
// Days are local dates: an all-day event on the dates it names (DTEND exclusive), a timed one on
// the dates of the system's local time zone (TZ, else /etc/localtime) its span touches, a
// floating time on the date written.

#include "events/icalptr.h"
#include "events/occasion.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace solnea {

struct LocalDate {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;

    friend constexpr auto operator<=>(const LocalDate &, const LocalDate &) = default;
};

enum class Repeat : std::uint8_t { None, Yearly, Monthly, Weekly, Other };

// What the program itself writes: an all-day event from start to end (inclusive).
struct EventDraft {
    LocalDate start;
    LocalDate end; // == start for one day
    std::string summary;
    Repeat repeat = Repeat::None;
    bool birthday = false; // CATEGORIES:BIRTHDAY, its age counted from start's year
    // Where a repeat ends: after count occurrences, or on the day until; neither (0, year 0): never.
    int count = 0;
    LocalDate until {};
};

// One event of the file as a list shows it.
struct EventInfo {
    std::string uid;
    std::string summary;
    LocalDate start;
    LocalDate end; // the last day of the first occurrence
    bool allDay = true;
    std::string startText; // "2027-03-14" or "2026-05-10 09:30 America/New_York"
    Repeat repeat = Repeat::None;
    std::string rule; // the RRULE as written, empty when none
    std::string ruleText; // the repetition in words: "毎年", "2週ごと（2026-03-31まで）", empty when none
    int count = 0; // a repeat's occurrences, 0 when not counted
    LocalDate until {}; // a repeat's last possible day (UNTIL), year 0 when none
    Occasion occasion = {}; // a birthday or anniversary and the year it counts from
};

struct EventDay {
    LocalDate date;
    std::string_view summary;
    std::string_view uid;
    Occasion occasion = {}; // a birthday or anniversary and the year it counts from
    // Its own COLOR, else its calendar's (COLOR, X-APPLE-CALENDAR-COLOR, X-WR-CALCOLOR): a CSS
    // colour name in lower case or "#rrggbb"; empty for none.
    std::string_view colour;
    bool colourIsOwn = false; // the event's own COLOR, not its calendar's
};

struct MergeCounts {
    int added = 0;
    int updated = 0;
    int unchanged = 0;
};

class EventCalendar
{
public:
    EventCalendar(); // empty
    explicit EventCalendar(IcalComponentPtr calendar);
    EventCalendar(EventCalendar &&) noexcept;
    EventCalendar &operator=(EventCalendar &&) noexcept;
    ~EventCalendar();

    // The whole file, CRLF lines folded at 75 octets.
    std::string text() const;
    // The VCALENDAR itself, still owned here.
    icalcomponent *component() const { return m_calendar; }

    std::vector<EventInfo> events() const;
    bool contains(std::string_view uid) const;

    // Every event of other by UID: a UID already here is replaced (with its changed instances),
    // a new one added; events without UID get one made from their contents, so importing the
    // same file again changes nothing.
    MergeCounts merge(EventCalendar &&other);

    std::string add(const EventDraft &draft); // returns the new UID
    bool replace(std::string_view uid, const EventDraft &draft);
    bool remove(std::string_view uid);

    // Each day an event touches within [first, last], in no particular order; an event on
    // several days calls once per day. Every RRULE, RDATE and EXDATE counts, DTSTART always,
    // changed instances (RECURRENCE-ID, also THISANDFUTURE) replace theirs. The work per event
    // is bounded by a count of steps; an event cut short by it is named in warnings.
    void forEachDay(LocalDate first, LocalDate last, const std::function<void(const EventDay &)> &visit,
        std::vector<std::string> *warnings = nullptr) const;

private:
    icalcomponent *m_calendar = nullptr;
};

std::string_view repeatName(Repeat repeat); // "毎年", "毎月", "毎週", "" …

// A colour as calendars write it, as EventDay gives it: "#RRGGBB" and Apple's "#RRGGBBAA" as
// "#rrggbb", "#rgb" spelled out, a name in lower case; empty for anything else.
std::string eventColour(std::string_view written);

// A summary as one line of a table: tabs, line breaks and other control characters become spaces,
// an empty one "（無題）".
std::string oneLine(std::string_view summary);

} // namespace solnea
