// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "events/caldavsubscription.h"
#include "platform/httpclient.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace solnea {

// solnea events subscribe URL [--name NAME] [--color COLOR] | subscriptions | unsubscribe NAME |
// refresh [NAME] | subscription NAME [--on|--off] [--color COLOR], on the subscriptions beside the
// events file at eventsPath. sub is the subcommand, args the words after it (options, then "--"
// and the operands, as the command table hands them on). Returns 0 (also when a refresh failed but
// the last good copy is shown), 1 when nothing could be done, 2 for words that cannot be used.
int runSubscriptionCommand(const std::string &sub, const std::vector<std::string> &args, std::ostream &out,
    std::ostream &err, const std::string &eventsPath, const HttpClientMaker &http,
    const CalDavServices &caldav = {});

bool isSubscriptionCommand(const std::string &sub);

} // namespace solnea
