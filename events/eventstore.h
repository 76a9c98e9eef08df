// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "events/eventcalendar.h"

#include <string>

namespace solnea {

// Reads a whole regular file of at most kMaxIcsBytes without ever waiting on a FIFO or a device;
// error in Japanese, naming the file. A missing file is no error when missing is given.
bool readTextFile(const std::string &path, std::string &text, std::string &error, bool *missing = nullptr);

// events.ics: read whole, changed in memory, written back whole and atomically. A file that
// cannot be read is never written over: load() fails and the caller stops.
class EventStore
{
public:
    explicit EventStore(std::string path);
    ~EventStore();
    EventStore(const EventStore &) = delete;
    EventStore &operator=(const EventStore &) = delete;

    // Held from before load() to after save(), so two changes at once (two commands, the window
    // and a command) follow each other instead of one losing the other's: an advisory lock on
    // events.ics.lock beside the file, released with the store.
    bool lock(std::string &error);

    // A missing file is an empty calendar.
    bool load(std::string &error);
    // After a failed load(): the file itself was refused (not a regular file, too large, not
    // readable), rather than its contents.
    bool fileRefused() const { return m_fileRefused; }
    bool save(std::string &error);

    EventCalendar &calendar() { return m_calendar; }
    const EventCalendar &calendar() const { return m_calendar; }
    const std::string &path() const { return m_path; }

private:
    std::string m_path;
    EventCalendar m_calendar;
    int m_lock = -1;
    bool m_fileRefused = false;
};

} // namespace solnea
