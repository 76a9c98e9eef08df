// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "events/icalptr.h"

#include <string>
#include <string_view>
#include <vector>

namespace solnea {

// An iCalendar text read by libical into one VCALENDAR (several in the text are joined), or a
// Japanese message naming the line that cannot be used. libical reads the content lines; what
// is checked here is what it lets pass quietly: the nesting of BEGIN and END, UTF-8, values it
// could not read (its X-LIC-ERROR), and events without a start, with impossible dates, an end
// before the start or an unknown time zone.
struct IcsReadResult {
    IcalComponentPtr calendar; // null when error is set
    std::string error; // "12行目: DTSTART の値を読めません（2026013）"
    std::vector<std::string> warnings; // what was left out, e.g. properties libical does not know
};

IcsReadResult readIcs(std::string_view text);

// The largest file read: a calendar of decades is a few megabytes.
inline constexpr std::size_t kMaxIcsBytes = 32u << 20;

} // namespace solnea
