// SPDX-License-Identifier: GPL-3.0-or-later
#include "events/eventnotes.h"

#include "events/eventcalendar.h"
#include "events/eventfilelocation.h"
#include "events/eventsource.h"

#include <algorithm>
#include <iostream>
#include <string_view>
#include <unordered_set>

namespace solnea {

void addEventNotes(const EventCalendar &calendar, std::span<MonthNotes> months,
    std::vector<std::string> *warnings, const EventOrigin *origin)
{
    if (months.empty())
        return;
    // One span from the earliest month to the latest, so the calendar is walked once. With January
    // and March given, February's days are visited too and dropped by the month test below.
    LocalDate first {months.front().year, months.front().month, 1};
    LocalDate last = first;
    for (const MonthNotes &m : months) {
        first = std::min(first, LocalDate {m.year, m.month, 1});
        // A dayCount of 0 still gives day 1 here, so the span's end is a real date.
        last = std::max(last, LocalDate {m.year, m.month, std::max(1, m.dayCount)});
    }
    // An event's days come one after another: its name made a line once.
    const char *lastSummary = nullptr;
    std::size_t lastSize = 0;
    std::string line;
    calendar.forEachDay(
        first, last,
        [&](const EventDay &d) {
            // Compares address and length, not characters: the same text at another address only
            // costs making the line again.
            if (d.summary.data() != lastSummary || d.summary.size() != lastSize) {
                line = oneLine(d.summary);
                lastSummary = d.summary.data();
                lastSize = d.summary.size();
            }
            for (MonthNotes &m : months) {
                // The search goes on after a match, so a month given twice gets the event in both
                // places.
                if (m.year != d.date.year || m.month != d.date.month || d.date.day > m.dayCount)
                    continue;
                // Indexed by the day number itself, without subtracting one: days needs dayCount +
                // 1 entries.
                DayExtras &day = m.days[static_cast<std::size_t>(d.date.day)];
                // eventOrigins stays empty until an event with an origin arrives, then runs
                // parallel to events. With two events already there and none with an origin,
                // resize pads to 2 and the push makes 3. This has to happen before the event
                // itself is pushed, since events.size() is the new event's index.
                if (origin || !day.eventOrigins.empty()) {
                    day.eventOrigins.resize(day.events.size());
                    day.eventOrigins.push_back(origin ? *origin : EventOrigin {});
                }
                // A subscription's own colour goes before the colour its file gives its calendar.
                const std::string_view colour
                    = origin && origin->colour && !d.colourIsOwn ? std::string_view() : d.colour;
                // Filled in the same way as the origins: once one event of the day has a colour,
                // later ones without get an empty entry to keep the indexes in step.
                if (!colour.empty() || !day.eventColours.empty()) {
                    day.eventColours.resize(day.events.size());
                    day.eventColours.emplace_back(colour);
                }
                day.events.push_back(
                    d.occasion.kind == OccasionKind::None ? line : withYears(line, d.occasion, d.date.year));
            }
        },
        warnings);
    // Each name once a day, the first kept in place: a busy office day has hundreds.
    std::unordered_set<std::string_view> seen;
    // The set holds views into names, so repeats are marked in a first pass while no string moves;
    // moving strings during the search would change the text under its keys.
    std::vector<bool> repeated;
    for (MonthNotes &m : months) {
        // Goes over all events of the day, also those put there by an earlier call. When two
        // calendars give the same name, the one added first keeps its place, origin and colour.
        for (auto &day : m.days) {
            std::vector<std::string> &names = day.events;
            if (names.size() < 2)
                continue;
            seen.clear();
            repeated.assign(names.size(), false);
            // insert reports false for a name already seen: A, A, B gives false, true, false, and
            // below B moves from index 2 to 1 and the lists shrink to 2.
            for (std::size_t i = 0; i < names.size(); ++i)
                repeated[i] = !seen.insert(names[i]).second;
            std::vector<EventOrigin> &origins = day.eventOrigins;
            std::vector<std::string> &colours = day.eventColours;
            std::size_t kept = 0;
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (repeated[i])
                    continue;
                // Never moved onto itself: a short string moved onto itself is left empty.
                if (kept != i) {
                    if (!origins.empty())
                        origins[kept] = std::move(origins[i]);
                    // colours may be shorter than names. An event beyond its end has no colour, so
                    // the slot it moves into is cleared, or it would take on the colour of the
                    // entry there before.
                    if (i < colours.size())
                        colours[kept] = std::move(colours[i]);
                    else if (kept < colours.size())
                        colours[kept].clear();
                    names[kept] = std::move(names[i]);
                }
                ++kept;
            }
            names.resize(kept);
            if (!origins.empty())
                origins.resize(kept);
            if (colours.size() > kept)
                colours.resize(kept);
        }
    }
}

MonthNotes notesOfMonthWithEvents(std::int32_t year, std::int32_t month, NoteGroups groups,
    EventSource &source, std::vector<std::string> *warnings)
{
    MonthNotes notes = notesOfMonth(year, month, groups);
    if (!groups.events)
        return notes;
    std::vector<std::string> said = source.addNotes(std::span(&notes, 1));
    // Asked after addNotes, and put at the front so that the reason the events are absent comes
    // before the other warnings.
    if (!source.refusal().empty())
        said.insert(said.begin(), source.refusal() + "（予定は載せていません）");
    if (warnings)
        warnings->insert(warnings->end(), said.begin(), said.end());
    return notes;
}

MonthNotes notesOfMonthWithEvents(
    std::int32_t year, std::int32_t month, NoteGroups groups, const std::string &eventsPath)
{
    // Leaves before an EventSource is made when events are not wanted or there is nothing to read.
    if (!groups.events || !eventsFileExists(eventsPath))
        return notesOfMonth(year, month, groups);
    EventSource source(eventsPath);
    std::vector<std::string> warnings;
    MonthNotes notes = notesOfMonthWithEvents(year, month, groups, source, &warnings);
    for (const std::string &w : warnings)
        std::cerr << "solnea: 注意: " << w << '\n';
    return notes;
}

} // namespace solnea
