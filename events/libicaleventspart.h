// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "events/caldavsubscription.h"
#include "events/eventspart.h"
#include "platform/httpclient.h"

namespace solnea {

// The events part over libical: what solnea-events.so hands out, and what tests use directly.
class LibicalEventsPart : public EventsPart
{
public:
    // http: where the subscriptions' clients come from; none: nothing is fetched.
    // caldav: the CalDAV client and the keyring, from the same part as the HTTP client.
    explicit LibicalEventsPart(std::string eventsPath, HttpClientMaker http = {}, CalDavServices caldav = {});

    int runCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err) override;
    bool addNotes(const std::string &path, std::span<MonthNotes> months, std::ostream &err) override;

private:
    std::string m_eventsPath;
    HttpClientMaker m_http;
    CalDavServices m_caldav;
};

} // namespace solnea
