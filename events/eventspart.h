// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the light text commands ask of the part that reads iCalendar (libical). The solnea
// executable loads that part (solnea-events.so) only for `events` or when an events file exists,
// so cal and days start as fast as before for everyone without one.

#include "engine/daynotes.h"

#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

namespace solnea {

class EventsPart
{
public:
    virtual ~EventsPart() = default;

    // solnea events ...: args are the words after "events"; returns the exit status.
    virtual int runCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err) = 0;

    // The events of the file at path into each month's notes (days[d].events). A file whose
    // contents cannot be used leaves the notes as they are and says so on err. False after an
    // error on err when the file itself cannot be read (not a regular file, too large, no
    // permission): then the command fails rather than show a calendar without the user's dates.
    virtual bool addNotes(const std::string &path, std::span<MonthNotes> months, std::ostream &err) = 0;
};

// Gives the part, loading it on first use; nullptr after a message on err when it cannot be had.
using EventsPartLoader = std::function<EventsPart *(std::ostream &err)>;

} // namespace solnea
