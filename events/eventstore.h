// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "events/eventcalendar.h"

#include <string>
#include <vector>

namespace solnea {

// Reads a whole regular file of at most kMaxIcsBytes without ever waiting on a FIFO or a device;
// error in Japanese, naming the file. A missing file is no error when missing is given.
bool readTextFile(const std::string &path, std::string &text, std::string &error, bool *missing = nullptr);

// events.ics: read whole, changed in memory, written back whole and atomically. A file that
// cannot be read is never written over: load() fails and the caller stops, or asks for what can
// be read of it (loadReadable()); a save then keeps the whole old file in a backup beside it
// first. What is written is read back first and must give the same calendar, so a change never
// leaves a file the program itself refuses.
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
    // As load(), but a damaged file gives the events that can be read of it (damaged() is then
    // true, and error says what is wrong with the rest).
    bool loadReadable(std::string &error);
    bool damaged() const { return m_damaged; }
    // What load() left out or read differently, one line each.
    const std::vector<std::string> &warnings() const { return m_warnings; }
    // After a save of a damaged file: where the old file was kept.
    const std::string &backupPath() const { return m_backup; }
    // After a failed load(): the file itself was refused (not a regular file, too large, not
    // readable), rather than its contents.
    bool fileRefused() const { return m_fileRefused; }
    bool save(std::string &error);

    EventCalendar &calendar() { return m_calendar; }
    const EventCalendar &calendar() const { return m_calendar; }
    const std::string &path() const { return m_path; }

private:
    bool read(std::string &error, bool readable);

    std::string m_path;
    EventCalendar m_calendar;
    int m_lock = -1;
    bool m_fileRefused = false;
    bool m_damaged = false;
    std::string m_original; // the text a damaged file had
    std::string m_backup;
    std::vector<std::string> m_warnings;
};

} // namespace solnea
