// SPDX-License-Identifier: GPL-3.0-or-later
// The entry of solnea-events.so, which the solnea executable loads with dlopen.
#include "events/eventfilelocation.h"
#include "events/libicaleventspart.h"

extern "C" __attribute__((visibility("default"))) solnea::EventsPart *solneaEventsPart()
{
    return new solnea::LibicalEventsPart(solnea::eventsFilePath());
}
