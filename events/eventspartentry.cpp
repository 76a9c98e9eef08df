// SPDX-License-Identifier: GPL-3.0-or-later
// The entry of solnea-events.so, which the solnea executable loads with dlopen.
#include "events/eventfilelocation.h"
#include "events/libicaleventspart.h"

// http: how the executable loads the network part, asked only when something is fetched; caldav:
// the CalDAV client and the keyring from that part.
extern "C" __attribute__((visibility("default"))) solnea::EventsPart *solneaEventsPart(
    const solnea::HttpClientMaker *http, const solnea::CalDavServices *caldav)
{
    return new solnea::LibicalEventsPart(solnea::eventsFilePath(), http ? *http : solnea::HttpClientMaker {},
        caldav ? *caldav : solnea::CalDavServices {});
}
