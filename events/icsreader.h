// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "events/icalptr.h"

#include <string>
#include <string_view>
#include <vector>

namespace solnea {

// An iCalendar text read by libical into one VCALENDAR (several in the text are joined), read as
// leniently as calendar programs read each other's exports: what cannot be used is left out with
// a line-numbered warning and the rest kept. libical reads the content lines; checked here is
// what it lets pass quietly: the nesting of BEGIN and END, UTF-8 after unfolding, values it could
// not read (its X-LIC-ERROR), events without a start or with impossible dates, time zones it
// cannot expand safely.
//
// A text is refused (error set) only when its structure is broken (not iCalendar, a BEGIN
// without its END, not UTF-8) or when it has events and none of them can be used.
struct IcsReadResult {
    IcalComponentPtr calendar; // null when error is set
    std::string error; // "12行目: DTSTART の値を読めません（2026013）"
    std::vector<std::string> warnings; // what was left out or read differently, one line each
    // With error set: the events that could be read (those complete before the damage), null
    // when none; for showing and removing events of a damaged file, never for writing it back.
    IcalComponentPtr readable;
};

IcsReadResult readIcs(std::string_view text);

// The same read with each component marked with its line as libical reads it, rather than
// placed afterwards by its order: slower, the same result; for checking readIcs.
IcsReadResult readIcsMarkingLines(std::string_view text);

// The largest file read: a calendar of decades is a few megabytes.
inline constexpr std::size_t kMaxIcsBytes = 32u << 20;

} // namespace solnea
