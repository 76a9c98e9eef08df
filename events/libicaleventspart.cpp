// SPDX-License-Identifier: GPL-3.0-or-later
#include "events/libicaleventspart.h"

#include "events/eventnotes.h"
#include "events/eventscommand.h"
#include "events/eventsource.h"

#include <ostream>

namespace solnea {

LibicalEventsPart::LibicalEventsPart(std::string eventsPath, HttpClientMaker http, CalDavServices caldav)
    : m_eventsPath(std::move(eventsPath))
    , m_http(std::move(http))
    , m_caldav(std::move(caldav))
{ }

int LibicalEventsPart::runCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    return runEventsCommand(args, out, err, m_eventsPath, m_http, m_caldav);
}

bool LibicalEventsPart::addNotes(const std::string &path, std::span<MonthNotes> months, std::ostream &err)
{
    EventSource source(path);
    // A file that is no file costs the command: a calendar without the user's dates is not shown.
    if (!source.refusal().empty()) {
        err << "solnea: " << source.refusal() << '\n';
        return false;
    }
    for (const std::string &w : source.addNotes(months))
        err << "solnea: 注意: " << w << '\n';
    return true;
}

} // namespace solnea
