// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "events/caldavsubscription.h"
#include "platform/httpclient.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace solnea {

// solnea events import FILE.ics | add DATE NAME [--yearly|--monthly|--weekly] [--end DATE] |
// list [YEAR [MONTH]] | remove UID, on the events file at path, and the subscriptions beside it
// (subscriptioncommands.h), fetched with clients from http. args are the words after "events".
// Returns 0, 1 when a file cannot be read or written (nothing is changed then), 2 for words that
// cannot be used.
int runEventsCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err,
    const std::string &path, const HttpClientMaker &http = {}, const CalDavServices &caldav = {});

} // namespace solnea
