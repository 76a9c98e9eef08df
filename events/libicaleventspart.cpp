// SPDX-License-Identifier: GPL-3.0-or-later
#include "events/libicaleventspart.h"

#include "events/eventnotes.h"
#include "events/eventscommand.h"
#include "events/eventstore.h"

#include <ostream>

namespace solnea {

LibicalEventsPart::LibicalEventsPart(std::string eventsPath)
    : m_eventsPath(std::move(eventsPath))
{ }

int LibicalEventsPart::runCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    return runEventsCommand(args, out, err, m_eventsPath);
}

bool LibicalEventsPart::addNotes(const std::string &path, std::span<MonthNotes> months, std::ostream &err)
{
    EventStore store(path);
    std::string error;
    if (!store.load(error)) {
        if (store.fileRefused()) {
            err << "solnea: " << error << '\n';
            return false;
        }
        err << "solnea: 注意: " << error << "（予定は載せていません）\n";
        return true;
    }
    addEventNotes(store.calendar(), months);
    return true;
}

} // namespace solnea
