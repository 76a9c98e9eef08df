// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The notes a calendar cell carries besides the holiday: 雑節, 吉日, 行事 and the user's own events,
// per day of one month. The engine fills the first two; events/ adds the third
// (addEventNotes in events/eventnotes.h), so every layout asks one place:
//
//     MonthNotes notes = notesOfMonth(2026, 7, NoteGroups::all());
//     notes.days[20].zassetsu;          // {"土用入り"}
//     joinNotes(notes.days[7].gyoji);   // "七夕"
//
// Names are UTF-8, in the order of the day; a group switched off stays empty.

#include "engine/koyomi.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace solnea {

struct NoteGroups {
    bool zassetsu = false;
    bool gyoji = false;
    bool events = false;
    bool kichijitsu = false; // 一粒万倍日 and 天赦日 (大安 is the 六曜's)

    // The groups every calendar lists unless told otherwise; 吉日 only when asked.
    static constexpr NoteGroups all() { return {true, true, true, false}; }
    constexpr bool any() const { return zassetsu || gyoji || events || kichijitsu; }
    friend constexpr bool operator==(const NoteGroups &, const NoteGroups &) = default;
};

// "zassetsu,events,gyoji,kichijitsu" in any order, "" or "none" for none, "all" (all()); nullopt
// for an unknown word.
std::optional<NoteGroups> parseNoteGroups(std::string_view text);
// The groups the user keeps (as parseNoteGroups reads them); all of them when nothing was ever
// chosen or the kept text is not understood.
NoteGroups keptNoteGroups(std::string_view kept);

// Whose calendar an event comes from: a subscription's name and colour (0xffrrggbb); the user's
// own events have neither.
struct EventOrigin {
    std::string calendar;
    std::uint32_t colour = 0;
    friend bool operator==(const EventOrigin &, const EventOrigin &) = default;
};

struct DayExtras {
    std::vector<std::string> zassetsu;
    std::vector<std::string> gyoji;
    std::vector<std::string> events;
    std::vector<std::string> kichijitsu; // 天赦日 first, then 一粒万倍日
    // Beside events, one for each, when any of them comes from a subscription; empty otherwise.
    std::vector<EventOrigin> eventOrigins;
    // Beside events, one each: the event's colour as its calendar wrote it ("#1e90ff", "tomato"),
    // empty for none. May be shorter than events (then the rest have none).
    std::vector<std::string> eventColours;

    bool empty() const { return zassetsu.empty() && gyoji.empty() && events.empty() && kichijitsu.empty(); }
};

struct MonthNotes {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t dayCount = 0;
    std::array<DayExtras, 32> days {}; // 1..dayCount; entry 0 unused
    // Of the 雑節: Estimate outside 1900-2100, OutOfRange (and none) outside 1873-2200.
    KoyomiStatus zassetsuStatus = KoyomiStatus::OutOfRange;
};

class ZassetsuYear;

// 雑節, 吉日 and 行事 as groups asks; events are left to events/. A caller that has the year's 雑節 or
// the month's old calendar already passes them.
MonthNotes notesOfMonth(std::int32_t year, std::int32_t month, NoteGroups groups,
    const ZassetsuYear *zassetsu = nullptr, const KoyomiMonth *koyomi = nullptr);

// The names joined by "・", empty when none.
std::string joinNotes(const std::vector<std::string> &names);

} // namespace solnea
