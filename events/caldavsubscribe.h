// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "events/caldavsubscription.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace solnea {

class HttpClient;

// solnea events subscribe --caldav URL --user NAME [--calendar NAME]... [--password-stdin]
// [--name NAME] [--color COLOR]
struct CalDavSubscribeWords {
    std::string url;
    std::string user;
    std::vector<std::string> calendars;
    std::optional<std::string> name, colour;
    bool passwordStdin = false;
};

// Where the command asks: a terminal to list the calendars on and read the choice and the
// password from (without echo), or none (then --calendar and --password-stdin say it).
struct CalDavPrompt {
    std::istream &in;
    bool terminal = false;
    int inputFd = 0; // for echo off on a terminal
};

// The user's calendars found on the server, the chosen ones subscribed (each a subscription of
// its own in the list of folder) and fetched, the password put in the keyring. Returns 0, 1 when
// nothing could be subscribed, 2 for words that cannot be used.
int subscribeCalDav(const CalDavSubscribeWords &words, std::ostream &out, std::ostream &err,
    const std::string &folder, HttpClient &http, CalDavServices services, CalDavPrompt prompt,
    std::int64_t now);

} // namespace solnea
