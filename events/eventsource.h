// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/daynotes.h"
#include "events/eventcalendar.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace solnea {

// The one way every calendar (cal, days, render, print, the twelve months, the wallpaper, the
// window) gets the user's events: the same events and the same warnings for one file. The file is
// read again only when it changed (device, inode, size, modification time to the nanosecond), so
// a window holding a source sees a change at once and costs nothing otherwise.
//
// A missing file has no events. A damaged one gives what can be read of it, and a warning. A file
// that is no file (a FIFO, too large, not readable) gives none, and refusal() says why.
class EventSource
{
public:
    explicit EventSource(std::string path);

    const std::string &path() const { return m_path; }

    const EventCalendar &calendar();
    // What the last read said, each line naming the file: ".../events.ics: 12行目: …".
    const std::vector<std::string> &warnings();
    // Why the file itself cannot be read; empty when it can.
    const std::string &refusal();

    // The events into each month's notes (as addEventNotes); returns the warnings of the read
    // and of the expansion (an event cut short by its bound), each naming the file.
    std::vector<std::string> addNotes(std::span<MonthNotes> months);

private:
    struct Stamp {
        bool exists = false;
        std::uint64_t device = 0, inode = 0;
        std::int64_t size = 0, seconds = 0, nanoseconds = 0;
        friend bool operator==(const Stamp &, const Stamp &) = default;
    };
    void refresh();

    std::string m_path;
    EventCalendar m_calendar;
    std::vector<std::string> m_warnings;
    std::string m_refusal;
    Stamp m_stamp;
    bool m_read = false;
};

} // namespace solnea
