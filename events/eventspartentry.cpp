// SPDX-License-Identifier: GPL-3.0-or-later
// The entry of solnea-events.so, which the solnea executable loads with dlopen.
#include "events/eventfilelocation.h"
#include "events/libicaleventspart.h"

// http: how the executable loads the network part, asked only when something is fetched.
extern "C" __attribute__((visibility("default"))) solnea::EventsPart *solneaEventsPart(
    const solnea::HttpClientMaker *http)
{
    return new solnea::LibicalEventsPart(solnea::eventsFilePath(), http ? *http : solnea::HttpClientMaker {});
}
