// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/daynotes.h"
#include "events/eventcalendar.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace solnea {

// The one way every calendar (cal, days, render, print, the twelve months, the wallpaper, the
// window) gets the user's events: the same events and the same warnings for one file, and beside
// it the enabled subscriptions' last good copies (subscriptions/ beside the file), each with its
// name and colour. A file is read again only when it changed (device, inode, size, modification
// time to the nanosecond), so a window holding a source sees a change at once (a refresh on
// another thread, an event added) and costs nothing otherwise.
//
// A missing file has no events. A damaged one gives what can be read of it, and a warning. A file
// that is no file (a FIFO, too large, not readable) gives none, and refusal() says why. A
// subscription's trouble is a warning naming it by its name, never by its address.
class EventSource
{
public:
    explicit EventSource(std::string path);
    ~EventSource();
    EventSource(const EventSource &) = delete;
    EventSource &operator=(const EventSource &) = delete;

    const std::string &path() const { return m_path; }

    // The user's own events (events.ics).
    const EventCalendar &calendar();
    // What the last read said, each line naming the file: ".../events.ics: 12行目: …", or the
    // subscription: "購読「家族」: …".
    const std::vector<std::string> &warnings();
    // Why the events file itself cannot be read; empty when it can.
    const std::string &refusal();

    // The events of every calendar into each month's notes (as addEventNotes), a subscription's
    // with its name and colour; returns the warnings of the reads and of the expansion (an event
    // cut short by its bound), each naming its file or subscription.
    std::vector<std::string> addNotes(std::span<MonthNotes> months);
    // The same without the reads' warnings: those of the expansion alone go to cut.
    void addEvents(std::span<MonthNotes> months, std::vector<std::string> *cut);

private:
    struct Stamp {
        bool exists = false;
        std::uint64_t device = 0, inode = 0;
        std::int64_t size = 0, seconds = 0, nanoseconds = 0;
        friend bool operator==(const Stamp &, const Stamp &) = default;
    };
    struct Subscribed;
    static Stamp stampOf(const std::string &path);
    void refresh();
    void refreshSubscriptions();

    std::string m_path;
    EventCalendar m_calendar;
    std::vector<std::string> m_ownWarnings;
    std::vector<std::string> m_warnings;
    std::string m_refusal;
    Stamp m_stamp;
    bool m_read = false;
    Stamp m_listStamp;
    std::vector<std::unique_ptr<Subscribed>> m_subscribed;
};

} // namespace solnea
